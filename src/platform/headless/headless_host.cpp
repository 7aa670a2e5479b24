// The headless host: virtual clock, scripted keys and a sound log.
#include "platform/headless/headless_host.h"

#include <cmath>
#include <deque>

#include "platform/canvas_internal.h"
#include "platform/clock_internal.h"
#include "platform/host.h"
#include "platform/keyboard_internal.h"
#include "platform/pace_internal.h"
#include "platform/recording.h"
#include "platform/screen_model.h"
#include "platform/speaker_internal.h"

namespace {

// Stands in for a real machine so the game can run unattended: time moves only when the code here
// adds to it, keys come from queues, and sounds and announcements are just logged. The host
// functions the game calls and the script functions in the headless namespace share one machine
// object. A script queues keys first; the game's idle polls and waits then advance the clock and
// pass due keys to the type-ahead buffer. When no key source is left, idling ends in an exception
// instead of looping forever.
struct TimedKeys {
    double when;
    std::string keys;
};

// How far one empty poll moves the virtual clock: one display frame.
constexpr double IDLE_STEP_SECONDS = 1.0 / 60.0;
constexpr int DEFAULT_IDLE_POLL_LIMIT = 20000;

struct HeadlessMachine {
    double now = 0;
    double timeOfDayAtZero = 12 * 3600.0;
    // Negative while the clock runs, so 0 (midnight) can be a stopped reading.
    double stoppedAt = -1;  // the timer's reading while the clock is stopped
    std::deque<std::string> idleKeys;
    std::deque<TimedKeys> timedKeys;  // in order of time
    std::vector<headless::SoundRecord> sounds;
    std::vector<headless::AnnouncementRecord> announcements;
    int idlePolls = 0;
    int idlePollLimit = DEFAULT_IDLE_POLL_LIMIT;
    void (*typeMore)() = nullptr;
    void (*waiting)() = nullptr;
    void (*clockRead)(int reading) = nullptr;
    int clockReadings = 0;
};

HeadlessMachine machine;

void deliverDueKeys() {
    while (!machine.timedKeys.empty() && machine.timedKeys.front().when <= machine.now) {
        for (char c : machine.timedKeys.front().keys) typeAheadPush(std::string(1, c));
        machine.timedKeys.pop_front();
    }
}

}  // namespace

void hostStart() {}
void hostStop() {}
void hostHoldFinalScreen() {}
void hostPresent() {}

void hostPumpInput() {
    deliverDueKeys();
}

void hostIdle() {
    deliverDueKeys();
    // A key already waiting ends the poll at once, with no time spent and no scripted key used up.
    if (!typeAheadEmpty()) return;
    if (machine.waiting != nullptr) machine.waiting();
    if (replayActive()) {
        // The recording's keys arrive at their looks; a wait it has no key for ends the replay.
        if (!replayKeysLeft()) throw ReplayEnded("the recording has no more keys");
        machine.now += IDLE_STEP_SECONDS;
        return;
    }
    if (machine.idleKeys.empty() && machine.timedKeys.empty() && machine.typeMore != nullptr) {
        machine.typeMore();
        // It may have typed straight into the type-ahead buffer, as a player at the keys does:
        // the key came during this idle wait, which took its frame.
        if (!typeAheadEmpty()) {
            machine.now += IDLE_STEP_SECONDS;
            machine.idlePolls = 0;
            return;
        }
    }
    // One key per poll, and only into an empty buffer, so the game takes each idle key before the
    // next arrives.
    if (!machine.idleKeys.empty()) {
        typeAheadPush(machine.idleKeys.front());
        machine.idleKeys.pop_front();
        machine.idlePolls = 0;
        return;
    }
    machine.now += IDLE_STEP_SECONDS;
    deliverDueKeys();
    // A timed key still to come will end the wait, so such polls don't count towards the limit.
    if (!machine.timedKeys.empty()) return;
    // With the default limit, poll 20001 throws, after about 333 virtual seconds. The count is
    // cleared first, so a caller that catches this can go on with a full allowance.
    if (++machine.idlePolls > machine.idlePollLimit) {
        machine.idlePolls = 0;
        throw headless::ScriptExhausted(
            "the game is waiting for a key and the key script has none left");
    }
}

