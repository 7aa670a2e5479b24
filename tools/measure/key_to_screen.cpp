// Measures the time from a key press to the window showing its answer, from outside the program:
// key_to_screen <window id> <presses> <key> [keys that bring the screen back...]. Each press is
// made with XTEST, and the window's pixels are read back until they differ from those just before
// the press. The first press finds where the answer appears, so that the later ones read back only
// a small part of the window. After each press the other keys (X key names) are typed, and the
// screen given time to settle. Prints one line per press after the first: milliseconds.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "area_reader.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double GIVE_UP_SECONDS = 2.0;
constexpr auto SETTLE = std::chrono::milliseconds(400);

struct PixelArea {
    int x, y, width, height;
};

void press(Display* display, const char* name) {
    const KeySym symbol = XStringToKeysym(name);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code == 0) {
        std::fprintf(stderr, "key_to_screen: no key %s\n", name);
        std::exit(2);
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XFlush(display);
}

void release(Display* display, const char* name) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XStringToKeysym(name)), False,
                      CurrentTime);
    XFlush(display);
}

// Presses the key and reads the region back until it changes: the seconds it took, or a negative
// number when nothing changed in time. `changed` receives the first changed pixel's place.
double timePress(Display* display, Window window, const PixelArea& region, const char* key,
                 int* changedX = nullptr, int* changedY = nullptr) {
    AreaReader reader(display, window, region.x, region.y, region.width, region.height);
    const std::vector<uint32_t> before = reader.read();
    const auto pressed = Clock::now();
    press(display, key);
    double took = -1;
    while (std::chrono::duration<double>(Clock::now() - pressed).count() < GIVE_UP_SECONDS) {
        const std::vector<uint32_t> now = reader.read();
        if (now.size() != before.size()) break;
        std::size_t i = 0;
        while (i < now.size() && now[i] == before[i]) ++i;
        if (i < now.size()) {
            took = std::chrono::duration<double>(Clock::now() - pressed).count();
            if (changedX) *changedX = region.x + static_cast<int>(i % region.width);
            if (changedY) *changedY = region.y + static_cast<int>(i / region.width);
            break;
        }
    }
    release(display, key);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: key_to_screen <window id> <presses> <key> [keys...]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int presses = std::atoi(argv[2]);
    const char* key = argv[3];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "key_to_screen: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_to_screen: the display has no XTEST\n");
        return 1;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    auto restore = [&] {
        for (int i = 4; i < argc; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            press(display, argv[i]);
            release(display, argv[i]);
        }
        std::this_thread::sleep_for(SETTLE);
    };
    // The first press over the whole window: where does the answer show?
    const PixelArea whole{0, 0, attributes.width, attributes.height};
    int x = 0, y = 0;
    if (timePress(display, window, whole, key, &x, &y) < 0) {
        std::fprintf(stderr, "key_to_screen: the window did not change after %s\n", key);
        return 1;
    }
    restore();
    // A small strip starting at the first pixel that changed.
    const PixelArea strip{x, y, std::min(64, attributes.width - x),
                          std::min(4, attributes.height - y)};
    for (int i = 0; i < presses; ++i) {
        const double took = timePress(display, window, strip, key);
        if (took < 0) {
            std::fprintf(stderr, "key_to_screen: no change after press %d\n", i + 1);
            return 1;
        }
        std::printf("%.3f\n", took * 1000);
        std::fflush(stdout);
        restore();
    }
    XCloseDisplay(display);
    return 0;
}
