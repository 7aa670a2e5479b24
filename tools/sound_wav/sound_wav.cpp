// Plays the deal jingle on the headless host and writes what the speaker made of it as
// <folder>/deal.wav (the current directory by default), with the notes' times on stdout, so the
// sound can be listened to and measured by other tools.
#include <cstdio>
#include <exception>
#include <string>

#include "driver/game_state_internal.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/wav_writer.h"
#include "screens/design.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: sound_wav [folder]\n");
        return 2;
    }
    const std::string path = (argc == 2 ? std::string(argv[1]) + "/" : std::string()) + "deal.wav";
    try {
        headless::resetMachine();
        resetGameState();
        playDealJingle();
        headless::writeWav(path, headless::soundLog());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_wav: %s\n", error.what());
        return 1;
    }
    std::printf("# start_s end_s hz (%s)\n", path.c_str());
    for (const headless::SoundRecord& sound : headless::soundLog())
        std::printf("%.6f %.6f %d\n", sound.start, sound.end, sound.frequency);
    return 0;
}
