// The keyboard of the SDL host: typed characters and the PC's special keys into the type-ahead
// buffer, as the BIOS would deliver them; Alt+Enter and F11 belong to the window, F2 and F3 to
// the announcements.
#include <string>

#include "platform/announcer.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keyboard_internal.h"
#include "sdl_parts.h"

namespace {

struct KeyCode {
    SDL_Keycode key;
    char code;
};

// Keys that give one control character.
constexpr KeyCode CONTROL_KEYS[] = {
    // key          code
    {SDLK_RETURN, ENTER_KEY},        {SDLK_KP_ENTER, ENTER_KEY}, {SDLK_ESCAPE, ESCAPE_KEY},
    {SDLK_BACKSPACE, BACKSPACE_KEY}, {SDLK_TAB, TAB_KEY},
};

struct ExtendedKey {
    SDL_Keycode key;
    uint8_t scanCode;
};

// Keys that give code 0 and their scan code.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    // key          scan code
    {SDLK_UP, SCAN_UP},          {SDLK_DOWN, SCAN_DOWN},
    {SDLK_LEFT, SCAN_LEFT},      {SDLK_RIGHT, SCAN_RIGHT},
    {SDLK_HOME, SCAN_HOME},      {SDLK_END, SCAN_END},
    {SDLK_PAGEUP, SCAN_PAGE_UP}, {SDLK_PAGEDOWN, SCAN_PAGE_DOWN},
    {SDLK_INSERT, SCAN_INSERT},  {SDLK_DELETE, SCAN_DELETE},
    {SDLK_F1, SCAN_F1},          {SDLK_F4, SCAN_F4},
    {SDLK_F5, SCAN_F5},          {SDLK_F6, SCAN_F6},
    {SDLK_F7, SCAN_F7},          {SDLK_F8, SCAN_F8},
    {SDLK_F9, SCAN_F9},          {SDLK_F10, SCAN_F10},
    {SDLK_F12, SCAN_F12},
};

// With Num Lock off the keypad is a second set of cursor keys.
constexpr ExtendedKey KEYPAD_KEYS[] = {
    // key          scan code
    {SDLK_KP_8, SCAN_UP},          {SDLK_KP_2, SCAN_DOWN},      {SDLK_KP_4, SCAN_LEFT},
    {SDLK_KP_6, SCAN_RIGHT},       {SDLK_KP_7, SCAN_HOME},      {SDLK_KP_1, SCAN_END},
    {SDLK_KP_9, SCAN_PAGE_UP},     {SDLK_KP_3, SCAN_PAGE_DOWN}, {SDLK_KP_0, SCAN_INSERT},
    {SDLK_KP_PERIOD, SCAN_DELETE},
};

void pushExtended(uint8_t scanCode) {
    std::string key(1, '\0');
    key += static_cast<char>(scanCode);
    typeAheadPush(key);
}

}  // namespace

bool keyPressed(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    bool alt = event.keysym.mod & KMOD_ALT;
    bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (alt && enter)) {
        if (!event.repeat) videoToggleFullscreen();
        return false;
    }
    // The game never uses them: F2 says the whole screen again, F3 the windows and the bank.
    if (key == SDLK_F2 || key == SDLK_F3) {
        if (!event.repeat) key == SDLK_F2 ? announceWholeScreen() : announceWindowsAndBank();
        return false;
    }
    for (const KeyCode& control : CONTROL_KEYS) {
        if (control.key != key) continue;
        typeAheadPush(std::string(1, control.code));
        return true;
    }
    for (const ExtendedKey& extended : EXTENDED_KEYS) {
        if (extended.key != key) continue;
        pushExtended(extended.scanCode);
        return true;
    }
    if (!(event.keysym.mod & KMOD_NUM)) {
        for (const ExtendedKey& extended : KEYPAD_KEYS) {
            if (extended.key != key) continue;
            pushExtended(extended.scanCode);
            return true;
        }
    }
    return false;
}

bool textTyped(const char* utf8) {
    std::string codes = cp437FromUtf8(utf8);
    for (char code : codes) typeAheadPush(std::string(1, code));
    return !codes.empty();
}
