// Title, game information and closing screens: to be written.
#include "screens/design.h"

#include "platform/error.h"

void showTitleScreen() {}
void showShareMessage() {}
void showGameInfo() {}
void showClosingScreen() { throw ProgramEnd{}; }
void drawMonitorPicture(const std::string (&)[5]) {}
