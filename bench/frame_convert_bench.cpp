// How fast a frame of colour numbers becomes the window's 32-bit pixels (once per present).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_ConvertFrame(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    setTextGrid(80, 43);
    for (int row = 1; row <= 43; ++row) {
        locate(row, 1);
        // The colour runs from 1 to 15 and is never 0: row 14 gets 15, row 15 starts again at 1.
        // With the letter, row 1 is B in colour 2 and row 26 is A in colour 12.
        setColor(1 + row % 15);
        printText(std::string(80, static_cast<char>('A' + row % 26)), Ending::none);
    }
    // Allocated once before the loop, so the timing leaves the allocation out.
    std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        convertFrame(screen().pixels, pixels.data(), SCREEN_WIDTH);
        benchmark::DoNotOptimize(pixels.data());
        // Makes the pixel writes count as observed; otherwise the compiler could drop them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * SCREEN_WIDTH * SCREEN_HEIGHT);
}
BENCHMARK(BM_ConvertFrame);
