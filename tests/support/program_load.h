// A fresh run of the program on the headless host (the tools start their runs the same way).
#pragma once

#include "driver/program_load.h"
