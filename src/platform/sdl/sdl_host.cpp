// The SDL host: the game in a window with sound. Waits sleep on the window's events, present
// frames at the display's rate and end in a short spin, so that pauses are exact and a game
// waiting for a key costs next to no CPU.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <thread>
#include <utility>

#include "platform/announcer.h"
#include "platform/clock_internal.h"
#include "platform/error.h"
#include "platform/host.h"
#include "platform/idle_wait.h"
#include "platform/keyboard_internal.h"
#include "sdl_parts.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set before any thread starts, and never changed: the audio thread reads the clock too.
const Clock::time_point START_TIME = Clock::now();

// The last stretch of a wait is spun, since sleeping overshoots by a fraction of a millisecond.
constexpr double SPIN_SECONDS = 0.0003;
// Presents are spaced a little under a display frame apart: each wake comes a little late, and
// with a whole frame's spacing the lateness would add up until an animation step lasting one
// frame had no time left for its present and went unseen.
constexpr double PRESENT_SPACING_FRAMES = 0.9;

// A settled wait for a key (idle_wait.h) sleeps until something is due: a key or any other event
// (a signal too) wakes it at once, and it wakes by itself for the picture's next blink and for
// closing the audio device after a silence. A game that watches the clock between its polls
// still gets a look at it every second. Where SDL waits (displays other than X), a quit signal
// that another thread takes is seen only at SDL's next look: such a wait looks as often.
constexpr double SDL_WAIT_LOOK_SECONDS = CLOCK_LOOK_SECONDS;

bool started = false;
bool windowClosed = false;
// A hang-up (the terminal went away) ends the game as a close does; SDL itself turns only
// SIGINT and SIGTERM into a quit.
volatile sig_atomic_t hangUpArrived = 0;
// A hang-up, an interrupt or a termination also writes a byte here, which ends the host's own
// wait on the display's connection even when it comes just before the wait begins.
int wakePipe[2] = {-1, -1};
// Ends the host's wait on the connection; safe in a signal handler. A full pipe has a byte in it
// already.
void wakeTheWait() {
    if (wakePipe[1] >= 0) (void)!write(wakePipe[1], "", 1);
}
// SDL turns an interrupt or a termination into a quit event, which the next look at the events
// finds; one that came between that look and the host's own wait would leave the wait asleep (at
// a prompt, until a key). The host's handler writes to the pipe and passes the signal on to SDL's.
constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM};
struct sigaction sdlQuitHandlers[std::size(QUIT_SIGNALS)];
bool quitSignalPassed[std::size(QUIT_SIGNALS)] = {};
// Where SDL waits instead (displays other than X), a hang-up is passed on as the termination
// signal, which SDL turns into a quit event: that ends its wait at once, where the flag alone
// would be seen only when the wait ends by its time.
volatile sig_atomic_t sdlTakesTermination = 0;
// The X server's connection, which the host waits on itself; -1 where SDL waits.
int displayConnection = -1;
// Set when the host's wait on that connection ended by its time: SDL held no event and the
// server sent nothing, so the next look at the events would only read an empty socket again.
bool connectionQuiet = false;
IdleWait idleWait;

// Keys go to the type-ahead buffer; a closed window ends the program. Returns whether a key for
// the game arrived.
bool takeEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            windowClosed = true;
            break;
        case SDL_KEYDOWN:
            pointerKeyPressed();
            return keyPressed(event.key);
        case SDL_MOUSEMOTION:
            pointerMoved();
            break;
        case SDL_TEXTINPUT:
            return textTyped(event.text.text);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) windowClosed = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                videoWindowChanged();
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            videoTexturesLost();
            break;
        default:
            break;
    }
    return false;
}

// Takes every event waiting. Returns whether a key for the game arrived.
bool takeEvents() {
    bool keyArrived = false;
    if (hangUpArrived) windowClosed = true;
    if (std::exchange(connectionQuiet, false)) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) keyArrived |= takeEvent(event);
    return keyArrived;
}

// A closed window or a hang-up ends the program here.
void endIfClosed() {
    if (hangUpArrived) windowClosed = true;
    if (windowClosed) throw ProgramEnd{};
}

void takeEventsOrEnd() {
    takeEvents();
    endIfClosed();
}

double presentSpacing() {
    return videoFrameSeconds() * PRESENT_SPACING_FRAMES;
}

// Presents if the picture is out of date and the display is ready for another frame, however
// little time the wait it is called from has left: a present of what changed costs a fraction of
// a millisecond, and the pace makes up for a wait it makes late, so every animation step that
// lasts a frame is shown.
void presentIfDue() {
    double now = hostNow();
    if (!videoStale(now)) return;
    if (now - videoLastPresent() < presentSpacing()) return;
    videoPresent(now);
}

