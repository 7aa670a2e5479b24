// Recording the game played in the window, when MARLOVINTA_RECORD names a file.
#pragma once

// Opens the recording and writes its start. A place that cannot be written ends the program
// here, with the reason on stderr and exit code 2, before the window opens.
void startRecordingFromEnvironment();
// Writes the end of the recording with the program's exit code and closes it.
void finishRecording(int exitCode);
