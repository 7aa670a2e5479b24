// When a host's audio device closes and opens again.
#include "platform/audio_rest.h"

#include <algorithm>
#include <limits>

// Tracks whether the device is open and the latest moment sound ends, which only moves forward;
// restAt closes it once the clock reaches nextRest.
void AudioRest::opened(double now) {
    open_ = true;
    silentFrom_ = std::max(silentFrom_, now);
}

bool AudioRest::soundScheduled(double end) {
    silentFrom_ = std::max(silentFrom_, end);
    if (open_) return false;
    open_ = true;
    return true;
}

bool AudioRest::restAt(double now) {
    if (now < nextRest()) return false;
    open_ = false;
    return true;
}

double AudioRest::nextRest() const {
    // Infinity keeps restAt false while the device is closed.
    return open_ ? silentFrom_ + CLOSE_AFTER_SECONDS : std::numeric_limits<double>::infinity();
}
