// Holds a capture of the game's real window against the headless render of the same moment,
// and checks the installed icon. Used by the end-to-end run under a virtual X display.
//
//   e2e_check compare --data DIR --keys KEYS --capture NOW.xwd [--previous BEFORE.xwd]
//                     [--cards] [--time-of-day SECONDS] [--save-files DIR] [--name NAME]
//                     [--failures DIR]
//     A capture is a window dump (XWD) or a binary PPM; a PPM of 640 x 350 is the picture
//     itself (the canvas of the page), any other is sampled as a window. --time-of-day plays
//     the headless game with the clock stopped at that reading, as the page's test does;
//     --save-files DIR writes the headless game folder of the moment into DIR.
//     Exit 0: the capture has settled and shows the moment; 1: it has settled and differs
//     (the first differences are printed and both frames saved in DIR); 2: it has not settled
//     yet (it differs from the previous capture); 3: bad arguments or an unreadable capture.
//   e2e_check replayed --recording FILE --capture NOW.xwd [--previous BEFORE.xwd] [--name NAME]
//                      [--failures DIR]
//     The same, held against the last checkpoint of the recording's replay (the window's own
//     recording of the game so far: the replay stops where the game waits now).
//   e2e_check png FILE WIDTH HEIGHT
//     Exit 0 when FILE is a whole PNG image of that size.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "card_reading.h"
#include "frame_sampling.h"
#include "moment.h"
#include "platform/recording_file.h"
#include "png_files.h"
#include "ppm_image.h"
#include "replay_run.h"
#include "xwd_image.h"

namespace {

constexpr int MATCHES = 0;
constexpr int DIFFERS = 1;
constexpr int NOT_SETTLED = 2;
constexpr int TROUBLE = 3;
constexpr std::size_t MISMATCHES_LISTED = 12;

struct CompareArguments {
    std::string recording;
    std::string data;
    std::string keys;
    std::string capture;
    std::string previous;
    std::string name = "moment";
    std::string failures;
    bool cards = false;
    double timeOfDay = -1;  // the stopped clock's reading, or -1 for the running clock
    std::string saveFiles;
};

void saveFiles(const std::string& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [name, contents] : files) {
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out << contents;
        if (!out) throw std::runtime_error("cannot write " + folder + "/" + name);
    }
}

// A capture as the 640 x 350 picture it shows.
RgbFrame readCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw XwdError("cannot open " + path);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (!looksLikePpm(bytes)) return sampleFrame(readXwdFile(path));
    const RgbImage image = parsePpm(bytes);
    if (image.width != SCREEN_WIDTH || image.height != SCREEN_HEIGHT) return sampleFrame(image);
    RgbFrame frame{};
    std::copy(image.pixels.begin(), image.pixels.end(), frame.begin());
    return frame;
}

