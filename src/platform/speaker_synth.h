// The speaker's sound as the hosts make it: the schedule of sounds on the game clock rendered,
// buffer by buffer, as one square wave whose phase runs on across notes, ramped over a
// millisecond only into and out of silence. The SDL host calls it from its audio callback, the
// page from its audio worklet (the same code, built for it apart).
#pragma once

#include <deque>
#include <vector>

#include "platform/sample_clock.h"

// Sounds long over are forgotten whether or not anything played them, and a schedule that grows
// past its longest (nothing renders it) loses its oldest.
void forgetOldSounds(std::deque<ScheduledSound>& schedule, double before);

class SpeakerSynth {
public:
    // A fifth of full scale: loud enough to hear, soft enough for a square wave.
    static constexpr float VOLUME = 0.2f;
    // Notes start and stop over a millisecond instead of at once, so that they do not click.
    static constexpr double RAMP_SECONDS = 0.001;
    static constexpr double KEEP_SECONDS = 1.0;

    // For an output of `rate` samples a second, asked for in buffers of `period` seconds.
    explicit SpeakerSynth(double rate = 48000, double period = 0.0);

    // The output opened (again) at `rate`, in buffers of `period`: nothing rendered yet, silent.
    // The wave's phase runs on from where it was.
    void open(double rate, double period);

    double rate() const { return rate_; }
    const SampleClock& clock() const { return clock_; }
    // Whether the wave is sounding (or still ramping down) at the end of the last buffer.
    bool sounding() const { return gain_ > 0; }

    // Which sounds of `schedule` are due in the buffer of `count` samples asked for at game time
    // `now`; forgets the sounds long over. The schedule is read only here (under the caller's
    // lock, where the game adds to it from another thread).
    void takeDue(double now, std::deque<ScheduledSound>& schedule, int count);
    // The samples of that buffer; no lock needed.
    void synthesize(float* out, int count);
    // The game time of the first sample of the last buffer synthesized.
    double firstSampleTime() const { return first_; }
    // The sounds due in the last buffer, in order.
    const std::vector<ScheduledSound>& due() const { return due_; }

private:
    bool audible(const ScheduledSound& sound) const { return sound.pitch * 2 < rate_; }

    double rate_;
    SampleClock clock_;
    double first_ = 0;  // game time of the buffer's first sample
    double phase_ = 0;  // of the square wave, 0 to 1, kept across notes
    double gain_ = 0;
    double pitch_ = 0;
    std::vector<ScheduledSound> due_;
};
