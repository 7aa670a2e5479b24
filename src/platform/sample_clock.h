// Where each audio buffer's samples fall on the game clock. The device asks for buffers at its own
// pace, which drifts from the game's clock; the game schedules sounds on its clock, often just
// before they start. The sample clock follows the game's a little behind, so that every sound is
// rendered whole, from its start.
#pragma once

#include <deque>

struct ScheduledSound {
    double start;
    double end;
    double pitch;  // Hz
};

class SampleClock {
public:
    // How much of its distance from the target the clock makes up in each buffer while a sound
    // plays.
    static constexpr double NUDGE = 0.2;

    // For buffers of `period` seconds: the clock runs two buffers behind the game's, so that a
    // sound scheduled just after one buffer is still whole in the next, and jumps when it is more
    // than four buffers (and 20 ms) off, after the device stalled for example.
    explicit SampleClock(double period = 0.0);

    // The device opened: nothing rendered yet.
    void restart();

    // The game time of the first sample of the buffer asked for at game time `now`. While a sound
    // plays (`sounding`) the clock goes on sample by sample, nudged towards the target, but never
    // back over the start of the sound of `schedule` that is playing. While nothing sounds it
    // steps to the target at once, in either direction, but no later than the start of an
    // audible sound of `schedule` (in order of start) not yet over, so that a sound scheduled
    // late or while the device was closed loses nothing of its start. `audibleBelow` is the
    // highest pitch the output carries.
    double startBuffer(double now, bool sounding, const std::deque<ScheduledSound>& schedule,
                       double audibleBelow);
    // The buffer was rendered up to game time `last`, where the next one continues.
    void finishBuffer(double last);
    // Whether a sound's end has been rendered already: it is over, even where the clock stepped
    // back.
    bool over(const ScheduledSound& sound) const { return sound.end <= renderedUntil_; }

    double delay() const { return delay_; }

private:
    double delay_;
    double resyncLimit_;
    double sampleTime_;     // game time of the next sample, NaN before the first buffer
    double renderedUntil_;  // the game time up to which buffers were rendered
};