double hostNow() {
    return machine.now;
}

void hostWaitUntil(double when) {
    while (!machine.timedKeys.empty() && machine.timedKeys.front().when <= when) {
        // Stops at each key's own time on the way, so the key is delivered with the clock at that
        // moment; max keeps an overdue key from turning the clock back.
        machine.now = std::max(machine.now, machine.timedKeys.front().when);
        deliverDueKeys();
    }
    machine.now = std::max(machine.now, when);
}

double hostTimeOfDay() {
    ++machine.clockReadings;
    // Called before the time is worked out, so the callback can still set or stop the clock for
    // this very reading. The first reading is number 1.
    if (machine.clockRead != nullptr) machine.clockRead(machine.clockReadings);
    if (machine.stoppedAt >= 0) return stoppedTimeOfDay(machine.stoppedAt, machine.now);
    // Wraps at midnight: from the default noon, 43200 virtual seconds later reads 0.
    return std::fmod(machine.timeOfDayAtZero + machine.now, 86400.0);
}

void hostScheduleSound(double start, double end, int frequency) {
    machine.sounds.push_back({start, end, frequency});
}

void hostAnnounce(std::string_view text, bool interrupt) {
    machine.announcements.push_back({machine.now, std::string(text), interrupt});
}

namespace headless {

void resetMachine() {
    // Also drops the callbacks and restores the default poll limit, so a script must set them
    // again after a reset.
    machine = HeadlessMachine{};
    stopReplay();
    startRecording(nullptr);
    resetScreenModel();
    resetKeyboard();
    resetGenerator();
    resetCanvasState();
    resetSpeakerState();
    resetPace();
}

void typeWhenIdle(std::string_view keys) {
    for (char c : keys) machine.idleKeys.emplace_back(1, c);
}

void typeWhenIdle(const std::vector<std::string>& keys) {
    // Each string stays one push, which keeps a two-character extended key whole.
    for (const std::string& key : keys) machine.idleKeys.push_back(key);
}

void typeAt(double when, std::string_view keys) {
    // Keys for the same time go behind those already queued, so they arrive in the order they were
    // scripted.
    auto it = machine.timedKeys.begin();
    while (it != machine.timedKeys.end() && it->when <= when) ++it;
    machine.timedKeys.insert(it, TimedKeys{when, std::string(keys)});
}

std::string extendedKey(uint8_t scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

std::size_t scriptedKeysLeft() {
    std::size_t count = machine.idleKeys.size();
    for (const TimedKeys& timed : machine.timedKeys) count += timed.keys.size();
    return count;
}

void setIdlePollLimit(int polls) {
    machine.idlePollLimit = polls;
}

void whenScriptEmpty(void (*typeMore)()) {
    machine.typeMore = typeMore;
}

void whenWaiting(void (*waiting)()) {
    machine.waiting = waiting;
}

void whenClockRead(void (*read)(int reading)) {
    machine.clockRead = read;
}

void setTimeOfDay(double secondsSinceMidnight) {
    // Subtracts the time already run: at now = 10, setting 100 stores 90, and the next reading is
    // 90 + 10 = 100.
    machine.timeOfDayAtZero = secondsSinceMidnight - machine.now;
    machine.stoppedAt = -1;
}

void stopTimeOfDay(double secondsSinceMidnight) {
    machine.stoppedAt = secondsSinceMidnight;
}

double now() {
    return machine.now;
}

void spendTime(double seconds) {
    // Delivers nothing itself; keys that fall due meanwhile arrive at the next input pump or idle
    // poll.
    machine.now += seconds;
}

const std::vector<SoundRecord>& soundLog() {
    return machine.sounds;
}
void clearSoundLog() {
    machine.sounds.clear();
}

const std::vector<AnnouncementRecord>& announcementLog() {
    return machine.announcements;
}
void clearAnnouncementLog() {
    machine.announcements.clear();
}

}  // namespace headless
