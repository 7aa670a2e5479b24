// Measures what one present of the window costs: the SDL host's whole present path (text-mode
// render where needed, finding what changed, scaling, handing it to the display) at whatever size
// the window opens, averaged over many frames, for three kinds of change: one card window of the
// machine, the whole screen, and one line of text. present_cost [width height [X server pid
// [kind]]]: the window is made that size first, the X server's CPU over the same presents is
// counted beside the game's (the server copies the pixels it is handed; 0 for none), and with a
// kind (card, whole or text) only that one is measured. Prints what draws the picture,
// then one line per kind: kind, window size, frames, wall, CPU and the server's CPU milliseconds
// per present (the last 0 when no server was named).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "cards/show_di.h"
#include "machine/draw_it.h"
#include "platform/canvas.h"
#include "platform/host.h"
#include "platform/text_screen.h"
#include "sdl_parts.h"

namespace {

constexpr int FRAMES = 600;
constexpr int WARM_UP_FRAMES = 30;

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int serverPid = 0;
const char* onlyKind = nullptr;

// The CPU time of every thread of the X server, from the scheduler's own account.
double serverSeconds() {
    if (serverPid <= 0) return 0;
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(serverPid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds) total += nanoseconds * 1e-9;
    }
    return total;
}

// `change` makes the picture differ from the last one every frame.
void measure(const char* kind, const std::function<void(int)>& change) {
    if (onlyKind && std::string(onlyKind) != kind) return;
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        change(frame);
        videoPresent(hostNow());
    }
    // Only the presents are timed, not the drawing of the changes.
    double wall = 0, cpu = 0;
    // The server works only on what a present hands it: its CPU over the loop is that of the
    // presents (a large present waits for the server to take it; a small one it takes as it
    // comes, so that at most the last is left out of the loop's 600).
    const double serverStart = serverSeconds();
    for (int frame = 0; frame < FRAMES; ++frame) {
        change(frame);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processSeconds();
        videoPresent(hostNow());
        cpu += processSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    const double server = serverSeconds() - serverStart;
    int width = 0, height = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &width, &height);
    std::printf("%s %dx%d %d %.3f %.3f %.3f\n", kind, width, height, FRAMES, wall * 1000 / FRAMES,
                cpu * 1000 / FRAMES, server * 1000 / FRAMES);
}

// Makes the window this size, and waits until the display has made it so.
void resizeWindow(int width, int height) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_SetWindowSize(window, width, height);
    for (int tries = 0; tries < 200; ++tries) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == width && h == height) break;
        SDL_Delay(10);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    videoWindowChanged();
}

}  // namespace

int main(int argc, char** argv) {
    hostStart();
    if (argc > 2) resizeWindow(std::atoi(argv[1]), std::atoi(argv[2]));
    if (argc > 3) serverPid = std::atoi(argv[3]);
    if (argc > 4) onlyKind = argv[4];
    std::printf("renderer %s\n", videoDrawingName());
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(TEXT_COLUMNS, DENSE_TEXT_ROWS);
    drawCabinet();
    // The third window turns from one card to another, as a spin or a draw shows it.
    measure("card", [](int frame) {
        drawCardFace(3, static_cast<int16_t>(1 + frame % 13), static_cast<int16_t>(3 + frame % 4));
    });
    // Every pixel changes: the cabinet and a blank screen by turns.
    measure("whole", [](int frame) {
        if (frame % 2 == 0)
            clearScreen();
        else
            drawCabinet();
    });
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(TEXT_COLUMNS, TEXT_ROWS);
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        setColor(row % 16, row % 8);
        printText(std::string(80, '\xB0'), Ending::none);
    }
    measure("text", [](int frame) {
        locate(12, 1);
        setColor(1 + frame % 15);
        printText(std::string(80, static_cast<char>('A' + frame % 26)), Ending::none);
    });
    hostStop();
    return 0;
}
