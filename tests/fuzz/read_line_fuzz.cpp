// Any keys typed into an entry give an entry of at most READ_LINE_LIMIT characters, leave the
// cursor on the grid and never crash. The bytes are keys; a 0 byte starts an extended key.
#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"
#include "support/program_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    resetToProgramLoad();
    bool graphics = size > 0 && (data[0] & 1);
    if (graphics) {
        setScreenMode(ScreenMode::GRAPHICS_EGA);
        setTextGrid(80, 43);
    }
    std::vector<std::string> keys;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            keys.push_back(std::string(1, '\0') + static_cast<char>(data[i + 1]));
            ++i;
        } else if (data[i] != '\r') {
            keys.emplace_back(1, static_cast<char>(data[i]));
        }
    }
    keys.emplace_back("\r");
    headless::typeWhenIdle(keys);
    int row = size > 1 ? 1 + data[1] % screen().rows : 1;
    locate(row, 1 + (size > 2 ? data[2] % 80 : 0));
    std::string entry = readLine("");
    if (entry.size() > READ_LINE_LIMIT) __builtin_trap();
    const ScreenModel& s = screen();
    if (s.cursorRow < 1 || s.cursorRow > s.rows || s.cursorColumn < 1 || s.cursorColumn > 81)
        __builtin_trap();
    return 0;
}
