// The square wave of the speaker, rendered from the schedule on the sample clock.
#include "platform/speaker_synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t LONGEST_SCHEDULE = 4096;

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

}  // namespace

void forgetOldSounds(std::deque<ScheduledSound>& schedule, double before) {
    while (!schedule.empty() &&
           (schedule.front().end < before || schedule.size() > LONGEST_SCHEDULE))
        schedule.pop_front();
}

SpeakerSynth::SpeakerSynth(double rate, double period)
    : rate_(rate), clock_(period, 1.0 / rate, RAMP_SECONDS) {}

void SpeakerSynth::open(double rate, double period) {
    rate_ = rate;
    clock_ = SampleClock(period, 1.0 / rate, RAMP_SECONDS);
    gain_ = 0;
}

void SpeakerSynth::takeDue(double now, std::deque<ScheduledSound>& schedule, int count) {
    due_.clear();
    clock_.startBuffer(now);
    forgetOldSounds(schedule, now - clock_.delay() - KEEP_SECONDS);
    const double horizon = clock_.horizon(count);
    for (const ScheduledSound& sound : schedule) {
        if (sound.start >= horizon) break;
        // Pitches the output cannot carry are left silent.
        if (!clock_.over(sound) && audible(sound)) due_.push_back(sound);
    }
}

void SpeakerSynth::synthesize(float* out, int count) {
    const double dt = 1.0 / rate_;
    const double rampStep = dt / RAMP_SECONDS;
    for (int i = 0; i < count; ++i) {
        const double pitch = clock_.nextPitch(due_);
        if (i == 0) first_ = clock_.time();
        if (pitch > 0) pitch_ = pitch;
        gain_ = pitch > 0 ? std::min(1.0, gain_ + rampStep) : std::max(0.0, gain_ - rampStep);
        float sample = 0;
        if (gain_ > 0 && pitch_ > 0) {
            const double step = pitch_ * dt;
            phase_ += step;
            phase_ -= std::floor(phase_);
            double wave = phase_ < 0.5 ? 1.0 : -1.0;
            wave += smoothStep(phase_, step);
            wave -= smoothStep(std::fmod(phase_ + 0.5, 1.0), step);
            sample = static_cast<float>(wave * gain_) * VOLUME;
        }
        out[i] = sample;
    }
}
