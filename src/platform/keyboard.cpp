// The type-ahead buffer, pollKey and readLine.
#include "platform/keyboard.h"

#include <deque>

#include "platform/announcer.h"
#include "platform/host.h"
#include "platform/keyboard_internal.h"
#include "platform/recording.h"
#include "platform/screen_model.h"
#include "platform/text_screen.h"

namespace {
std::deque<std::string> typeAhead;
// Every look at the type-ahead buffer for a key to take, numbered from 1; a recording names
// the look that first saw each key.
uint64_t looks = 0;
uint64_t taken = 0;

bool printable(const std::string& key) {
    return key.size() == 1 && static_cast<uint8_t>(key[0]) >= 32;
}

// Whether a key is waiting. A replay hands over the keys that this look saw in the recording.
bool lookForKey() {
    if (replayActive()) {
        for (const RecordedKey& recorded : replayKeysForLook(looks + 1))
            typeAheadPush(recorded.key);
    }
    ++looks;
    return !typeAhead.empty();
}
}  // namespace

void typeAheadPush(std::string_view key) {
    if (key.empty()) return;
    if (recordingActive()) recordKeyArrival(looks + 1, key);
    typeAhead.emplace_back(key);
}

bool typeAheadEmpty() {
    return typeAhead.empty();
}

void clearTypeAhead() {
    typeAhead.clear();
}

void resetKeyboard() {
    typeAhead.clear();
    looks = 0;
    taken = 0;
}

uint64_t keyboardLooks() {
    return looks;
}

uint64_t keysTaken() {
    return taken;
}

std::string pollKey() {
    hostPumpInput();
    if (!lookForKey()) {
        // The game waits for a key: the moment to tell a player who cannot see what is new.
        announceAtWait();
        hostIdle();
        if (!lookForKey()) return {};
    }
    std::string key = std::move(typeAhead.front());
    typeAhead.pop_front();
    ++taken;
    return key;
}

std::string waitForKey() {
    for (;;) {
        std::string key = pollKey();
        if (!key.empty()) return key;
    }
}

std::string readLine(std::string_view prompt, int lastColumn) {
    printText(prompt, Ending::none);
    std::string entry;
    // Characters are echoed while they fit in the field; a longer entry is kept but not shown,
    // so that nothing is drawn over what stands beyond the field, wraps or scrolls.
    std::size_t echoed = 0;
    for (;;) {
        const std::string key = waitForKey();
        if (key.size() == 1 && key[0] == ENTER_KEY) break;
        if (key.size() == 1 && key[0] == BACKSPACE_KEY) {
            if (entry.empty()) continue;
            if (entry.size() == echoed) {
                ScreenModel& s = screen();
                locate(s.cursorRow, s.cursorColumn - 1);
                printText(" ", Ending::none);
                locate(s.cursorRow, s.cursorColumn - 1);
                --echoed;
            }
            entry.pop_back();
            continue;
        }
        if (!printable(key) || entry.size() >= READ_LINE_LIMIT) continue;
        if (entry.size() == echoed && screen().cursorColumn <= lastColumn) {
            printText(key, Ending::none);
            ++echoed;
        }
        entry += key;
    }
    printText("", Ending::newline);
    return entry;
}

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}
