// Framed panels and the speed prompt panels: to be written.
#include "screens/design.h"

void drawPanel(int, int, int, int, int, int, int) {}
void showHandleSpeedPrompt() {}
void showWindowSpeedPrompt() {}
void restoreOptionsBand() {}
