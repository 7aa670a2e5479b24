// How fast the canvas draws: a fill of the whole screen, lines and filled boxes.
#include <benchmark/benchmark.h>

#include "platform/canvas.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_FloodFillWholeScreen(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    int paint = 3;
    for (auto _ : state) {
        floodFill(320, 175, paint, 15);  // alternating colours, so every pass paints it all
        paint = paint == 3 ? 6 : 3;
    }
    state.SetItemsProcessed(state.iterations() * SCREEN_WIDTH * SCREEN_HEIGHT);
}
BENCHMARK(BM_FloodFillWholeScreen);

static void BM_FloodFillDiamond(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    // A diamond of one-pixel diagonals filling the screen's height: many short runs.
    drawLine(320, 0, 494, 174, 15, Shape::line);
    drawLine(494, 174, 320, 348, 15, Shape::line);
    drawLine(320, 348, 146, 174, 15, Shape::line);
    drawLine(146, 174, 320, 0, 15, Shape::line);
    int paint = 3;
    for (auto _ : state) {
        floodFill(320, 174, paint, 15);
        paint = paint == 3 ? 6 : 3;
    }
}
BENCHMARK(BM_FloodFillDiamond);

static void BM_DrawLines(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    int colour = 0;
    for (auto _ : state) {
        for (int x = 0; x < SCREEN_WIDTH; x += 8)
            drawLine(x, 0, SCREEN_WIDTH - 1 - x, 349, colour, Shape::line);
        colour = (colour + 1) % 16;
    }
    state.SetItemsProcessed(state.iterations() * SCREEN_WIDTH / 8);
}
BENCHMARK(BM_DrawLines);

static void BM_DrawFilledBoxes(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    int colour = 0;
    for (auto _ : state) {
        // The size of a card panel, five across as in the machine's windows.
        for (int w = 0; w < 5; ++w)
            drawLine(69 + 104 * w, 65, 69 + 104 * w + 90, 65 + 110, colour, Shape::filledBox);
        colour = (colour + 1) % 16;
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_DrawFilledBoxes);

static void BM_DrawStrokes(benchmark::State& state) {
    resetToProgramLoad();
    setScreenMode(ScreenMode::GRAPHICS_EGA);
    for (auto _ : state) drawStrokes("BM100,50 C0 R20 D30 L20 U30 BR30 E10 F10 G10 H10 BM100,50");
}
BENCHMARK(BM_DrawStrokes);
