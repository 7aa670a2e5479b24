// The headless side of a moment: the game replayed on the headless host with the keys typed at
// the window, up to where it waits for the next key, and the comparison of a capture with it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "card_reading.h"
#include "frame_sampling.h"

// Keys as one text: "\r" is Enter, "\e" Escape, "\\" a backslash; any other character is the key
// of that character. Throws std::invalid_argument for another escape or a lone backslash.
std::vector<std::string> parseKeys(const std::string& text);

struct HeadlessMoment {
    bool waiting = false;  // the game waits for a key (false: it ended, with exitCode)
    int exitCode = 0;
    std::vector<ColourFrame> phases;  // the frames the monitor can show now (blink and cursor)
    std::map<std::string, std::string> files;  // the game folder then: name and contents
};

// Plays the game from the start in a scratch copy of `dataFolder` with these keys and returns
// what the screen shows once the keys are used up. With `cards` the five windows are first
// redrawn with those cards (the real window dealt its own). With `stoppedTimeOfDay` of 0 or
// more the clock is stopped at that reading, so that the cards dealt are those of a real game
// whose clock was stopped there too.
HeadlessMoment playToMoment(const std::string& dataFolder, const std::vector<std::string>& keys,
                            const std::array<ReadCard, 5>* cards = nullptr,
                            double stoppedTimeOfDay = -1);

// The screen model now, in every phase of blinking and of the cursor.
std::vector<ColourFrame> currentPhases();

struct Mismatch {
    int x;
    int y;
    uint32_t captured;  // 0xRRGGBB
    int expected;       // EGA colour number
};

struct Comparison {
    std::size_t phase = 0;          // the phase nearest to the capture
    std::size_t mismatchCount = 0;  // pixels that differ from that phase
    std::vector<Mismatch> first;    // the first of them, in reading order
};

// Compares the capture with each phase and keeps the nearest; lists up to `listed` mismatches.
// At least one phase is needed, here and in sameApartFromBlinking (std::invalid_argument).
Comparison compareWithPhases(const RgbFrame& captured, const std::vector<ColourFrame>& phases,
                             std::size_t listed);

// Whether two captures show the same picture, where pixels that differ between the phases (the
// blinking ones) may differ.
bool sameApartFromBlinking(const RgbFrame& a, const RgbFrame& b,
                           const std::vector<ColourFrame>& phases);

// A capture as colour numbers, for reading it back; colours outside the palette become white.
ColourFrame coloursOf(const RgbFrame& captured);
