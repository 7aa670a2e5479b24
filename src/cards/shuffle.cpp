// SHUFFLE: to be written.
#include "cards/shuffle.h"

void spinWindows() {}
void spinStep(int) {}
