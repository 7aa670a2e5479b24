// The fatal error report: the number to pass on, the maker's name, the alarm. It writes over
// whatever screen is showing, in its mode, and clears nothing.
#include "driver/fatal_error.h"

#include "driver/game_state.h"
#include "platform/text_screen.h"
#include "screens/design.h"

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
    // The alarm is the alert warble, and like it keeps quiet when the sound is off.
    if (gameState.soundOff == 0) playAlertCue();
}
