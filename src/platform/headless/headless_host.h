// The headless host: a virtual machine for tests, benchmarks and tools. Time is virtual (a wait
// advances it at once), keys come from scripts and sounds are logged. Reading the screen back is
// screen_readback.h, saving it png_capture.h.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

namespace headless {

// The game polled an empty keyboard for a long time and the script has no keys left for it.
struct ScriptExhausted : std::runtime_error, RunInterrupted {
    using std::runtime_error::runtime_error;
};

// The platform services and the host back to their state at power-on; virtual time 0. The game's
// own values are the game's to reset (resetGameState).
void resetMachine();

// Keys that arrive one at a time whenever the game polls an empty type-ahead buffer. Each
// character is one key; use extendedKey() for extended keys.
void typeWhenIdle(std::string_view keys);
void typeWhenIdle(const std::vector<std::string>& keys);
// Keys that arrive together at virtual time `when` (seconds), during whatever runs then.
void typeAt(double when, std::string_view keys);
// An extended key: code 0 and the scan code.
std::string extendedKey(uint8_t scanCode);
// Keys still waiting in the scripts.
std::size_t scriptedKeysLeft();
// How many empty polls in a row, with nothing left in the scripts, count as a hang.
void setIdlePollLimit(int polls);
// Called whenever the game polls an empty keyboard and the scripts have no key left, before the
// poll counts as empty: a test can look at the game there and type what comes next, as a player
// at the screen would. nullptr for none; resetMachine() removes it.
void whenScriptEmpty(void (*typeMore)());
// Called whenever the game polls an empty keyboard, before anything else: the game waits for a
// key there. nullptr for none; resetMachine() removes it. With a replay running (recording.h) the
// keys come from the recording, and a wait it has no key for throws ReplayEnded.
void whenWaiting(void (*waiting)());
// Called at every reading of the time of day, numbered from 1, before it is taken (so that a
// tool can move the clock there). nullptr for none; resetMachine() removes it.
void whenClockRead(void (*read)(int reading));

// The time of day at virtual time 0, in seconds since midnight.
void setTimeOfDay(double secondsSinceMidnight);
// Stops the clock: the timer reads `secondsSinceMidnight` from now on, as on a host whose time
// of day a test holds still (setTimeOfDay starts it again).
void stopTimeOfDay(double secondsSinceMidnight);
double now();
// Moves the virtual clock on as the real one moves while the game works between two waits
// (drawing, say), which takes no virtual time otherwise.
void spendTime(double seconds);

struct SoundRecord {
    double start;
    double end;
    int frequency;
};
const std::vector<SoundRecord>& soundLog();
void clearSoundLog();

// What the announcer said (hostAnnounce), at which virtual time, and whether it began a new
// screen: a line of text per phrase.
struct AnnouncementRecord {
    double time;
    std::string text;
    bool interrupt;
};
const std::vector<AnnouncementRecord>& announcementLog();
void clearAnnouncementLog();

}  // namespace headless
