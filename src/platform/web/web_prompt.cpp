// What the game asks the player, as the page reads it to offer the keys that answer: the text
// of the screen while the game waits for a key. In text mode that is the cells; in graphics mode
// the machine's message line, read back from its pixels (the game writes its prompts there).
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "platform/font.h"
#include "platform/keyboard_internal.h"
#include "platform/screen_model.h"
#include "web_parts.h"

namespace {

// The machine's message line in the 80 x 43 graphics grid.
constexpr int MESSAGE_ROW = 27;

uint64_t noticedRevision = UINT64_MAX;
uint64_t noticedKeys = UINT64_MAX;
std::string promptText;

char printable(uint8_t code) {
    return code >= 32 && code < 127 ? static_cast<char>(code) : ' ';
}

// The character whose glyph a graphics cell shows, or ' ' for a blank or unknown one.
char graphicsCell(const ScreenModel& model, int row, int column) {
    const int height = model.rows == 43 ? 8 : 14;
    uint8_t lit[14] = {};
    bool any = false;
    for (int y = 0; y < height; ++y) {
        const int top = (row - 1) * height + y;
        if (top >= SCREEN_HEIGHT) return ' ';
        for (int x = 0; x < 8; ++x) {
            if (model.pixels[top * SCREEN_WIDTH + (column - 1) * 8 + x] == 0) continue;
            lit[y] |= static_cast<uint8_t>(0x80 >> x);
            any = true;
        }
    }
    if (!any) return ' ';
    for (int code = 33; code < 127; ++code) {
        const uint8_t* glyph = height == 8 ? glyph8x8(static_cast<uint8_t>(code))
                                           : glyph8x14(static_cast<uint8_t>(code));
        bool same = true;
        for (int y = 0; y < height && same; ++y) same = glyph[y] == lit[y];
        if (same) return static_cast<char>(code);
    }
    return ' ';
}

EM_JS(void, webScreenWaits, (), {
    if (Module.onScreenWaits) Module.onScreenWaits();
});

}  // namespace

void promptNoticeIfChanged() {
    // A key the game took counts too: the page shows its keys as waiting for the game until
    // the game waits again.
    if (screen().revision == noticedRevision && keysTaken() == noticedKeys) return;
    noticedRevision = screen().revision;
    noticedKeys = keysTaken();
    webScreenWaits();
}

// "T" and the 25 rows of a text screen, or "G" and the message line of the machine, each row
// after a line feed; characters outside printable ASCII read as blanks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* webPromptText() {
    const ScreenModel& model = screen();
    promptText.clear();
    if (model.mode == ScreenMode::TEXT_80x25) {
        promptText += 'T';
        for (int row = 0; row < TEXT_ROWS; ++row) {
            promptText += '\n';
            for (int column = 0; column < TEXT_COLUMNS; ++column)
                promptText += printable(model.cells[row * TEXT_COLUMNS + column].code);
        }
    } else {
        promptText += "G\n";
        for (int column = 1; column <= TEXT_COLUMNS; ++column)
            promptText += graphicsCell(model, MESSAGE_ROW, column);
    }
    return promptText.c_str();
}
