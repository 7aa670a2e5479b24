// How long the whole machine picture takes to draw, and one handle pull's drawing.
#include <benchmark/benchmark.h>

#include "driver/game_state.h"
#include "machine/draw_it.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_DrawCabinet(benchmark::State& state) {
    resetToProgramLoad();
    setMachineScreenMode();
    for (auto _ : state) drawCabinet();
}
BENCHMARK(BM_DrawCabinet);

static void BM_PullHandle(benchmark::State& state) {
    resetToProgramLoad();
    setMachineScreenMode();
    drawCabinet();
    gameState.handleSpeed = 50;
    gameState.soundOff = -1;
    for (auto _ : state) pullHandle();
}
BENCHMARK(BM_PullHandle);
