// Recording the game played in the window, when MARLOVINTA_RECORD names a file.
#pragma once

#include <span>

// Opens the recording and writes its start, with the game's files as they are now (`gameFiles`:
// the main has their names from the game; none of them is ever recorded over). A place that is
// not a plain file, or that takes no bytes, ends the program here, with the reason on stderr and
// exit code 2, before the window opens.
void startRecordingFromEnvironment(std::span<const char* const> gameFiles);
// Writes the end of the recording with the program's exit code and closes it. Returns the code
// the program ends with: 3 instead of 0 when the recording stopped short (it said so on stderr).
int finishRecording(int exitCode);
