// The displayed frame saved as a picture, to look at.
#pragma once

#include <string>

namespace headless {

// The displayed frame as a 640 x 350 PNG in the EGA palette.
void savePng(const std::string& path, bool blinkOn = true);

}  // namespace headless
