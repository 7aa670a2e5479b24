// The one-voice speaker: single tones and tune strings, queued and played one after another.
#pragma once

#include <string_view>

// One tone of `frequency` Hz (37 to 32767) for `durationTicks` clock ticks (0 to 65535).
void tone(int frequency, float durationTicks);

// Queues the notes of a tune string after applying its mode, octave, length and tempo commands.
void playTune(std::string_view tune);