// When the picture might need presenting next.
double nextPresentTime(double now) {
    if (videoStale(now)) return std::max(now, videoLastPresent() + presentSpacing());
    return videoNextBlink(now);
}

// When the host must next act by itself: a present, or closing the silent audio device.
double nextChore(double now) {
    return std::min(nextPresentTime(now), audioNextRest());
}

// Waits on the display's connection for at most `milliseconds`, once SDL holds no event. SDL's
// own wait wakes itself by sending its window a message through a second connection to the
// server, one for every wait that an event ends; the window closing at the end of the game can
// overtake that message at the server, which then refuses it, and the X library ends the
// program with an error. Waiting here, SDL never sends one.
WakeCause waitOnConnection(int milliseconds) {
    // Reads what the connection holds into SDL's queue: the socket is empty when this finds
    // nothing, so the poll below sees the next thing the server sends.
    connectionQuiet = false;
    if (SDL_PollEvent(nullptr)) return WakeCause::event;
    pollfd sources[2] = {{displayConnection, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
    const int ready = poll(sources, wakePipe[0] >= 0 ? 2 : 1, milliseconds);
    connectionQuiet = ready == 0;
    if (ready == 0) return WakeCause::timeOut;
    if (hangUpArrived) return WakeCause::hangUp;
    // A quit signal's byte: SDL's quit event comes at the next look at the events, and the pipe
    // is emptied for the next wait.
    if (ready > 0 && (sources[1].revents & POLLIN)) {
        char bytes[16];
        while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
    }
    // A signal ends the wait too: SDL turns an interrupt or a termination into a quit event.
    return WakeCause::event;
}

// Where SDL waits itself, the event that ended its wait is taken here.
WakeCause waitInSdl(int milliseconds, bool& keyArrived) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, milliseconds)) return WakeCause::timeOut;
    keyArrived = takeEvent(event);
    return hangUpArrived ? WakeCause::hangUp : WakeCause::event;
}

// Waits at most `milliseconds` for an event and takes the events that ended the wait (a wait
// that ends by its time looked at the events just before it slept). `keyArrived` tells whether
// a key for the game arrived.
WakeCause waitForEvents(double milliseconds, bool& keyArrived) {
    const double longest = std::numeric_limits<int>::max();
    const int wait = static_cast<int>(std::clamp(milliseconds, 0.0, longest));
    keyArrived = false;
    if (hangUpArrived) return WakeCause::hangUp;
    const WakeCause cause =
        displayConnection >= 0 ? waitOnConnection(wait) : waitInSdl(wait, keyArrived);
    if (cause != WakeCause::timeOut) keyArrived |= takeEvents();
    return cause;
}

