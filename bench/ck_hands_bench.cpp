// How many five-card hands the hand classification gets through in a second, over every hand
// of the deck.
#include <benchmark/benchmark.h>

#include <string>

#include "driver/game_state.h"
#include "hands/ck_hands.h"
#include "support/every_hand.h"
#include "support/program_load.h"

static void BM_EvaluateEveryHand(benchmark::State& state) {
    resetToProgramLoad();
    std::string work, pairs, three, straight, flush;
    int64_t hands = 0;
    for (auto _ : state) {
        forEveryHand([&] {
            gameState.payMultiple = 0;
            evaluateHand(work, pairs, three, straight, flush);
            benchmark::DoNotOptimize(gameState.payMultiple);
            ++hands;
        });
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_EvaluateEveryHand)->Unit(benchmark::kMillisecond);
