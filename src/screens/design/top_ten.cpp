// The top ten table: to be written.
#include "screens/design.h"

void updateTopTen(std::string& topTenMode) { topTenMode.clear(); }
