// Measures what one present of the window costs: the SDL host's whole present path (text-mode
// render where needed, frame conversion, texture update, the render copies and the present) at
// whatever size the window opens, averaged over many frames. Prints the renderer's name, then one
// line per screen mode: mode, window size, frames, wall and CPU milliseconds per present.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "machine/draw_it.h"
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

// A different picture each frame, so that every present has something new to show.
void changeScreen(int frame) {
    locate(1, 1);
    setColor(1 + frame % 15);
    printText(std::string(1, static_cast<char>('A' + frame % 26)), Ending::none);
}

void measure(const char* mode) {
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        changeScreen(frame);
        videoPresent(hostNow());
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processSeconds();
    for (int frame = 0; frame < FRAMES; ++frame) {
        changeScreen(frame);
        videoPresent(hostNow());
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = processSeconds() - cpuStart;
    int width = 0, height = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &width, &height);
    std::printf("%s %dx%d %d %.3f %.3f\n", mode, width, height, FRAMES, wall * 1000 / FRAMES,
                cpu * 1000 / FRAMES);
}

}  // namespace

int main() {
    hostStart();
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(SDL_GetRenderer(SDL_GetWindowFromID(1)), &info) == 0)
        std::printf("renderer %s\n", info.name);
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    drawCabinet();
    measure("graphics");
    setScreenMode(ScreenMode::TEXT_80x25);
    setTextGrid(80, 25);
    for (int row = 1; row <= 25; ++row) {
        locate(row, 1);
        setColor(row % 16, row % 8);
        printText(std::string(80, '\xB0'), Ending::none);
    }
    measure("text");
    hostStop();
    return 0;
}
