// Settlement and round result: to be written.
#include "machine/draw_it.h"

void settleBet() {}
void playLossSound() {}
void showRoundResult() {}
