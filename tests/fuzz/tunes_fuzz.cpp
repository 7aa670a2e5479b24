// Any tune string plays or is refused with error 5, never a crash or a hang; time is virtual.
#include <cstdint>
#include <string_view>

#include "platform/error.h"
#include "platform/speaker.h"
#include "support/program_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetToProgramLoad();
    try {
        playTune(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const GameError& error) {
        if (error.errorCode != ILLEGAL_FUNCTION_CALL) __builtin_trap();
    }
    return 0;
}
