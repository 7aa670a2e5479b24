// Hold selection and draw: to be written.
#include "cards/show_di.h"

void holdAndDraw() {}
void drawSweep() {}
