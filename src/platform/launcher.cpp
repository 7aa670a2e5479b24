// The launcher's mark on the game it starts, read from the environment.
#include "platform/launcher.h"

#include <cstdlib>
#include <cstring>

bool startedByLauncher() {
    const char* mark = std::getenv("MARLOVINTA_LAUNCHED");
    return mark != nullptr && std::strcmp(mark, "1") == 0;
}
