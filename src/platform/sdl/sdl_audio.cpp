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
#include "platform/sample_clock.h"
#include "platform/speaker_internal.h"
#include "sdl_parts.h"

namespace {

// Pitches in Hz, as the speaker's timer really divides them.
using Sound = ScheduledSound;

// A fifth of full scale: loud enough to hear, soft enough for a square wave.
constexpr float VOLUME = 0.2f;
// Notes start and stop over a millisecond instead of at once, so that they do not click.
constexpr double RAMP_SECONDS = 0.001;
constexpr int WANTED_RATE = 48000;
constexpr int WANTED_SAMPLES = 512;
// Sounds long over are forgotten whether or not anything played them.
constexpr double KEEP_SECONDS = 1.0;
constexpr std::size_t LONGEST_SCHEDULE = 4096;

struct Audio {
    bool available = false;  // the audio subsystem started and a device opened once
    SDL_AudioDeviceID device = 0;
    AudioRest rest;  // when the device closes and opens again
    double rate = WANTED_RATE;

    std::mutex mutex;  // guards `schedule`, which the game adds to and the callback reads
    std::deque<Sound> schedule;

    // The callback's own state.
    SampleClock clock;
    double phase = 0;  // of the square wave, 0 to 1, kept across notes
    double gain = 0;
    double pitch = 0;
    std::vector<Sound> due;
};

Audio audio;

void forgetOldSounds(double before) {
    while (!audio.schedule.empty() &&
           (audio.schedule.front().end < before || audio.schedule.size() > LONGEST_SCHEDULE))
        audio.schedule.pop_front();
}

// Smooths the jumps of the square wave over one sample, against the harsh aliasing of a
// plain square at high pitches.
double smoothStep(double t, double step) {
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step) {
        t = (t - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

bool audible(const Sound& sound) {
    return sound.pitch * 2 < audio.rate;
}

void SDLCALL render(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    const double dt = 1.0 / audio.rate;

    audio.due.clear();
    std::unique_lock<std::mutex> hold(audio.mutex);
    const double now = hostNow();
    audio.clock.startBuffer(now);
    forgetOldSounds(now - audio.clock.delay() - KEEP_SECONDS);
    const double horizon = audio.clock.horizon(count);
    for (const Sound& sound : audio.schedule) {
        if (sound.start >= horizon) break;
        // Pitches the output cannot carry are left silent.
        if (!audio.clock.over(sound) && audible(sound)) audio.due.push_back(sound);
    }
    hold.unlock();

    const double rampStep = dt / RAMP_SECONDS;
    for (int i = 0; i < count; ++i) {
        const double pitch = audio.clock.nextPitch(audio.due);
        if (pitch > 0) audio.pitch = pitch;
        audio.gain =
            pitch > 0 ? std::min(1.0, audio.gain + rampStep) : std::max(0.0, audio.gain - rampStep);
        float sample = 0;
        if (audio.gain > 0 && audio.pitch > 0) {
            const double step = audio.pitch * dt;
            audio.phase += step;
            audio.phase -= std::floor(audio.phase);
            double wave = audio.phase < 0.5 ? 1.0 : -1.0;
            wave += smoothStep(audio.phase, step);
            wave -= smoothStep(std::fmod(audio.phase + 0.5, 1.0), step);
            sample = static_cast<float>(wave * audio.gain) * VOLUME;
        }
        out[i] = sample;
    }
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
    audio.rate = have.freq;
    audio.clock =
        SampleClock(static_cast<double>(have.samples) / have.freq, 1.0 / have.freq, RAMP_SECONDS);
    audio.gain = 0;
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
        forgetOldSounds(hostNow() - KEEP_SECONDS);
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
