// How fast text reaches the screen model, and how fast a text-mode frame is rendered.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_FillTextScreen(benchmark::State& state) {
    resetToProgramLoad();
    const std::string row(80, '\xB0');
    for (auto _ : state) {
        for (int r = 1; r <= 25; ++r) {
            // Placing the cursor for each row makes every pass write the same 2000 characters, 25
            // rows of 80.
            locate(r, 1);
            printText(row, Ending::none);
        }
    }
}
BENCHMARK(BM_FillTextScreen);

static void BM_FillGraphicsGrid(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    const std::string row(80, 'M');
    for (auto _ : state) {
        for (int r = 1; r <= 43; ++r) {
            // A pass here writes 43 rows of 80, 3440 characters against 2000 in the text-mode
            // fill, so compare the two per character.
            locate(r, 1);
            printText(row, Ending::none);
        }
    }
}
BENCHMARK(BM_FillGraphicsGrid);

static void BM_RenderTextModeFrame(benchmark::State& state) {
    resetToProgramLoad();
    // Nothing is printed after the reset, so each pass renders the screen as program load leaves
    // it.
    for (auto _ : state) benchmark::DoNotOptimize(displayedFrame(true, true).data());
}
BENCHMARK(BM_RenderTextModeFrame);
