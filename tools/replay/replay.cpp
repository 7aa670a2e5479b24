// Replays recorded games on the headless host and writes their checkpoints; holds them against
// expected checkpoints, or rewrites those after an intended change. See docs/recordings.md.
//
//   replay FILE [--until N] [--png DIR] [--out CHECKPOINTS] [--check EXPECTED]
//               [--ops OPERATIONS] [--ops-check EXPECTED_OPERATIONS]
//                                   writes each step's operations drawn and sounded, or names
//                                   the first that differs from those of another build
//   replay --bless FILE...          rewrites each FILE's CHECKPOINTS file beside it
//   replay --script SCRIPT --out FILE [--data DIR]   records a key script (key_script.h)
//   replay --script SCRIPT --search-time K --want MULTIPLE   start times of day at which the
//                                   round of reading K can end in a hand paying MULTIPLE
// Exit codes: 0 done (and as expected), 1 the checkpoints differ from EXPECTED, 2 bad usage or
// a recording that cannot be read (the message names its line), or one over the size a replay
// reads (LARGEST_RECORDING), an expected file that cannot be read or holds a checkpoint over
// LARGEST_CHECKPOINT, or an output that cannot be written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checkpoint_diff.h"
#include "checkpoint_stream.h"
#include "key_script.h"
#include "replay_run.h"
#include "time_search.h"

namespace fs = std::filesystem;

namespace {

constexpr int DONE = 0;
constexpr int DIFFERS = 1;
constexpr int BAD_INPUT = 2;

struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::vector<std::string> files;
    std::optional<int> until;
    std::string png;
    std::string out;
    std::string check;
    std::string ops;
    std::string opsCheck;
    std::string script;
    std::string data = MARLOVINTA_DATA_DIR;
    bool bless = false;
    std::optional<int> searchFrom;
    std::optional<int> want;
};

int number(const std::string& option, const std::string& text, int least) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < least)
        throw Usage(option + " needs a number of at least " + std::to_string(least));
    return value;
}

Arguments parse(const std::vector<std::string>& args) {
    Arguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--bless") {
            a.bless = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            a.files.push_back(arg);
            continue;
        }
        if (i + 1 == args.size()) throw Usage(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--until")
            a.until = number(arg, value, 1);
        else if (arg == "--png")
            a.png = value;
        else if (arg == "--out")
            a.out = value;
        else if (arg == "--check")
            a.check = value;
        else if (arg == "--ops")
            a.ops = value;
        else if (arg == "--ops-check")
            a.opsCheck = value;
        else if (arg == "--script")
            a.script = value;
        else if (arg == "--data")
            a.data = value;
        else if (arg == "--search-time")
            a.searchFrom = number(arg, value, 1);
        else if (arg == "--want")
            a.want = number(arg, value, 0);
        else
            throw Usage("unknown option " + arg);
    }
    return a;
}

Recording readRecording(const std::string& path) {
    try {
        return parseRecording(readRecordingText(path));
    } catch (const RecordingError& error) {
        throw RecordingError(path, error);
    }
}

int bless(const Arguments& a) {
    for (const std::string& file : a.files) {
        const Recording recording = readRecording(file);
        const std::string expected = checkpointsFileOf(file);
        OutputFile out(expected);
        ReplayOptions options;
        options.checkpoints = &out;
        const ReplayOutcome outcome = replayRecording(recording, options);
        out.finish();
        std::printf("%s: %d checkpoints, %s; wrote %s\n", file.c_str(), outcome.count,
                    outcome.ending.c_str(), expected.c_str());
    }
    return DONE;
}

// The report of a comparison: its difference, or `same` when there is none.
bool differs(const std::string& difference, const std::string& same) {
    const std::string& said = difference.empty() ? same : difference;
    std::fwrite(said.data(), 1, said.size(), stdout);
    return !difference.empty();
}

