// What one round of the game costs in CPU: bet, handle, spin, deal, hold and draw, settlement,
// result and the key after it, at the speeds that ship. The pauses pass in virtual time on this
// host, so what is measured is the drawing and the bookkeeping alone.
#include <benchmark/benchmark.h>

#include "driver/game_state.h"
#include "driver/main_internal.h"
#include "machine/draw_it.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

static void BM_PlayRound(benchmark::State& state) {
    resetToProgramLoad();
    gameState.handleSpeed = 350;  // HANDLE.DAT and WINDOW.DAT as they ship
    gameState.windowSpeed = 14500;
    gameState.breakBankTarget = 2500;
    setMachineScreenMode();
    drawCabinet();
    for (auto _ : state) {
        // A bank that no round of $5 can bust or break, so every round takes the same keys: the
        // bet, Enter with nothing held (all five windows drawn again), the key that ends it.
        gameState.bank = 500;
        headless::typeWhenIdle("5\r\r ");
        playRound();
        if (headless::scriptedKeysLeft() != 0) state.SkipWithError("the round left keys untaken");
        headless::clearSoundLog();
    }
}
BENCHMARK(BM_PlayRound)->Unit(benchmark::kMillisecond);
