// Where each audio sample falls on the game clock, and which sound it carries. The device asks for
// buffers at its own pace, which drifts from the game's clock; the game schedules sounds on its
// clock, often just before they start. While a sound plays its samples follow on one by one, so
// that it lasts exactly its length on the game clock; in the silences the clock follows the
// device's, a little behind the game's, so that every sound is rendered whole, from its start.
#pragma once

#include <cstddef>
#include <vector>

struct ScheduledSound {
    double start;
    double end;
    double pitch;  // Hz
};

class SampleClock {
public:
    // For buffers of `bufferSeconds` made of samples of `sampleSeconds`: the device's clock runs
    // two buffers behind the game's, so that a sound scheduled just after one buffer is still
    // whole in the next. A sound is followed on for `tailSeconds` after its end, while it fades.
    // A sound scheduled more than four buffers (and 20 ms) back is played from there; when the
    // device falls a buffer further behind inside a sound, after a stall, the clock jumps to it.
    SampleClock(double bufferSeconds, double sampleSeconds, double tailSeconds);
    SampleClock() : SampleClock(0, 0, 0) {}

    // The buffer asked for at game time `now` begins.
    void startBuffer(double now);
    // The game time before which the sounds of the buffer begun start, at the latest.
    double horizon(int samples) const;
    // The next sample: the pitch it sounds, or 0 for silence. `due` holds the sounds to play, in
    // order of start, the same through a buffer. While nothing sounds the clock steps to the
    // device's: back at once, forward at four times the pace of the samples (a gap between
    // notes shrinks but stays), and no later than the start of the next sound not yet over, so that
    // a sound scheduled late or while the device was closed loses nothing of its start (unless it
    // is more than the resync limit late).
    double nextPitch(const std::vector<ScheduledSound>& due);
    // The game time of the sample last given.
    double time() const { return time_; }
    // Whether a sound's end has been rendered already: it is over, even where the clock stepped
    // back.
    bool over(const ScheduledSound& sound) const { return sound.end <= renderedUntil_; }

    double delay() const { return delay_; }

private:
    double delay_;
    double resyncLimit_;
    double sample_;
    double tail_;
    double deviceTime_;     // the device's time of the next sample
    double time_;           // game time of the last sample, NaN before the first
    double renderedUntil_;  // the game time up to which samples were rendered
    double followUntil_;    // the samples follow on one by one before this game time
    std::size_t next_;      // the first sound of `due` not over
};
