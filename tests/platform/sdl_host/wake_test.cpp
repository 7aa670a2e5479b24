// The SDL host's wait for a key ends on a hang-up, a key or a window event, whether it came just
// before the wait or during it, and says so: the wait's own answer tells an event from its
// time-out, and a wait that slept to its end before looking is caught by ending there; a wait
// that does not wake fails by that, never by a duration measured against a tolerance. Each case
// runs in a child of its own, since a hang-up ends the host for good.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "platform/error.h"
#include "platform/host.h"
#include "platform/keyboard_internal.h"
#include "scratch_home.h"
#include "sdl_parts.h"

#if defined(WAKE_TEST_X11)
#include <X11/Xlib.h>
#include <X11/keysym.h>
// After the X library, which it includes itself.
#include <SDL_syswm.h>
#endif

namespace {

// Long enough that a wait ending by its time is never taken for one ended by an event, on the
// busiest machine; a correct wait returns long before.
constexpr double WAIT_SECONDS = 5.0;
// How long after the wait begins the event comes, in the cases where it comes during the wait.
constexpr auto DURING_DELAY = std::chrono::milliseconds(50);

// A hang-up handled by the thread that makes it (so the main thread's wait is not interrupted
// by it, as when it comes just before the wait), or sent to the process (the main thread takes
// it), a termination handled by the thread that makes it (SDL turns it into a quit event), a
// key, a window event.
enum class Source { hangUp, hangUpToTheProcess, termination, key, windowEvent };
enum class Moment { beforeTheWait, duringTheWait };

struct WakeCase {
    const char* name;
    Source source;
    Moment moment;
    const char* expected;  // what the child says of the wait's end
};

// clang-format off
const WakeCase WAKE_CASES[] = {
    // name                       source                      moment                 expected
    {"HangUpBefore",              Source::hangUp,             Moment::beforeTheWait,
     "woke by a hang-up before its end, ended"},
    {"HangUpDuring",              Source::hangUp,             Moment::duringTheWait,
     "woke by a hang-up before its end, ended"},
    {"HangUpToTheProcessDuring",  Source::hangUpToTheProcess, Moment::duringTheWait,
     "woke by a hang-up before its end, ended"},
    {"TerminationBefore",         Source::termination,        Moment::beforeTheWait,
     "woke by an event before its end, ended"},
    {"TerminationDuring",         Source::termination,        Moment::duringTheWait,
     "woke by an event before its end, ended"},
    {"KeyBefore",                 Source::key,                Moment::beforeTheWait,
     "woke by an event before its end, key arrived"},
    {"KeyDuring",                 Source::key,                Moment::duringTheWait,
     "woke by an event before its end, key arrived"},
    {"WindowEventBefore",         Source::windowEvent,        Moment::beforeTheWait,
     "woke by an event before its end, no key"},
    {"WindowEventDuring",         Source::windowEvent,        Moment::duringTheWait,
     "woke by an event before its end, no key"},
};
// clang-format on

void PrintTo(const WakeCase& wakeCase, std::ostream* out) {
    *out << wakeCase.name;
}

// The child's own home, configuration and cache (the window remembers its size there), removed
// when it ends.
std::filesystem::path scratchHome;

[[noreturn]] void endChild(int code) {
    std::error_code ignored;
    if (!scratchHome.empty()) std::filesystem::remove_all(scratchHome, ignored);
    std::exit(code);
}

bool onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11" && videoConnectionDescriptor() >= 0;
}

#if defined(WAKE_TEST_X11)
// The game's window, as the X server knows it.
::Window gameWindow() {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (!window) continue;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
            return info.info.x11.window;
    }
    return 0;
}

