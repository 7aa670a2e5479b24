// Options menu: to be written.
#include "driver/options_menu.h"

void runOptionsMenu() {}
