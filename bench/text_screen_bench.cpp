// How fast text reaches the screen model, and how fast a text-mode frame is rendered.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/headless_host.h"
#include "platform/text_screen.h"

static void BM_FillTextScreen(benchmark::State& state) {
    headless::reset();
    const std::string row(80, '\xB0');
    for (auto _ : state) {
        for (int r = 1; r <= 25; ++r) {
            locate(r, 1);
            printText(row, Ending::none);
        }
    }
}
BENCHMARK(BM_FillTextScreen);

static void BM_FillGraphicsGrid(benchmark::State& state) {
    headless::reset();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    const std::string row(80, 'M');
    for (auto _ : state) {
        for (int r = 1; r <= 43; ++r) {
            locate(r, 1);
            printText(row, Ending::none);
        }
    }
}
BENCHMARK(BM_FillGraphicsGrid);

static void BM_RenderTextModeFrame(benchmark::State& state) {
    headless::reset();
    for (auto _ : state) benchmark::DoNotOptimize(displayedFrame(true, true).data());
}
BENCHMARK(BM_RenderTextModeFrame);
