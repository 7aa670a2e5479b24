// The game's sounds on the headless host, to listen to and to hold the real window's sound
// against.
//
//   sound_wav [folder]
//     Plays the deal jingle and writes what the speaker made of it as <folder>/deal.wav (the
//     current directory by default), with the notes' times on stdout.
//   sound_wav --recording FILE
//     Replays a recorded game and prints every sound it made, one line each:
//     "WAIT START END HZ", WAIT the number of the wait for a key the sound came before (the
//     replay's checkpoint), START and END in seconds of the game clock. The game sounds nothing
//     after its last wait. Exit 1 when the recording cannot be replayed.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "driver/program_load.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/wav_writer.h"
#include "platform/recording_file.h"
#include "replay_run.h"
#include "screens/design.h"

namespace {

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
    const ReplayOutcome outcome = replayRecording(parseRecording(readWholeFile(path)), options);
    std::fprintf(stderr, "sound_wav: %d waits; %s\n", outcome.count, outcome.ending.c_str());
    for (const WaitSound& s : soundsBeforeWaits)
        std::printf("%d %.9f %.9f %d\n", s.wait, s.sound.start, s.sound.end, s.sound.frequency);
    return 0;
}

int writeDealJingle(const std::string& folder) {
    const std::string path = (folder.empty() ? std::string() : folder + "/") + "deal.wav";
    resetToProgramLoad();
    playDealJingle();
    headless::writeWav(path, headless::soundLog());
    std::printf("# start_s end_s hz (%s)\n", path.c_str());
    for (const headless::SoundRecord& sound : headless::soundLog())
        std::printf("%.6f %.6f %d\n", sound.start, sound.end, sound.frequency);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--recording") return printRecordingSounds(args[1]);
        if (args.size() <= 1 && (args.empty() || !args[0].starts_with("--")))
            return writeDealJingle(args.empty() ? "" : args[0]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_wav: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: sound_wav [folder]\n       sound_wav --recording FILE\n");
    return 2;
}
