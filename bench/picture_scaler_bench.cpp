// What the window's picture costs the game for a whole-screen change (the machine and a blank
// screen by turns): finding the changed spans and scaling them, at the usual window and at
// fullscreen on a 4K display. The display's own part is measured apart, with a real window.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "machine/draw_it.h"
#include "platform/picture_scaler.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_ScaleWholeScreenChange(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(TEXT_COLUMNS, DENSE_TEXT_ROWS);
    clearScreen();
    const Frame blank = displayedFrame();
    drawCabinet();
    const Frame machine = displayedFrame();
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    PictureScaler scaler;
    scaler.resize(width, height);
    std::vector<uint32_t> picture(static_cast<std::size_t>(width) * height);
    scaler.drawWhole(blank, picture.data(), width);
    bool showsMachine = false;
    for (auto _ : state) {
        const Frame& from = showsMachine ? machine : blank;
        const Frame& to = showsMachine ? blank : machine;
        benchmark::DoNotOptimize(
            scaler.drawChanges(to, changedSpans(from, to), picture.data(), width));
        benchmark::ClobberMemory();
        showsMachine = !showsMachine;
    }
}
BENCHMARK(BM_ScaleWholeScreenChange)
    ->Args({1280, 960})
    ->Args({2880, 2160})
    ->Unit(benchmark::kMicrosecond);