// Sends the window a key press (Enter) or an expose, from a connection of the test's own, as
// another program would.
void sendFromOutside(Source source, ::Window window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) endChild(4);
    XEvent event{};
    long mask = 0;
    if (source == Source::key) {
        event.xkey.type = KeyPress;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = XKeysymToKeycode(display, XK_Return);
        event.xkey.same_screen = True;
        mask = KeyPressMask;
    } else {
        event.xexpose.type = Expose;
        event.xexpose.display = display;
        event.xexpose.window = window;
        event.xexpose.width = 10;
        event.xexpose.height = 10;
        mask = ExposureMask;
    }
    XSendEvent(display, window, False, mask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}
#endif

// Makes the event come, from whichever thread calls it.
void makeEvent(Source source) {
    if (source == Source::hangUp) {
        pthread_kill(pthread_self(), SIGHUP);
        return;
    }
    if (source == Source::hangUpToTheProcess) {
        kill(getpid(), SIGHUP);
        return;
    }
    if (source == Source::termination) {
        pthread_kill(pthread_self(), SIGTERM);
        return;
    }
#if defined(WAKE_TEST_X11)
    if (onX11()) {
        static const ::Window window = gameWindow();
        if (window == 0) endChild(5);
        sendFromOutside(source, window);
        return;
    }
#endif
    // Where SDL waits, an event pushed into its queue is what a driver's event would be.
    SDL_Event event{};
    if (source == Source::key) {
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_RETURN;
        event.key.keysym.scancode = SDL_SCANCODE_RETURN;
        event.key.state = SDL_PRESSED;
    } else {
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
    }
    if (SDL_PushEvent(&event) != 1) endChild(6);
}

const char* causeText(WakeCause cause) {
    switch (cause) {
        case WakeCause::event:
            return "an event";
        case WakeCause::hangUp:
            return "a hang-up";
        case WakeCause::timeOut:
            return "its time-out";
    }
    return "?";
}

// The child: starts the host, makes the event come and waits for it; says how the wait ended
// and whether the host then ends the program. Exits 0 whatever the answer: the parent reads it.
[[noreturn]] void runCase(const WakeCase& wakeCase) {
    scratchHome = useScratchHome("sdl-host-wake");
    if (scratchHome.empty()) std::exit(3);
    hostCatchHangUp();
    hostStart();
    // What the window's opening brought is taken first, so that only the case's event can end
    // the wait.
    try {
        hostPumpInput();
    } catch (const ProgramEnd&) {
        endChild(7);
    }
    clearTypeAhead();
    std::thread later;
    if (wakeCase.moment == Moment::beforeTheWait) {
        makeEvent(wakeCase.source);
    } else {
        later = std::thread([&] {
            std::this_thread::sleep_for(DURING_DELAY);
            makeEvent(wakeCase.source);
        });
    }
    bool keyArrived = false;
    const double until = hostNow() + WAIT_SECONDS;
    const WakeCause cause = hostSleepUntil(until, keyArrived);
    // A wait that slept to its end and only then looked is no wake-up, whatever it answers.
    const bool beforeItsEnd = hostNow() < until;
    if (later.joinable()) later.join();
    bool ended = false;
    try {
        hostPumpInput();
    } catch (const ProgramEnd&) {
        ended = true;
    }
    std::string said = std::string("woke by ") + causeText(cause) +
                       (beforeItsEnd ? " before its end" : " at its end");
    if (wakeCase.source == Source::hangUp || wakeCase.source == Source::hangUpToTheProcess ||
        wakeCase.source == Source::termination)
        said += ended ? ", ended" : ", not ended";
    else
        said += keyArrived && !typeAheadEmpty() ? ", key arrived" : ", no key";
    std::fprintf(stderr, "%s (%s)\n", said.c_str(), SDL_GetCurrentVideoDriver());
    hostStop();
    endChild(0);
}

class WakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeTest, TheWaitEndsOnTheEventNotItsTimeOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const WakeCase& wakeCase = GetParam();
    EXPECT_EXIT(runCase(wakeCase), ::testing::ExitedWithCode(0),
                std::string(wakeCase.expected) + " \\(");
}

INSTANTIATE_TEST_SUITE_P(Sources, WakeTest, ::testing::ValuesIn(WAKE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
