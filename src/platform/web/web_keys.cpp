// The keyboard of the web host: the browser's key names as the BIOS would deliver the keys (a
// character, or code 0 and the scan code), and the page's key handler that hands them over.
#include <emscripten.h>

#include <string>

#include "platform/announcer.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "web_parts.h"

namespace {

struct NamedKey {
    std::string_view name;  // KeyboardEvent.key
    char code;              // 0 for an extended key
    uint8_t scanCode;
};

// With Num Lock off the browser names the keypad's keys as the cursor keys they then are.
constexpr NamedKey NAMED_KEYS[] = {
    // name         code  scan code
    {"Enter", ENTER_KEY, 0},
    {"Escape", ESCAPE_KEY, 0},
    {"Backspace", BACKSPACE_KEY, 0},
    {"Tab", TAB_KEY, 0},
    {"ArrowUp", 0, SCAN_UP},
    {"ArrowDown", 0, SCAN_DOWN},
    {"ArrowLeft", 0, SCAN_LEFT},
    {"ArrowRight", 0, SCAN_RIGHT},
    {"Home", 0, SCAN_HOME},
    {"End", 0, SCAN_END},
    {"PageUp", 0, SCAN_PAGE_UP},
    {"PageDown", 0, SCAN_PAGE_DOWN},
    {"Insert", 0, SCAN_INSERT},
    {"Delete", 0, SCAN_DELETE},
    {"F1", 0, SCAN_F1},
    {"F4", 0, SCAN_F4},
    {"F5", 0, SCAN_F5},
    {"F6", 0, SCAN_F6},
    {"F7", 0, SCAN_F7},
    {"F8", 0, SCAN_F8},
    {"F9", 0, SCAN_F9},
    {"F10", 0, SCAN_F10},
    {"F12", 0, SCAN_F12},
};

// Modifier bits as the page passes them.
constexpr int CONTROL = 1;
constexpr int ALT = 2;
constexpr int META = 4;

// What webKeyDown answers the page.
constexpr int FOR_THE_BROWSER = 0;
constexpr int FOR_THE_GAME = 1;
constexpr int TOGGLE_FULLSCREEN = 2;
constexpr int FOR_BOTH = 3;

// Keys the game gets that the browser keeps too: reload and the developer tools.
constexpr std::string_view BROWSER_KEEPS[] = {"F5", "F12"};

}  // namespace

std::string pcKeyCodes(std::string_view browserKey) {
    for (const NamedKey& named : NAMED_KEYS) {
        if (named.name != browserKey) continue;
        if (named.code != 0) return std::string(1, named.code);
        return std::string(1, '\0') + static_cast<char>(named.scanCode);
    }
    // A character key's name is the character itself; longer names are keys the PC lacks.
    std::string codes = cp437FromUtf8(std::string(browserKey));
    return codes.size() == 1 ? codes : "";
}

// The page's key handler: a key went down. Shortcuts with Ctrl, Alt or the system key stay the
// browser's, apart from Alt+Enter, which toggles fullscreen as F11 does.
extern "C" EMSCRIPTEN_KEEPALIVE int webKeyDown(const char* browserKey, int modifiers) {
    const std::string_view key = browserKey;
    if (key == "F11" || (key == "Enter" && (modifiers & ALT))) return TOGGLE_FULLSCREEN;
    // The game never uses them: F2 says the whole screen again, F3 the windows and the bank.
    // Taken from the browser as the game's keys are, though none reaches the game.
    if ((key == "F2" || key == "F3") && !(modifiers & (CONTROL | ALT | META))) {
        key == "F2" ? announceWholeScreen() : announceWindowsAndBank();
        return FOR_THE_GAME;
    }
    if (modifiers & (CONTROL | ALT | META)) return FOR_THE_BROWSER;
    const std::string codes = pcKeyCodes(key);
    if (codes.empty()) return FOR_THE_BROWSER;
    typeAheadPush(codes);
    for (std::string_view kept : BROWSER_KEEPS)
        if (kept == key) return FOR_BOTH;
    return FOR_THE_GAME;
}
