// The one report of a run-time error: the number on the top rows, the alarm, the end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error.h"

// Shows errorCode in whatever mode the screen is in and sounds the alarm when sound is on.
void reportFatalError(int16_t errorCode);

// The line for standard error that goes with the report: the number, what it means and, for an
// error of a file, the file (with the folder it was looked for in).
std::string fatalErrorLine(const GameError& error);

// The whole report of `error`: its line on standard error, then the report on the screen.
void reportFatalError(const GameError& error);
