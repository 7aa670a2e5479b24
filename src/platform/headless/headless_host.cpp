// The headless host: virtual clock, scripted keys, a sound log and screen read-back.
#include "platform/headless/headless_host.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/canvas_internal.h"
#include "platform/clock_internal.h"
#include "platform/font.h"
#include "platform/host.h"
#include "platform/keyboard_internal.h"
#include "platform/pace_internal.h"
#include "platform/recording.h"
#include "platform/screen_model.h"
#include "platform/speaker_internal.h"

namespace {

struct TimedKeys {
    double when;
    std::string keys;
};

// How far one empty poll moves the virtual clock: one display frame.
constexpr double IDLE_STEP_SECONDS = 1.0 / 60.0;
constexpr int DEFAULT_IDLE_POLL_LIMIT = 20000;

struct HeadlessMachine {
    double now = 0;
    double timeOfDayAtZero = 12 * 3600.0;
    double stoppedAt = -1;  // the timer's reading while the clock is stopped
    std::deque<std::string> idleKeys;
    std::deque<TimedKeys> timedKeys;  // in order of time
    std::vector<headless::SoundRecord> sounds;
    int idlePolls = 0;
    int idlePollLimit = DEFAULT_IDLE_POLL_LIMIT;
    void (*typeMore)() = nullptr;
    void (*waiting)() = nullptr;
    void (*clockRead)(int reading) = nullptr;
    int clockReadings = 0;
};

HeadlessMachine machine;

void deliverDueKeys() {
    while (!machine.timedKeys.empty() && machine.timedKeys.front().when <= machine.now) {
        for (char c : machine.timedKeys.front().keys) typeAheadPush(std::string(1, c));
        machine.timedKeys.pop_front();
    }
}

}  // namespace

void hostStart() {}
void hostStop() {}
void hostHoldFinalScreen() {}
void hostPresent() {}

void hostPumpInput() {
    deliverDueKeys();
}

void hostIdle() {
    deliverDueKeys();
    if (!typeAheadEmpty()) return;
    if (machine.waiting != nullptr) machine.waiting();
    if (replayActive()) {
        // The recording's keys arrive at their looks; a wait it has no key for ends the replay.
        if (!replayKeysLeft()) throw ReplayEnded("the recording has no more keys");
        machine.now += IDLE_STEP_SECONDS;
        return;
    }
    if (machine.idleKeys.empty() && machine.timedKeys.empty() && machine.typeMore != nullptr) {
        machine.typeMore();
        // It may have typed straight into the type-ahead buffer, as a player at the keys does:
        // the key came during this idle wait, which took its frame.
        if (!typeAheadEmpty()) {
            machine.now += IDLE_STEP_SECONDS;
            machine.idlePolls = 0;
            return;
        }
    }
    if (!machine.idleKeys.empty()) {
        typeAheadPush(machine.idleKeys.front());
        machine.idleKeys.pop_front();
        machine.idlePolls = 0;
        return;
    }
    machine.now += IDLE_STEP_SECONDS;
    deliverDueKeys();
    if (!machine.timedKeys.empty()) return;
    if (++machine.idlePolls > machine.idlePollLimit) {
        machine.idlePolls = 0;
        throw headless::ScriptExhausted(
            "the game is waiting for a key and the key script has none left");
    }
}

double hostNow() {
    return machine.now;
}

void hostWaitUntil(double when) {
    while (!machine.timedKeys.empty() && machine.timedKeys.front().when <= when) {
        machine.now = std::max(machine.now, machine.timedKeys.front().when);
        deliverDueKeys();
    }
    machine.now = std::max(machine.now, when);
}

double hostTimeOfDay() {
    ++machine.clockReadings;
    if (machine.clockRead != nullptr) machine.clockRead(machine.clockReadings);
    if (machine.stoppedAt >= 0) return stoppedTimeOfDay(machine.stoppedAt, machine.now);
    return std::fmod(machine.timeOfDayAtZero + machine.now, 86400.0);
}

void hostScheduleSound(double start, double end, int frequency) {
    machine.sounds.push_back({start, end, frequency});
}

