// The fatal error report: the number to pass on, the maker's name, the alarm.
#include "driver/fatal_error.h"

#include "driver/game_state.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"

namespace {
constexpr int ALARM_LOW = 1260;
constexpr int ALARM_HIGH = 1530;
}  // namespace

void reportFatalError(int16_t errorCode) {
    locate(1, 1);
    setColor(14, 0);
    printText(" SAVE THIS NUMBER -", Ending::none);
    printText(errorCode, Ending::none);
    locate(2, 1);
    setColor(14, 0);
    printText(" NOTIFY VELDRIMA       ", Ending::newline);
    locate(2, 18);
    setColor(4, 0);
    printText("<---- ", Ending::newline);
    if (gameState.soundOff == 0) {
        for (int i = 0; i < 7; ++i) tone(i % 2 == 0 ? ALARM_LOW : ALARM_HIGH, 1);
    }
}
