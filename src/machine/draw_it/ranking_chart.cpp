// The hand ranking chart: to be written.
#include "machine/draw_it.h"

void showRankingChart() {}
