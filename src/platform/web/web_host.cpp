// The web host: the game on a page. The game's loop runs as it does on Linux and its waits yield
// to the browser (Asyncify unwinds and rewinds the loop around webSleep), so that the page keeps
// drawing, taking keys and playing sound; a game waiting for a key sleeps until one comes.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/announcer.h"
#include "platform/clock_internal.h"
#include "platform/host.h"
#include "platform/idle_wait.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "web_parts.h"

namespace {

// A browser timer counts in whole milliseconds and may fire a little late: a pause ends at or a
// little after its time, and the next one makes up for the lateness (pace.cpp). A stretch
// shorter than a timer's millisecond is a bare yield to the browser.
constexpr double TIMER_SECONDS = 0.001;
constexpr double NO_DEADLINE = std::numeric_limits<double>::infinity();

// The sleeps of a wait for a key (idle_wait.h): a frame at first, then until the picture's next
// blink, since a key still wakes it at once; a game that watches the clock between its polls
// still gets a look at it every second.
constexpr double FRAME_SECONDS = 1.0 / 60.0;

bool started = false;
double startSeconds = 0;
IdleWait idleWait;

// The page's monotonic clock, in seconds.
EM_JS(double, webClockSeconds, (), { return performance.now() / 1000; });
// Sleeps `seconds`, or until a key arrives (0: a bare yield to the browser; infinity: until the
// key).
EM_ASYNC_JS(void, webSleep, (double seconds), { await Module.web.sleep(seconds); });
// The local time of day in seconds since midnight; negative where the page stopped the clock
// (timeOfDayStoppedAt gives the reading then).
EM_JS(double, webTimeOfDay, (), { return Module.web.timeOfDay(); });
EM_JS(double, webTimeOfDayStoppedAt, (), { return Module.web.timeOfDayStoppedAt(); });
// The game runs: from now on the page hands it the keys.
EM_JS(void, webStarted, (), { Module.web.started(); });

void presentIfStale() {
    const double now = hostNow();
    if (videoStale(now)) videoPresent(now);
}

// Sleeps until `until` or a little after it; a key ends the sleep early.
void sleepUntil(double until) {
    const double left = until - hostNow();
    if (left <= 0) return;
    webSleep(left >= TIMER_SECONDS ? left : 0);
}

// Sleeps until a moment at or a little after `until`, or a key, in one sleep: for the waits of a
// game waiting for a key, whose ends (a blink, a look at the clock) need not be exact.
void sleepUntilAbout(double until) {
    const double left = until - hostNow();
    if (left > 0) webSleep(left);
}

}  // namespace

void hostStart() {
    if (started) return;
    startSeconds = webClockSeconds();
    started = true;
    webStarted();
    presentIfStale();
}

void hostStop() {
    started = false;
}

void hostHoldFinalScreen() {
    if (!started) return;
    clearTypeAhead();
    // The report waits for a key as the game's own waits do.
    announceAtWait();
    while (typeAheadEmpty()) {
        presentIfStale();
        promptNoticeIfChanged();
        const double now = hostNow();
        sleepUntilAbout(videoNextBlink(now));
    }
}

void hostPresent() {
    if (started) presentIfStale();
}

void hostPumpInput() {
    // Keys arrive through webKeyDown while the game sleeps; here only the picture is due.
    if (started) presentIfStale();
}

void hostIdle() {
    if (!started) return;
    presentIfStale();
    if (!typeAheadEmpty()) return;
    promptNoticeIfChanged();
    const double now = hostNow();
    const double sleep = idleSleepSeconds(idleWait, now, FRAME_SECONDS, clockReadings());
    sleepUntilAbout(std::min(now + sleep, videoNextBlink(now)));
    presentIfStale();
    idleSleepEnded(idleWait, hostNow(), clockReadings());
}

double hostNow() {
    return webClockSeconds() - startSeconds;
}

void hostWaitUntil(double when) {
    for (;;) {
        if (started) presentIfStale();
        const double now = hostNow();
        if (now >= when) return;
        const double blink = started ? videoNextBlink(now) : NO_DEADLINE;
        // A key does not end a pause: the game takes it from the type-ahead buffer afterwards.
        sleepUntil(std::min(when, std::max(blink, now)));
    }
}

double hostTimeOfDay() {
    const double stoppedAt = webTimeOfDayStoppedAt();
    if (stoppedAt >= 0) return stoppedTimeOfDay(stoppedAt, hostNow());
    return webTimeOfDay();
}

void hostScheduleSound(double start, double end, int frequency) {
    audioSchedule(start, end, frequency, hostNow());
}
