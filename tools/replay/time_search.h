// Searching the times of day at which a scripted game deals a wanted hand: how the golden replays
// of the rarest hands were found.
#pragma once

#include "key_script.h"

// Plays the script up to its `reading`-th reading of the time of day (the first of a round's
// spin), then tries that round as if its bet had been typed one, two, ... frames later. For each
// try, at the wait after the deal, every choice of held windows is scored; the tries that can
// end in a hand paying `wantMultiple` are printed as the "after" line to type the bet with and
// the windows to hold. Returns 0 after the first find, 1 when an hour of delays gives none.
int searchTimes(const KeyScript& script, int reading, int wantMultiple);
