// The sample clock of the audio callback.
#include "platform/sample_clock.h"

#include <algorithm>
#include <cmath>

SampleClock::SampleClock(double period)
    : delay_(2 * period),
      resyncLimit_(4 * period + 0.02),
      sampleTime_(NAN),
      renderedUntil_(-INFINITY) {}

void SampleClock::restart() {
    sampleTime_ = NAN;
    renderedUntil_ = -INFINITY;
}

double SampleClock::startBuffer(double now, bool sounding,
                                const std::deque<ScheduledSound>& schedule, double audibleBelow) {
    const double target = now - delay_;
    if (!std::isnan(sampleTime_) && std::fabs(sampleTime_ - target) > resyncLimit_) {
        sampleTime_ = target;
    } else if (sounding && !std::isnan(sampleTime_)) {
        const double nudged = sampleTime_ + (target - sampleTime_) * NUDGE;
        // A step back plays a moment of the sound again, never the silence before its start:
        // that would cut the sound's first samples off from the rest of it.
        double playingFrom = -INFINITY;
        for (const ScheduledSound& sound : schedule) {
            if (sound.start >= sampleTime_) break;
            if (!over(sound) && sound.pitch < audibleBelow)
                playingFrom = std::max(playingFrom, sound.start);
        }
        sampleTime_ =
            nudged < sampleTime_ ? std::max(nudged, std::min(playingFrom, sampleTime_)) : nudged;
    } else {
        double from = target;
        for (const ScheduledSound& sound : schedule) {
            if (sound.start >= from) break;
            if (!over(sound) && sound.pitch < audibleBelow) from = sound.start;
        }
        sampleTime_ = std::max(from, target - resyncLimit_);
    }
    return sampleTime_;
}

void SampleClock::finishBuffer(double last) {
    sampleTime_ = last;
    renderedUntil_ = std::max(renderedUntil_, last);
}
