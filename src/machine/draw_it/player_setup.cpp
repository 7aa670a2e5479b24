// Player set-up: to be written.
#include "machine/draw_it.h"

void setUpPlayer() {}
