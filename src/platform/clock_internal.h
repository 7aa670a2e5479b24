// The generator as a named stream that tests and tools can seed and read back.
#pragma once

#include <cstdint>

uint32_t generatorState();
void setGeneratorState(uint32_t state);
// Back to the fixed state at program load.
void resetGenerator();