namespace headless {

void resetMachine() {
    machine = HeadlessMachine{};
    stopReplay();
    startRecording(nullptr);
    resetScreenModel();
    resetKeyboard();
    resetGenerator();
    resetCanvasState();
    resetSpeakerState();
    resetPace();
}

void typeWhenIdle(std::string_view keys) {
    for (char c : keys) machine.idleKeys.emplace_back(1, c);
}

void typeWhenIdle(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) machine.idleKeys.push_back(key);
}

void typeAt(double when, std::string_view keys) {
    auto it = machine.timedKeys.begin();
    while (it != machine.timedKeys.end() && it->when <= when) ++it;
    machine.timedKeys.insert(it, TimedKeys{when, std::string(keys)});
}

std::string extendedKey(uint8_t scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

std::size_t scriptedKeysLeft() {
    std::size_t count = machine.idleKeys.size();
    for (const TimedKeys& timed : machine.timedKeys) count += timed.keys.size();
    return count;
}

void setIdlePollLimit(int polls) {
    machine.idlePollLimit = polls;
}

void whenScriptEmpty(void (*typeMore)()) {
    machine.typeMore = typeMore;
}

void whenWaiting(void (*waiting)()) {
    machine.waiting = waiting;
}

void whenClockRead(void (*read)(int reading)) {
    machine.clockRead = read;
}

void setTimeOfDay(double secondsSinceMidnight) {
    machine.timeOfDayAtZero = secondsSinceMidnight - machine.now;
    machine.stoppedAt = -1;
}

void stopTimeOfDay(double secondsSinceMidnight) {
    machine.stoppedAt = secondsSinceMidnight;
}

double now() {
    return machine.now;
}

const std::vector<SoundRecord>& soundLog() {
    return machine.sounds;
}
void clearSoundLog() {
    machine.sounds.clear();
}

namespace {

struct GraphicsCell {
    char code;
    int colour;
};

// Reads a graphics-grid cell back: the colour of its lit pixels and the glyph they form.
GraphicsCell readGraphicsCell(int row, int column) {
    ScreenModel& s = screen();
    int height = s.rows == 43 ? 8 : 14;
    uint8_t rows[14] = {};
    int colour = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t p = s.pixel((column - 1) * 8 + x, (row - 1) * height + y);
            if (p == 0) continue;
            colour = p;
            rows[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    if (colour == 0) return {' ', 0};
    // Printable characters first, so that look-alikes read as the character a text would hold.
    for (int pass = 0; pass < 2; ++pass) {
        for (int code = 0; code < 256; ++code) {
            bool ascii = code >= 32 && code < 127;
            if ((pass == 0) != ascii) continue;
            const uint8_t* glyph = height == 8 ? glyph8x8(static_cast<uint8_t>(code))
                                               : glyph8x14(static_cast<uint8_t>(code));
            bool same = true;
            for (int y = 0; y < height && same; ++y) same = glyph[y] == rows[y];
            if (same) return {static_cast<char>(code), colour};
        }
    }
    return {'?', colour};
}

}  // namespace

char charAt(int row, int column) {
    ScreenModel& s = screen();
    if (s.mode == ScreenMode::GRAPHICS_EGA) return readGraphicsCell(row, column).code;
    return static_cast<char>(s.cell(row, column).code);
}

std::string textAt(int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length && c <= TEXT_COLUMNS; ++c) text += charAt(row, c);
    return text;
}

std::string rowText(int row) {
    return textAt(row, 1, TEXT_COLUMNS);
}

int colourAt(int row, int column) {
    ScreenModel& s = screen();
    if (s.mode == ScreenMode::GRAPHICS_EGA) return readGraphicsCell(row, column).colour;
    uint8_t attribute = s.cell(row, column).attribute;
    return (attribute & 0x0F) | ((attribute & 0x80) ? 16 : 0);
}

int backgroundAt(int row, int column) {
    return (screen().cell(row, column).attribute >> 4) & 7;
}

uint8_t pixelAt(int x, int y) {
    return displayedFrame()[y * SCREEN_WIDTH + x];
}

void savePng(const std::string& path, bool blinkOn) {
    const auto& frame = displayedFrame(blinkOn, false);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i].red = static_cast<png_byte>(EGA_PALETTE[i] >> 16);
        palette[i].green = static_cast<png_byte>(EGA_PALETTE[i] >> 8);
        palette[i].blue = static_cast<png_byte>(EGA_PALETTE[i]);
    }
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, const_cast<png_bytep>(&frame[y * SCREEN_WIDTH]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace headless
