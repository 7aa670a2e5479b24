#include <gtest/gtest.h>

#include <deque>

#include "platform/sample_clock.h"

namespace {

constexpr double PERIOD = 512.0 / 48000;
constexpr double AUDIBLE_BELOW = 24000;

// The callbacks of a device: buffers of PERIOD asked for every `interval` seconds of the game
// clock from `start`, each rendered to its end, sounding on where a sound went past the end of
// the buffer before. Returns the first sample's time of each.
std::vector<double> run(SampleClock& clock, const std::deque<ScheduledSound>& schedule,
                        double start, double interval, int buffers) {
    std::vector<double> firsts;
    bool sounding = false;
    for (int i = 0; i < buffers; ++i) {
        const double first =
            clock.startBuffer(start + i * interval, sounding, schedule, AUDIBLE_BELOW);
        firsts.push_back(first);
        const double last = first + PERIOD;
        clock.finishBuffer(last);
        sounding = false;
        for (const ScheduledSound& sound : schedule)
            sounding |= sound.start < last && sound.end > last;
    }
    return firsts;
}

// Whether the buffers render the whole of a sound: some buffer holds its start.
bool startRendered(const std::vector<double>& firsts, const ScheduledSound& sound) {
    for (double first : firsts)
        if (first <= sound.start && sound.start < first + PERIOD) return true;
    return false;
}

}  // namespace

// A note shown and sounded at once lands in a later buffer, whatever the device's pace, whether
// it was scheduled a moment before a buffer or just after one, or while the device was closed
// and opening again took a while.
TEST(SampleClockTest, EveryNoteKeepsItsStartAndStartsWithinTheDelay) {
    struct Case {
        const char* name;
        double interval;    // between callbacks
        double noteAfter;   // the note's start after the last callback before it
        double openedLate;  // the device opened this long after the note (0: open throughout)
    };
    const Case cases[] = {
        {"real time, just after a buffer", PERIOD, 0.0001, 0},
        {"real time, just before a buffer", PERIOD, PERIOD - 0.0001, 0},
        {"a driver 4 % fast", PERIOD * 0.96, 0.0001, 0},
        {"a driver 10 % slow", PERIOD * 1.1, 0.0001, 0},
        {"the device opened 5 ms late", PERIOD, 0, 0.005},
        {"the device opened 40 ms late", PERIOD, 0, 0.040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleClock clock(PERIOD);
        std::deque<ScheduledSound> schedule;
        double now = 10.0;
        if (c.openedLate == 0) {
            run(clock, schedule, now - 2, c.interval, static_cast<int>(2 / c.interval));
            now += c.noteAfter;
        }
        const ScheduledSound note{now, now + 0.1, 1000};
        schedule.push_back(note);
        if (c.openedLate > 0) clock.restart();
        const double firstCallback =
            c.openedLate > 0 ? now + c.openedLate : now - c.noteAfter + c.interval;
        const std::vector<double> firsts = run(clock, schedule, firstCallback, c.interval, 20);
        EXPECT_TRUE(startRendered(firsts, note));
        // When the note's buffer is asked for, how far into it the note lies: what it is late.
        for (std::size_t i = 0; i < firsts.size(); ++i)
            if (firsts[i] <= note.start && note.start < firsts[i] + PERIOD) {
                const double asked = firstCallback + i * c.interval;
                const double late = asked + (note.start - firsts[i]) - note.start;
                EXPECT_LE(late, std::max(clock.delay(), c.openedLate) + 0.001);
            }
    }
}

// While nothing sounds the clock stays its delay behind the game's, not ahead as a fast driver
// would take it; a sound already rendered is over even where the clock stepped back.
TEST(SampleClockTest, SilenceHoldsTheDelayAndNothingIsRenderedTwice) {
    SampleClock clock(PERIOD);
    std::deque<ScheduledSound> schedule;
    const std::vector<double> firsts = run(clock, schedule, 1.0, PERIOD * 0.9, 100);
    const double lastAsked = 1.0 + 99 * PERIOD * 0.9;
    EXPECT_NEAR(firsts.back(), lastAsked - clock.delay(), 1e-9);

    const ScheduledSound played{lastAsked - 0.030, lastAsked - 0.015, 1000};
    EXPECT_TRUE(clock.over(played));
    schedule.push_back(played);
    // An over sound does not hold the clock back at its start.
    EXPECT_NEAR(clock.startBuffer(lastAsked + 0.001, false, schedule, AUDIBLE_BELOW),
                lastAsked + 0.001 - clock.delay(), 1e-9);
    // Nor does one too high to hear.
    SampleClock fresh(PERIOD);
    std::deque<ScheduledSound> high{{5.0, 5.5, 30000}};
    EXPECT_NEAR(fresh.startBuffer(5.01, false, high, AUDIBLE_BELOW), 5.01 - fresh.delay(), 1e-9);
}

// While a sound plays the clock goes on sample by sample, nudged towards its target; far off,
// after a stall, it jumps.
TEST(SampleClockTest, SoundingBuffersFollowOnAndStallsJump) {
    SampleClock clock(PERIOD);
    std::deque<ScheduledSound> schedule;
    const double first = clock.startBuffer(2.0, false, schedule, AUDIBLE_BELOW);
    clock.finishBuffer(first + PERIOD);
    // Asked for 2 ms late: the next buffer continues, made up by a fifth of the distance.
    const double next = clock.startBuffer(2.0 + PERIOD + 0.002, true, schedule, AUDIBLE_BELOW);
    EXPECT_NEAR(next, first + PERIOD + 0.002 * SampleClock::NUDGE, 1e-9);
    clock.finishBuffer(next + PERIOD);
    const double stalled = clock.startBuffer(3.0, true, schedule, AUDIBLE_BELOW);
    EXPECT_NEAR(stalled, 3.0 - clock.delay(), 1e-9);
}

// A driver that asks for buffers faster than they play takes the clock back a little at each
// buffer while a sound plays, but never back over the sound's start: a note starting in a
// buffer's last samples is not heard once, cut off, and then again.
TEST(SampleClockTest, ANudgeBackStopsAtTheStartOfTheSoundPlaying) {
    constexpr double SAMPLE = 1.0 / 48000;
    SampleClock clock(PERIOD);
    const double first = clock.startBuffer(2.0, false, {}, AUDIBLE_BELOW);
    clock.finishBuffer(first + PERIOD);
    const std::deque<ScheduledSound> schedule{{first + PERIOD - 2 * SAMPLE, 2.5, 1000}};
    const double fast = 2.0 + PERIOD * 0.96;
    EXPECT_NEAR(clock.startBuffer(fast, true, schedule, AUDIBLE_BELOW), schedule[0].start, 1e-12);
    // Well into the sound the step back is the whole nudge.
    clock.finishBuffer(2.2);
    EXPECT_NEAR(clock.startBuffer(2.2 + clock.delay() - 0.001, true, schedule, AUDIBLE_BELOW),
                2.2 - 0.001 * SampleClock::NUDGE, 1e-12);
}
