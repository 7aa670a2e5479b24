// The game's icon for its window, as the build drew it from the cabinet.
#pragma once

#include <cstdint>
#include <vector>

// The icon's pixels, four bytes each (red, green, blue, alpha), row by row. False when this
// build has no icon.
bool windowIconPixels(std::vector<uint8_t>& rgba, int& width, int& height);
