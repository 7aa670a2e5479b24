// CK-HANDS: to be written.
#include "hands/ck_hands.h"

void evaluateHand(std::string&, std::string&, std::string&, std::string&, std::string&) {}
