// Any stroke string draws inside the screen or is refused with error 5, never a crash.
#include <cstdint>
#include <string_view>

#include "platform/canvas.h"
#include "platform/error.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        resetToProgramLoad();
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        return true;
    }();
    (void)ready;
    try {
        drawStrokes(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const GameError& error) {
        if (error.errorCode != ILLEGAL_FUNCTION_CALL) __builtin_trap();
    }
    return 0;
}
