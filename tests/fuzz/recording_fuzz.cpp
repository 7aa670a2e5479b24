// Any bytes as a recording: read back with its fault named by a line, never a crash or a hang;
// whatever reads writes out again to the same recording.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/recording_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Recording recording = parseRecording(text);
        const std::string written = writeRecording(recording);
        if (writeRecording(parseRecording(written)) != written) std::abort();
    } catch (const RecordingError& error) {
        if (error.line < 1) std::abort();
    }
    return 0;
}
