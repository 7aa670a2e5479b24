// Recording a game from a key script on the headless host: the way golden replays are made.
//
// A script is lines of text; "#" starts a comment line. In order:
//   time SECONDS.HH        the time of day when the game starts (default 12 noon)
//   file NAME "BYTES"      a game file at the start, as a recording writes it (the shipped
//                          HANDLE.DAT, WINDOW.DAT and TOPSCORE.DAT are there unless replaced)
//   nofile NAME            that file missing at the start
// then one line for each wait of the game, the keys typed there:
//   type TEXT              each character of TEXT (blanks too)
//   line TEXT              the same, then Enter
//   keys NAME...           keys by their names in recordings (Enter, Esc, Space, @3B, x ...)
//   after SECONDS KEYS     one of the three forms above, typed SECONDS into the wait
//   during SECONDS KEYS    one of the three forms above, typed SECONDS after the keys before it,
//                          while whatever runs then (typing ahead during an animation)
#pragma once

#include <string>
#include <vector>

#include "platform/recording_file.h"

struct ScriptedKeys {
    double after = 0;    // typed this long into the wait
    double during = -1;  // >= 0: typed this long after the keys before, not at a wait
    std::vector<std::string> keys;
    int line = 0;
};

struct KeyScript {
    int32_t startHundredths = 12 * 3600 * 100;
    std::vector<RecordedFile> files;  // what the game folder holds at the start
    std::vector<ScriptedKeys> typing;
};

// Throws RecordingError (with the script's line) for a line it cannot read.
KeyScript parseKeyScript(const std::string& text, const std::string& shippedDataFolder);

struct ScriptRun {
    std::string recording;
    std::string checkpoints;  // as the game showed them while it was recorded
};

// Plays the script and returns the recording of the run. Throws std::runtime_error when the game
// ends with keys of the script left. `prepare`, when given, runs once the game is about to start
// (to hook the headless host).
ScriptRun recordKeyScript(const KeyScript& script, void (*prepare)() = nullptr);

// During recordKeyScript: called at a wait before the keys of typing line `index` go in, with
// those keys to change; and how many typing lines have gone in so far.
void whenScriptLine(void (*beforeLine)(std::size_t index, ScriptedKeys& keys));
std::size_t scriptLinesTyped();
