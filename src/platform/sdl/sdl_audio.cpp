// The speaker of the SDL host: the schedule of sounds on the game clock, played as a square
// wave by the audio callback. The game never waits for the audio: without a device the schedule
// simply passes by as time goes on. After a second of silence the device is closed, so that its
// thread does not wake a hundred times a second for nothing, and the next sound opens it again.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/audio_rest.h"
#include "platform/host.h"
#include "platform/speaker_internal.h"
#include "platform/speaker_synth.h"
#include "sdl_parts.h"

namespace {

constexpr int WANTED_RATE = 48000;
constexpr int WANTED_SAMPLES = 512;

struct Audio {
    bool available = false;  // the audio subsystem started and a device opened once
    SDL_AudioDeviceID device = 0;
    AudioRest rest;  // when the device closes and opens again

    std::mutex mutex;  // guards `schedule`, which the game adds to and the callback reads
    std::deque<ScheduledSound> schedule;

    // The callback's own state.
    SpeakerSynth synth{WANTED_RATE};
};

Audio audio;

void SDLCALL render(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    {
        std::lock_guard<std::mutex> hold(audio.mutex);
        audio.synth.takeDue(hostNow(), audio.schedule, count);
    }
    audio.synth.synthesize(out, count);
}

bool openDevice() {
    SDL_AudioSpec want{};
    want.freq = WANTED_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = WANTED_SAMPLES;
    want.callback = render;
    SDL_AudioSpec have{};
    audio.device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (audio.device == 0) return false;
    audio.synth.open(have.freq, static_cast<double>(have.samples) / have.freq);
    return true;
}

void closeDevice() {
    SDL_CloseAudioDevice(audio.device);
    audio.device = 0;
}

}  // namespace

void audioOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "MARLOVINTA: no sound (%s); the game plays silent\n", SDL_GetError());
        return;
    }
    // Opened once to know that there is sound at all; the first second of silence closes it.
    if (!openDevice()) {
        std::fprintf(stderr, "MARLOVINTA: no sound (%s); the game plays silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio.available = true;
    audio.rest.opened(hostNow());
    SDL_PauseAudioDevice(audio.device, 0);
}

void audioClose() {
    if (!audio.available) return;
    if (audio.device != 0) closeDevice();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.available = false;
}

void audioSchedule(double start, double end, int frequency) {
    if (!audio.available) return;
    const double pitch = speakerPitch(frequency);
    {
        std::lock_guard<std::mutex> hold(audio.mutex);
        forgetOldSounds(audio.schedule, hostNow() - SpeakerSynth::KEEP_SECONDS);
        audio.schedule.push_back({start, end, pitch});
    }
    if (!audio.rest.soundScheduled(end)) return;
    if (!openDevice()) {
        // The device went away: the game plays on silent.
        audio.available = false;
        return;
    }
    SDL_PauseAudioDevice(audio.device, 0);
}

double audioNextRest() {
    return audio.available ? audio.rest.nextRest() : std::numeric_limits<double>::infinity();
}

void audioRest(double now) {
    if (!audio.available || !audio.rest.restAt(now)) return;
    closeDevice();
    std::lock_guard<std::mutex> hold(audio.mutex);
    audio.schedule.clear();
}