// Each checkpoint, as it is made, goes to every place asked for (the --out file, standard output,
// the comparison with --check), and each step's operations to --ops and --ops-check.
int replayOne(const Arguments& a) {
    ReplayOptions options;
    options.until = a.until;
    options.logOperations = !a.ops.empty() || !a.opsCheck.empty();
    if (!a.png.empty()) {
        fs::create_directories(a.png);
        options.pngFolder = fs::absolute(a.png).string();
    }
    const Recording recording = readRecording(a.files[0]);

    CopiedText checkpoints;
    std::optional<OutputFile> out;
    if (!a.out.empty() || (a.check.empty() && a.ops.empty() && a.opsCheck.empty()))
        checkpoints.add(out.emplace(a.out));
    std::optional<FileLines> expected;
    std::optional<CheckpointComparison> comparison;
    if (!a.check.empty()) checkpoints.add(comparison.emplace(expected.emplace(a.check)));
    CopiedText operations;
    std::optional<OutputFile> opsOut;
    if (!a.ops.empty()) operations.add(opsOut.emplace(a.ops));
    std::optional<FileLines> expectedOps;
    std::optional<OperationComparison> opsComparison;
    if (!a.opsCheck.empty()) operations.add(opsComparison.emplace(expectedOps.emplace(a.opsCheck)));
    options.checkpoints = &checkpoints;
    options.operations = &operations;

    const ReplayOutcome outcome = replayRecording(recording, options);
    std::fprintf(stderr, "replay: %d checkpoints; %s\n", outcome.count, outcome.ending.c_str());
    if (opsOut) opsOut->finish();
    if (out) out->finish();
    bool operationsDiffer = false;
    if (opsComparison) {
        const std::string difference = opsComparison->finish();
        std::printf("%s: ", a.files[0].c_str());
        operationsDiffer = differs(difference, "every operation as expected\n");
    }
    if (!comparison) return operationsDiffer ? DIFFERS : DONE;
    const std::string difference = comparison->finish();
    if (difference.empty()) {
        std::printf("%s: every checkpoint as expected\n", a.files[0].c_str());
        return operationsDiffer ? DIFFERS : DONE;
    }
    std::printf("%s: the replay differs from %s\n", a.files[0].c_str(), a.check.c_str());
    differs(difference, "");
    return DIFFERS;
}

KeyScript readScript(const Arguments& a) {
    try {
        return parseKeyScript(readRecordingText(a.script), a.data);
    } catch (const RecordingError& error) {
        throw RecordingError(a.script, error);
    }
}

int recordScript(const Arguments& a) {
    if (!a.files.empty()) throw Usage("--script takes no recording");
    const KeyScript script = readScript(a);
    if (a.searchFrom) {
        if (!a.want) throw Usage("--search-time needs --want MULTIPLE");
        return searchTimes(script, *a.searchFrom, *a.want);
    }
    if (a.out.empty()) throw Usage("--script needs --out");
    const std::string recorded = recordKeyScript(script).recording;
    OutputFile out(a.out);
    out.write(recorded);
    out.finish();
    std::printf("%s: recorded %s\n", a.script.c_str(), a.out.c_str());
    return DONE;
}

int run(const Arguments& a) {
    if (!a.script.empty()) return recordScript(a);
    if (a.bless) {
        if (a.files.empty() || a.until || !a.check.empty() || !a.out.empty() || !a.ops.empty() ||
            !a.opsCheck.empty())
            throw Usage("--bless takes recordings and nothing else");
        return bless(a);
    }
    if (a.files.size() != 1) throw Usage("one recording to replay");
    return replayOne(a);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parse(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const Usage& error) {
        std::fprintf(stderr,
                     "replay: %s\n"
                     "usage: replay FILE [--until N] [--png DIR] [--out FILE] [--check EXPECTED]\n"
                     "                   [--ops FILE] [--ops-check EXPECTED]\n"
                     "       replay --bless FILE...\n"
                     "       replay --script SCRIPT --out FILE [--data DIR]\n"
                     "       replay --script SCRIPT --search-time K --want MULTIPLE\n",
                     error.what());
        return BAD_INPUT;
    } catch (const RecordingError& error) {
        std::fprintf(stderr, "replay: %s\n", error.what());
        return BAD_INPUT;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "replay: %s\n", error.what());
        return BAD_INPUT;
    }
}
