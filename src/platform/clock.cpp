// The time of day in clock ticks, and the 24-bit generator.
#include "platform/clock.h"

#include <cmath>
#include <cstring>

#include "platform/clock_internal.h"
#include "platform/host.h"
#include "platform/recording.h"

namespace {
constexpr uint32_t STATE_MASK = 0xFFFFFF;
// A full-period linear congruential step modulo 2^24: the increment is odd and the multiplier
// is one more than a multiple of 4.
constexpr uint32_t MULTIPLIER = 214013;
constexpr uint32_t INCREMENT = 2531011;
constexpr uint32_t START_STATE = 0x350D5;

uint32_t state = START_STATE;
uint64_t readings = 0;

int32_t hundredthsAtLastTick() {
    // The reading holds from one tick to the next: take the time of day at the last tick.
    double now = hostNow();
    double lastTick = std::floor(now * TICKS_PER_SECOND) / TICKS_PER_SECOND;
    double atTick = hostTimeOfDay() - (now - lastTick);
    atTick = std::fmod(atTick, 86400.0);
    if (atTick < 0) atTick += 86400.0;
    return static_cast<int32_t>(std::floor(atTick * 100.0 + 1e-6));
}
}  // namespace

float timerSeconds() {
    // The readings are what makes the random draws of a game; a recording keeps each one.
    int32_t hundredths = 0;
    ++readings;
    if (replayActive()) {
        hundredths = replayTimeReading();
    } else {
        hundredths = hundredthsAtLastTick();
        if (recordingActive()) recordTimeReading(hundredths);
    }
    return static_cast<float>(hundredths / 100.0);
}

uint64_t clockReadings() {
    return readings;
}

double stoppedTimeOfDay(double stoppedAt, double now) {
    double lastTick = std::floor(now * TICKS_PER_SECOND) / TICKS_PER_SECOND;
    return stoppedAt + (now - lastTick);
}

void randomize(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint32_t third = (bits >> 32) & 0xFFFF;
    uint32_t fourth = (bits >> 48) & 0xFFFF;
    state = ((fourth ^ third) << 8) | (state & 0xFF);
}

float rnd() {
    state = (state * MULTIPLIER + INCREMENT) & STATE_MASK;
    return static_cast<float>(state) / 16777216.0f;
}

uint32_t generatorState() {
    return state;
}

void setGeneratorState(uint32_t newState) {
    state = newState & STATE_MASK;
}

void resetGenerator() {
    setGeneratorState(START_STATE);
}
