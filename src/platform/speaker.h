// The one-voice speaker: single tones and tune strings, queued and played one after another.
#pragma once

#include <string_view>

// One tone of `frequency` Hz (37 to 32767) for `durationTicks` clock ticks (0 to 65535).
void tone(int frequency, float durationTicks);

// Queues the notes of a tune string after applying its mode, octave, length and tempo commands.
void playTune(std::string_view tune);

// The tune state and play mode go back to their start values (a new run).
void resetSpeakerState();

// The pitch the speaker really sounds for a frequency: the timer's 1,193,182 Hz input clock
// divided by the whole divisor nearest to it.
double speakerPitch(int frequency);
