// The sounds shared by many screens: the alert warble before a question or after a wrong entry,
// the beep of a screen that waits, and the jingle that goes with the deal. All keep quiet when
// the sound is switched off.
#include "driver/game_state.h"
#include "platform/speaker.h"
#include "screens/design.h"

namespace {
constexpr int ALERT_LOW_HZ = 1260;
constexpr int ALERT_HIGH_HZ = 1530;
constexpr int ALERT_TONES = 7;  // low, high, ... low
constexpr float ALERT_TONE_TICKS = 1;
constexpr int BEEP_HZ = 850;
constexpr float BEEP_TICKS = 1;
constexpr const char* DEAL_TUNE = "MB O2 L64 T200 CC+ DD+ GG+ B";
constexpr int DEAL_TUNE_REPEATS = 6;
}  // namespace

void playAlertCue() {
    if (gameState.soundOff != 0) return;
    for (int i = 0; i < ALERT_TONES; ++i)
        tone(i % 2 == 0 ? ALERT_LOW_HZ : ALERT_HIGH_HZ, ALERT_TONE_TICKS);
}

void playBeep() {
    if (gameState.soundOff != 0) return;
    tone(BEEP_HZ, BEEP_TICKS);
}

void playDealJingle() {
    if (gameState.soundOff != 0) return;
    for (int i = 0; i < DEAL_TUNE_REPEATS; ++i) playTune(DEAL_TUNE);
}
