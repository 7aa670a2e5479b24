// The shared sound cues: to be written.
#include "screens/design.h"

void playAlertCue() {}
void playDealJingle() {}
