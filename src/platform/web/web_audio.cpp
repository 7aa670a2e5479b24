// The speaker of the web host: each sound goes to the page's audio worklet, which plays the
// schedule as the SDL host does, at the pitch the speaker's timer really gives. The game never
// waits for the audio: where the browser gives none, the sounds pass by silently at the same
// times.
#include <emscripten.h>

#include "platform/speaker_internal.h"
#include "web_parts.h"

namespace {

EM_JS(void, webSound, (double start, double end, double pitch, double now),
      { Module.web.sound(start, end, pitch, now); });

}  // namespace

void audioSchedule(double start, double end, int frequency, double now) {
    webSound(start, end, speakerPitch(frequency), now);
}
