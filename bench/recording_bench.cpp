// What reading a large recording costs: the replay tool's parse of the file's lines, for a
// recording of many files and for one of many keys and readings of the time of day. The time per
// byte stays the same from the smallest to the largest (linear in the length). And what
// replaying one costs: the time per checkpoint stays the same too, each written and forgotten.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/recording_file.h"
#ifdef MARLOVINTA_BENCH_REPLAY
#include "checkpoint_stream.h"
#include "replay_run.h"
#endif

namespace {

std::string recordingOfFiles(int64_t files) {
    std::string text = recordingHeaderLine();
    for (int64_t i = 0; i < files; ++i)
        text += recordedFileLine("F" + std::to_string(i) + ".DAT", "350\r\n");
    return text;
}

// A key and a hundred readings of the time, as each round's spin reads it.
std::string recordingOfRounds(int64_t rounds) {
    std::string text = recordingHeaderLine();
    for (int64_t round = 0; round < rounds; ++round) {
        text += recordedKeyLine(static_cast<uint64_t>(round + 1), "\r");
        for (int reading = 0; reading < 100; ++reading)
            text += recordedTimeLine(static_cast<int32_t>((round * 100 + reading) % 8640000));
    }
    return text;
}

void parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(parseRecording(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.SetComplexityN(static_cast<int64_t>(text.size()));
}

}  // namespace

static void BM_ParseRecordingOfFiles(benchmark::State& state) {
    parse(state, recordingOfFiles(state.range(0)));
}
// Up to 100,000 file lines: the size that once took half a minute.
BENCHMARK(BM_ParseRecordingOfFiles)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

static void BM_ParseRecordingOfRounds(benchmark::State& state) {
    parse(state, recordingOfRounds(state.range(0)));
}
// Up to 2,500 rounds: a recording near the largest a replay reads.
BENCHMARK(BM_ParseRecordingOfRounds)
    ->Arg(25)
    ->Arg(250)
    ->Arg(2'500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

#ifdef MARLOVINTA_BENCH_REPLAY
// A key at every other look of the title, each taken at its own wait.
static void BM_ReplayRecordingOfWaits(benchmark::State& state) {
    std::string text = recordingHeaderLine();
    for (int64_t key = 1; key <= state.range(0); ++key)
        text += recordedKeyLine(static_cast<uint64_t>(2 * key), "A");
    const Recording recording = parseRecording(text);
    DiscardedText checkpoints;
    ReplayOptions options;
    options.checkpoints = &checkpoints;
    int count = 0;
    for (auto _ : state) count = replayRecording(recording, options).count;
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(state.range(0));
}
// Up to 8,000 waits, some 32 MB of checkpoints.
BENCHMARK(BM_ReplayRecordingOfWaits)
    ->Arg(500)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
#endif
