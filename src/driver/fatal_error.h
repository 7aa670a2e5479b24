// The one report of a run-time error: the number on the top rows, the alarm, the end.
#pragma once

#include <cstdint>

// Shows errorCode in whatever mode the screen is in and sounds the alarm when sound is on.
void reportFatalError(int16_t errorCode);