// Sleeps until `until` or an event, whichever comes first. Event waits count in whole
// milliseconds and may run over by a fraction of one, so the last few are slept precisely.
void sleepUntil(double until) {
    const double left = until - hostNow();
    if (left <= 0) return;
    bool keyArrived = false;
    if (left >= 0.003) {
        waitForEvents(std::floor(left * 1000) - 1, keyArrived);
        return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

// Sleeps until a moment at or a little after `until`, or an event, in one sleep: for the waits
// of a game waiting for a key, whose ends (a blink, a look at the clock) need not be exact.
// Returns whether a key for the game arrived.
bool sleepUntilAbout(double until) {
    bool keyArrived = false;
    if (displayConnection < 0) until = std::min(until, hostNow() + SDL_WAIT_LOOK_SECONDS);
    hostSleepUntil(until, keyArrived);
    return keyArrived;
}

// Where SDL handles a quit signal, the host's handler comes first.
void catchQuitSignals() {
    for (std::size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
        struct sigaction current {};
        if (sigaction(QUIT_SIGNALS[i], nullptr, &current) != 0) continue;
        // A signal left to its default (SDL told not to handle it) still ends the program.
        if ((current.sa_flags & SA_SIGINFO) || current.sa_handler == SIG_DFL ||
            current.sa_handler == SIG_IGN)
            continue;
        sdlQuitHandlers[i] = current;
        struct sigaction pass = current;
        pass.sa_handler = [](int signal) {
            const int savedErrno = errno;
            wakeTheWait();
            for (std::size_t j = 0; j < std::size(QUIT_SIGNALS); ++j)
                if (QUIT_SIGNALS[j] == signal && quitSignalPassed[j])
                    sdlQuitHandlers[j].sa_handler(signal);
            errno = savedErrno;
        };
        // Marked first: a signal that comes as the handler goes in finds SDL's to pass on to.
        quitSignalPassed[i] = true;
        if (sigaction(QUIT_SIGNALS[i], &pass, nullptr) != 0) quitSignalPassed[i] = false;
    }
}

// SDL's own handlers back, for SDL to take away as it ends.
void releaseQuitSignals() {
    for (std::size_t i = 0; i < std::size(QUIT_SIGNALS); ++i)
        if (std::exchange(quitSignalPassed[i], false))
            sigaction(QUIT_SIGNALS[i], &sdlQuitHandlers[i], nullptr);
}

}  // namespace

WakeCause hostSleepUntil(double until, bool& keyArrived) {
    keyArrived = false;
    const double left = until - hostNow();
    if (left <= 0) return WakeCause::timeOut;
    return waitForEvents(std::ceil(left * 1000), keyArrived);
}

void hostCatchHangUp() {
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    struct sigaction hangUp {};
    hangUp.sa_handler = [](int) {
        const int savedErrno = errno;
        hangUpArrived = 1;
        wakeTheWait();
        if (sdlTakesTermination) kill(getpid(), SIGTERM);
        errno = savedErrno;
    };
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

void hostStart() {
    if (started) return;
    quietStart();
    const bool eventsStarted = SDL_Init(SDL_INIT_EVENTS) == 0;
    // SDL catches the termination signal unless told not to.
    sdlTakesTermination =
        eventsStarted && SDL_GetHintBoolean(SDL_HINT_NO_SIGNAL_HANDLERS, SDL_FALSE) == SDL_FALSE;
    if (!eventsStarted || !videoOpen()) {
        sdlTakesTermination = 0;
        videoClose();
        SDL_Quit();
        std::exit(1);
    }
    started = true;
    displayConnection = videoConnectionDescriptor();
    // The host's own wait needs no quit event for a hang-up: the pipe wakes it.
    if (displayConnection >= 0) sdlTakesTermination = 0;
    catchQuitSignals();
    SDL_StartTextInput();
    // The window shows before the sound starts, which may take a sound server a while.
    presentIfDue();
    audioOpen();
}

void hostStop() {
    if (!started) return;
    audioClose();
    windowRemember();
    displayConnection = -1;
    videoClose();
    sdlTakesTermination = 0;
    releaseQuitSignals();
    SDL_Quit();
    started = false;
}

void hostHoldFinalScreen() {
    if (!started || windowClosed) return;
    // Only a key pressed from now on ends the hold; what was typed before is gone with the game.
    clearTypeAhead();
    // The report waits for a key as the game's own waits do.
    announceAtWait();
    for (;;) {
        if (takeEvents()) return;
        if (windowClosed) return;
        presentIfDue();
        double now = hostNow();
        audioRest(now);
        if (sleepUntilAbout(nextChore(now))) return;
    }
}

void hostPresent() {
    if (started && videoStale(hostNow())) videoPresent(hostNow());
}

void hostPumpInput() {
    if (!started) return;
    takeEventsOrEnd();
    presentIfDue();
}

// Called when the game found no key after looking at the events, so it does not look again
// before it sleeps: the sleep itself returns at once for an event already waiting.
void hostIdle() {
    if (!started) return;
    endIfClosed();
    presentIfDue();
    if (!typeAheadEmpty()) return;
    double now = hostNow();
    audioRest(now);
    double sleep = idleSleepSeconds(idleWait, now, videoFrameSeconds(), clockReadings());
    sleepUntilAbout(std::min(now + sleep, nextChore(now)));
    endIfClosed();
    idleSleepEnded(idleWait, hostNow(), clockReadings());
}

double hostNow() {
    return std::chrono::duration<double>(Clock::now() - START_TIME).count();
}

void hostWaitUntil(double when) {
    if (!started) {
        while (hostNow() < when) std::this_thread::sleep_for(std::chrono::microseconds(100));
        return;
    }
    for (;;) {
        takeEventsOrEnd();
        double left = when - hostNow();
        if (left <= 0) return;
        presentIfDue();
        double now = hostNow();
        if (when - now <= SPIN_SECONDS) break;
        // Wake for the next present the display has room for, or the wait's end.
        double wake = nextPresentTime(now);
        if (wake <= now) wake = when;
        sleepUntil(std::min(when - SPIN_SECONDS, wake));
    }
    // Spun without yielding: on a busy machine a yield hands the core to another program for
    // the rest of its slice, some milliseconds, and each step of an animation would end late.
    while (hostNow() < when) {
    }
}

double hostTimeOfDay() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    double fraction =
        std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds))
            .count();
    fraction = std::clamp(fraction, 0.0, 0.999999);
    // A leap second (tm_sec 60) must not reach the next day.
    int second = std::min(local.tm_sec, 59);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + second + fraction;
}

void hostScheduleSound(double start, double end, int frequency) {
    audioSchedule(start, end, frequency);
}
