// Card faces in the slot windows: to be written.
#include "cards/show_di.h"

void showCard(int, int16_t, int16_t, int16_t) {}
void drawCardPanel(int) {}
void drawCardFace(int, int16_t, int16_t) {}
SuitColours suitColours(int16_t) { return {0, 0}; }
