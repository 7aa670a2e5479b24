// The type-ahead buffer as the hosts fill it, and as the tests and the replays empty it and count
// what the game took from it.
#pragma once

#include <cstdint>
#include <string_view>

// A key was pressed (one character, or code 0 and a scan code).
void typeAheadPush(std::string_view key);
bool typeAheadEmpty();
void clearTypeAhead();
// The buffer emptied and the counts back to 0, as at program load.
void resetKeyboard();
// How often pollKey has looked into the buffer (once, and once more after an idle wait when it
// found it empty), and how many keys it took.
uint64_t keyboardLooks();
uint64_t keysTaken();
