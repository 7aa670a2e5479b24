// Speaker: to be written.
#include "platform/speaker.h"

void tone(int, float) {}
void playTune(std::string_view) {}
void resetSpeakerState() {}
