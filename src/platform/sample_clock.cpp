// The sample clock of the audio callback.
#include "platform/sample_clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double CATCH_UP = 4;
}  // namespace

SampleClock::SampleClock(double bufferSeconds, double sampleSeconds, double tailSeconds)
    : delay_(2 * bufferSeconds),
      resyncLimit_(4 * bufferSeconds + 0.02),
      sample_(sampleSeconds),
      tail_(tailSeconds),
      deviceTime_(0),
      time_(NAN),
      renderedUntil_(-INFINITY),
      followUntil_(-INFINITY),
      next_(0) {}

void SampleClock::startBuffer(double now) {
    deviceTime_ = now - delay_;
    next_ = 0;
}

double SampleClock::horizon(int samples) const {
    const double from = std::isnan(time_) ? deviceTime_ : std::max(deviceTime_, time_ + sample_);
    return from + (samples + 1) * sample_;
}

double SampleClock::nextPitch(const std::vector<ScheduledSound>& due) {
    const double device = deviceTime_;
    deviceTime_ += sample_;
    while (next_ < due.size() && over(due[next_])) ++next_;
    double time;
    if (!std::isnan(time_) && time_ + sample_ < followUntil_) {
        time = time_ + sample_;
        // Behind by more than the limit a late start is kept to, by a buffer: the device stalled.
        if (device - time > resyncLimit_ + delay_ / 2) time = device;
    } else {
        const double nextStart = next_ < due.size() ? due[next_].start : INFINITY;
        time = std::max(std::min(device, nextStart), device - resyncLimit_);
        // Behind the device, a silence is made up at four times the pace, so that a gap between
        // two notes shrinks but stays: notes are not run together after a late buffer.
        const double fastest = time_ + CATCH_UP * sample_;
        if (!std::isnan(time_) && time > fastest && time > device - resyncLimit_) time = fastest;
    }
    // A jump over a stall leaves out what it passes.
    while (next_ < due.size() && due[next_].end <= time) ++next_;
    time_ = time;
    renderedUntil_ = std::max(renderedUntil_, time + sample_);
    if (next_ == due.size() || due[next_].start > time) return 0;
    followUntil_ = due[next_].end + tail_;
    return due[next_].pitch;
}