std::string hex(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

void saveBoth(const CompareArguments& args, const RgbFrame& captured, const ColourFrame& expected) {
    if (args.failures.empty()) return;
    const std::string window = args.failures + "/" + args.name + "-window.png";
    const std::string render = args.failures + "/" + args.name + "-headless.png";
    saveRgbPng(window, captured);
    saveRgbPng(render, rgbOf(expected));
    std::printf("%s: saved %s and %s\n", args.name.c_str(), window.c_str(), render.c_str());
}

std::vector<ColourFrame> lastCheckpointPhases;
void keepPhases(int) {
    lastCheckpointPhases = currentPhases();
}

// The screen at the last checkpoint of the recording's replay.
HeadlessMoment replayedMoment(const std::string& path) {
    ReplayOptions options;
    options.atCheckpoint = keepPhases;
    DiscardedText checkpoints;
    options.checkpoints = &checkpoints;
    lastCheckpointPhases.clear();
    const ReplayOutcome outcome = replayRecording(parseRecording(readRecordingText(path)), options);
    HeadlessMoment moment;
    moment.waiting = outcome.ending.find("no more keys") != std::string::npos;
    moment.phases = lastCheckpointPhases;
    return moment;
}

int compare(const CompareArguments& args) {
    const RgbFrame captured = readCapture(args.capture);

    HeadlessMoment moment;
    CardsRead read;
    if (!args.recording.empty()) {
        moment = replayedMoment(args.recording);
    } else if (args.cards) {
        const std::vector<std::string> keys = parseKeys(args.keys);
        read = readCards(coloursOf(captured));
        moment = playToMoment(args.data, keys, read.ok ? &read.cards : nullptr, args.timeOfDay);
    } else {
        moment = playToMoment(args.data, parseKeys(args.keys), nullptr, args.timeOfDay);
    }
    if (!moment.waiting) {
        std::printf("%s: the headless game ended (exit code %d) instead of waiting for a key\n",
                    args.name.c_str(), moment.exitCode);
        return TROUBLE;
    }

    if (!args.saveFiles.empty()) saveFiles(args.saveFiles, moment.files);

    if (!args.previous.empty()) {
        const RgbFrame before = readCapture(args.previous);
        if (!sameApartFromBlinking(before, captured, moment.phases)) return NOT_SETTLED;
    } else {
        return NOT_SETTLED;
    }

    const Comparison result = compareWithPhases(captured, moment.phases, MISMATCHES_LISTED);
    if (args.cards && !read.ok) {
        std::printf("%s: cannot read the cards of the window: %s\n", args.name.c_str(),
                    read.why.c_str());
    }
    if (result.mismatchCount == 0 && (!args.cards || read.ok)) {
        std::printf("%s: the window equals the %s", args.name.c_str(),
                    args.recording.empty() ? "headless render" : "replay of its recording");
        if (moment.phases.size() > 1)
            std::printf(" (phase %zu of %zu)", result.phase + 1, moment.phases.size());
        if (args.cards) {
            std::printf("; cards");
            for (const ReadCard& card : read.cards) std::printf(" %d/%d", card.rank, card.suit);
        }
        std::printf("\n");
        return MATCHES;
    }
    std::printf("%s: %zu pixels differ from the %s; the first:\n", args.name.c_str(),
                result.mismatchCount, args.recording.empty() ? "headless render" : "replay");
    for (const Mismatch& m : result.first) {
        const int seen = paletteIndex(m.captured);
        std::printf("  (%d, %d): window %s (%s), headless %s (colour %d)\n", m.x, m.y,
                    hex(m.captured).c_str(),
                    seen < 0 ? "no EGA colour" : ("colour " + std::to_string(seen)).c_str(),
                    hex(EGA_PALETTE[m.expected]).c_str(), m.expected);
    }
    saveBoth(args, captured, moment.phases[result.phase]);
    return DIFFERS;
}

int checkPng(const std::string& path, int width, int height) {
    const PngInfo info = inspectPng(path);
    if (!info.ok) {
        std::printf("%s\n", info.why.c_str());
        return DIFFERS;
    }
    if (info.width != width || info.height != height) {
        std::printf("%s is %d x %d, not %d x %d\n", path.c_str(), info.width, info.height, width,
                    height);
        return DIFFERS;
    }
    std::printf("%s: a PNG image of %d x %d\n", path.c_str(), width, height);
    return MATCHES;
}

int usage() {
    std::fprintf(stderr,
                 "usage: e2e_check compare --data DIR --keys KEYS --capture FILE [--previous "
                 "FILE] [--cards] [--time-of-day SECONDS] [--save-files DIR] [--name NAME] "
                 "[--failures DIR]\n"
                 "       e2e_check replayed --recording FILE --capture FILE [--previous FILE] "
                 "[--name NAME] [--failures DIR]\n"
                 "       e2e_check png FILE WIDTH HEIGHT\n");
    return TROUBLE;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    if (args[0] == "png") {
        if (args.size() != 4) return usage();
        return checkPng(args[1], std::stoi(args[2]), std::stoi(args[3]));
    }
    if (args[0] != "compare" && args[0] != "replayed") return usage();
    const bool replayed = args[0] == "replayed";
    CompareArguments compareArgs;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--cards") {
            compareArgs.cards = true;
            continue;
        }
        if (i + 1 == args.size()) return usage();
        const std::string& value = args[++i];
        if (option == "--data" && !replayed)
            compareArgs.data = value;
        else if (option == "--recording" && replayed)
            compareArgs.recording = value;
        else if (option == "--keys")
            compareArgs.keys = value;
        else if (option == "--capture")
            compareArgs.capture = value;
        else if (option == "--previous")
            compareArgs.previous = value;
        else if (option == "--name")
            compareArgs.name = value;
        else if (option == "--failures")
            compareArgs.failures = value;
        else if (option == "--save-files")
            compareArgs.saveFiles = value;
        else if (option == "--time-of-day")
            compareArgs.timeOfDay = std::stod(value);
        else
            return usage();
    }
    if ((replayed ? compareArgs.recording : compareArgs.data).empty() ||
        compareArgs.capture.empty() || (replayed && compareArgs.cards))
        return usage();
    return compare(compareArgs);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::printf("e2e_check: %s\n", error.what());
        return TROUBLE;
    }
}
