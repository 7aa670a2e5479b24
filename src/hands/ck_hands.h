// CK-HANDS: which paying poker hand cards 1 to 5 form, as payMultiple.
#pragma once

#include <string>

// The five verdict fields, owned by the caller and passed every round, in this order.
void evaluateHand(std::string& workText, std::string& afterPairs, std::string& afterThree,
                  std::string& afterStraight, std::string& afterFlush);
