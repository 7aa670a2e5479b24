// Measures how far the pace model's pauses drift from real time on the SDL host, with the window
// open and a picture changing between pauses as the game's animations do: 10 s of pauses with a
// single-precision counter (100 x 1000 passes) and 10 s with an integer counter (4000 x 1000
// passes), each timed with the wall clock. Prints one line per kind: kind, pauses, intended
// seconds, measured seconds, drift in percent.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "machine/draw_it.h"
#include "platform/host.h"
#include "platform/pace.h"
#include "platform/text_screen.h"

namespace {

template <typename Pause>
void measure(const char* kind, int pauses, double intended, Pause pause) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < pauses; ++k) {
        locate(1, 1 + k % 80);
        setColor(1 + k % 15);
        printText("*", Ending::none);
        pause();
    }
    const double measured =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %d %.3f %.4f %.3f\n", kind, pauses, intended, measured,
                (measured - intended) / intended * 100);
}

}  // namespace

int main() {
    hostStart();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(TEXT_COLUMNS, DENSE_TEXT_ROWS);
    drawCabinet();
    measure("single", 100, 100 * 1000 * SINGLE_PASS_SECONDS, [] { countSingle(1000); });
    measure("integer", 4000, 4000 * 1000 * INTEGER_PASS_SECONDS, [] { countInteger(1000); });
    hostStop();
    return 0;
}
