// The slot machine cabinet and its screen regions: to be written.
#include "machine/draw_it.h"

void drawCabinet() {}
void drawHandle() {}
void drawWindowPlate(PlateKind, int, int) {}
void blankWindows() {}
void resetMachineForRound() {}
void clearLeftPanel() {}
void clearRightPanel() {}
void clearMessageLine() {}
void showIntroLine() {}
