// How many five-card hands the hand classification gets through in a second, over every hand
// of the deck.
#include <benchmark/benchmark.h>

#include <string>

#include "driver/game_state.h"
#include "hands/ck_hands.h"
#include "platform/headless/headless_host.h"

static void BM_EvaluateEveryHand(benchmark::State& state) {
    headless::reset();
    std::string work, pairs, three, straight, flush;
    int64_t hands = 0;
    for (auto _ : state) {
        for (int a = 0; a < 52; ++a)
            for (int b = a + 1; b < 52; ++b)
                for (int c = b + 1; c < 52; ++c)
                    for (int d = c + 1; d < 52; ++d)
                        for (int e = d + 1; e < 52; ++e) {
                            const int cards[] = {a, b, c, d, e};
                            for (int k = 0; k < 5; ++k) {
                                gameState.cardRank[k + 1] = static_cast<int16_t>(cards[k] % 13 + 1);
                                gameState.cardSuit[k + 1] = static_cast<int16_t>(cards[k] / 13 + 3);
                            }
                            gameState.payMultiple = 0;
                            evaluateHand(work, pairs, three, straight, flush);
                            benchmark::DoNotOptimize(gameState.payMultiple);
                            ++hands;
                        }
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_EvaluateEveryHand)->Unit(benchmark::kMillisecond);
