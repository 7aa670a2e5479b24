// The speaker as the hosts sound it and the tests reset it.
#pragma once

// The tune state and play mode go back to their start values (a new run).
void resetSpeakerState();

// The pitch the speaker really sounds for a frequency: the timer's 1,193,182 Hz input clock
// divided by the whole divisor nearest to it.
double speakerPitch(int frequency);
