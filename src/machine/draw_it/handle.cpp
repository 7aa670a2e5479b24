// The handle pull animation: to be written.
#include "machine/draw_it.h"

void pullHandle() {}
