// The speaker of the SDL host: the schedule of sounds on the game clock, played as a square
// wave by the audio callback. The game never waits for the audio: without a device the schedule
// simply passes by as time goes on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/host.h"
#include "platform/speaker.h"
#include "sdl_parts.h"

namespace {

struct Sound {
    double start;
    double end;
    double pitch;  // Hz, as the speaker's timer really divides it
};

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
    SDL_AudioDeviceID device = 0;
    double rate = WANTED_RATE;
    // The callback renders the game clock this far behind, so that a sound queued just after
    // one callback is still whole in the next.
    double delay = 0;
    double resyncLimit = 0;

    std::mutex mutex;  // guards `schedule`, which the game adds to and the callback reads
    std::deque<Sound> schedule;

    // The callback's own state.
    double sampleTime = NAN;  // game time of the next sample
    double phase = 0;         // of the square wave, 0 to 1, kept across notes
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

void SDLCALL render(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    const int count = length / static_cast<int>(sizeof(float));
    const double dt = 1.0 / audio.rate;

    // Follow the game clock: continue sample by sample, nudged gently towards it, and jump
    // only when far off (after the device stalled, for example).
    const double target = hostNow() - audio.delay;
    if (std::isnan(audio.sampleTime) || std::fabs(audio.sampleTime - target) > audio.resyncLimit)
        audio.sampleTime = target;
    else
        audio.sampleTime += (target - audio.sampleTime) * 0.05;

    const double first = audio.sampleTime;
    const double last = first + count * dt;
    audio.due.clear();
    {
        std::lock_guard<std::mutex> hold(audio.mutex);
        forgetOldSounds(first - KEEP_SECONDS);
        for (const Sound& sound : audio.schedule) {
            if (sound.start >= last) break;
            if (sound.end > first) audio.due.push_back(sound);
        }
    }

    if (audio.due.empty() && audio.gain == 0) {
        std::fill(out, out + count, 0.0f);
        audio.sampleTime = last;
        return;
    }
    const double rampStep = dt / RAMP_SECONDS;
    std::size_t next = 0;
    for (int i = 0; i < count; ++i) {
        const double t = first + i * dt;
        while (next < audio.due.size() && audio.due[next].end <= t) ++next;
        bool sounding = next < audio.due.size() && audio.due[next].start <= t;
        // Pitches the output cannot carry are left silent.
        if (sounding && audio.due[next].pitch * 2 >= audio.rate) sounding = false;
        if (sounding) audio.pitch = audio.due[next].pitch;
        audio.gain =
            sounding ? std::min(1.0, audio.gain + rampStep) : std::max(0.0, audio.gain - rampStep);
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
    audio.sampleTime = last;
}

}  // namespace

void audioOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "MARLOVINTA: no sound (%s); the game plays silent\n", SDL_GetError());
        return;
    }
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
    if (audio.device == 0) {
        std::fprintf(stderr, "MARLOVINTA: no sound (%s); the game plays silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    audio.rate = have.freq;
    const double period = static_cast<double>(have.samples) / have.freq;
    audio.delay = 2 * period;
    audio.resyncLimit = 4 * period + 0.02;
    SDL_PauseAudioDevice(audio.device, 0);
}

void audioClose() {
    if (audio.device == 0) return;
    SDL_CloseAudioDevice(audio.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio.device = 0;
}

void audioSchedule(double start, double end, int frequency) {
    const double pitch = speakerPitch(frequency);
    std::lock_guard<std::mutex> hold(audio.mutex);
    forgetOldSounds(hostNow() - KEEP_SECONDS);
    audio.schedule.push_back({start, end, pitch});
}
