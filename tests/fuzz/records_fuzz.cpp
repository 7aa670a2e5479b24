// Any bytes in a game file must give the game's answer (a record, or a run-time error with its
// number), never a crash.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>

#include "driver/records.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/marlovinta-fuzz-" + std::to_string(getpid()) + ".DAT";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        std::vector<RecordField> fields = readRecordFile(path);
        for (std::size_t i = 0; i <= fields.size(); ++i) {
            try {
                readRecordSingle(fields, i);
            } catch (const GameError&) {
            }
            try {
                readRecordInteger(fields, i);
            } catch (const GameError&) {
            }
            try {
                readRecordText(fields, i);
            } catch (const GameError&) {
            }
        }
    } catch (const GameError&) {
    }
    std::remove(path.c_str());
    return 0;
}
