// The game's sounds on the headless host, to listen to and to hold the real window's and the
// page's sound against.
//
//   sound_wav [folder]
//     Plays the deal jingle and writes what the speaker made of it as <folder>/deal.wav (the
//     current directory by default), with the notes' times on stdout.
//   sound_wav --speaker RATE [folder]
//     Writes the deal jingle and the draw's sweep (deal.wav, draw.wav) as the hosts' speaker
//     sounds them at RATE samples a second (32-bit float), which the page's audio is held against,
//     and their notes' times exactly.
//   sound_wav --recording FILE
//     Replays a recorded game and prints every sound it made, one line each:
//     "WAIT START END HZ", WAIT the number of the wait for a key the sound came before (the
//     replay's checkpoint), START and END in seconds of the game clock. The game sounds nothing
//     after its last wait. Exit 1 when the recording cannot be replayed.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "cards/show_di.h"
#include "driver/program_load.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/wav_writer.h"
#include "platform/recording_file.h"
#include "replay_run.h"
#include "screens/design.h"

namespace {

constexpr int LOWEST_RATE = 8000;
constexpr int HIGHEST_RATE = 192000;

// The sounds before each wait, taken as the replay reaches it: the machine is reset after.
struct WaitSound {
    int wait;
    headless::SoundRecord sound;
};
std::vector<WaitSound> soundsBeforeWaits;

// The host's log holds the sounds of this step alone: the replay clears it after each checkpoint.
void takeSounds(int wait) {
    for (const headless::SoundRecord& sound : headless::soundLog())
        soundsBeforeWaits.push_back({wait, sound});
}

int printRecordingSounds(const std::string& path) {
    ReplayOptions options;
    options.atCheckpoint = takeSounds;
    const ReplayOutcome outcome = replayRecording(parseRecording(readRecordingText(path)), options);
    std::fprintf(stderr, "sound_wav: %d waits; %s\n", outcome.count, outcome.ending.c_str());
    for (const WaitSound& s : soundsBeforeWaits)
        std::printf("%d %.9f %.9f %d\n", s.wait, s.sound.start, s.sound.end, s.sound.frequency);
    return 0;
}

// The times to the microsecond, or exactly (for a program to read them back).
void printNotes(const std::string& path, bool exact = false) {
    std::printf("# start_s end_s hz (%s)\n", path.c_str());
    for (const headless::SoundRecord& sound : headless::soundLog())
        std::printf(exact ? "%.17g %.17g %d\n" : "%.6f %.6f %d\n", sound.start, sound.end,
                    sound.frequency);
}

int writeDealJingle(const std::string& folder) {
    resetToProgramLoad();
    playDealJingle();
    headless::writeWav(folder + "deal.wav", headless::soundLog());
    printNotes(folder + "deal.wav");
    return 0;
}

// Plays one cue from a fresh machine and writes it as the speaker sounds it.
void writeAsSpeaker(const std::string& folder, const char* name, void (*cue)(), int rate) {
    resetToProgramLoad();
    cue();
    const std::string path = folder + name;
    headless::writeFile(
        path, headless::floatWavFile(headless::renderAsSpeaker(headless::soundLog(), rate), rate));
    printNotes(path, true);
}

int writeAsSpeaker(const std::string& rateText, const std::string& folder) {
    char* end = nullptr;
    const long rate = std::strtol(rateText.c_str(), &end, 10);
    if (rateText.empty() || *end != '\0' || rate < LOWEST_RATE || rate > HIGHEST_RATE) return 2;
    writeAsSpeaker(folder, "deal.wav", playDealJingle, static_cast<int>(rate));
    writeAsSpeaker(folder, "draw.wav", drawSweep, static_cast<int>(rate));
    return 0;
}

std::string folderOf(const std::vector<std::string>& args, std::size_t at) {
    return args.size() > at ? args[at] + "/" : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int code = 2;
    try {
        if (args.size() == 2 && args[0] == "--recording") {
            code = printRecordingSounds(args[1]);
        } else if (!args.empty() && args[0] == "--speaker" && args.size() >= 2 &&
                   args.size() <= 3) {
            code = writeAsSpeaker(args[1], folderOf(args, 2));
        } else if (args.size() <= 1 && (args.empty() || !args[0].starts_with("--"))) {
            code = writeDealJingle(folderOf(args, 0));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_wav: %s\n", error.what());
        return 1;
    }
    if (code == 2)
        std::fprintf(stderr,
                     "usage: sound_wav [folder]\n       sound_wav --speaker RATE [folder]\n"
                     "       sound_wav --recording FILE\n");
    return code;
}
