// The sound device's clock against the game's: every note keeps its start, silence holds the
// delay, and nothing is heard twice or cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sample_clock.h"

namespace {

constexpr double RATE = 48000;
constexpr int SAMPLES = 512;
constexpr double PERIOD = SAMPLES / RATE;
constexpr double SAMPLE = 1 / RATE;
constexpr double TAIL = 0.001;
// The interval of SDL's disk driver: it sleeps a whole 10 ms between buffers of 10.67 ms.
constexpr double FAST_DRIVER = 0.01014;

// A sound, and the game time at which the game scheduled it.
struct Scheduled {
    double at;
    ScheduledSound sound;
};

// A stretch of samples of one pitch: where the device's clock put its first sample (the moment
// its buffer was asked for, less the delay, plus its place in the buffer) and how many there are.
struct Note {
    double start;
    long samples;
    double pitch;
};

// The callbacks of a device, one every `interval` seconds of the game clock from `first`
// (`intervals` overrides some of them, after a stall for example), each given the sounds
// scheduled by then, as the host's callback takes them. Returns the notes rendered.
std::vector<Note> play(const std::vector<Scheduled>& sounds, double first, double interval,
                       int buffers, const std::vector<std::pair<int, double>>& intervals = {}) {
    SampleClock clock(PERIOD, SAMPLE, TAIL);
    std::vector<Note> notes;
    double now = first;
    double previous = 0;
    for (int b = 0; b < buffers; ++b) {
        clock.startBuffer(now);
        std::vector<ScheduledSound> due;
        for (const Scheduled& s : sounds)
            if (s.at <= now && s.sound.start < clock.horizon(SAMPLES) && !clock.over(s.sound))
                due.push_back(s.sound);
        for (int i = 0; i < SAMPLES; ++i) {
            const double pitch = clock.nextPitch(due);
            if (pitch > 0 && pitch == previous)
                ++notes.back().samples;
            else if (pitch > 0)
                notes.push_back({now - clock.delay() + i * SAMPLE, 1, pitch});
            previous = pitch;
        }
        double next = interval;
        for (const auto& [buffer, seconds] : intervals)
            if (buffer == b) next = seconds;
        now += next;
    }
    return notes;
}

long samplesOf(double seconds) {
    return std::lround(seconds * RATE);
}

// The game's own chain of tones: each starts as the one before ends, and is scheduled as that
// one starts.
std::vector<Scheduled> chain(double start, const std::vector<std::pair<double, double>>& tones) {
    std::vector<Scheduled> sounds;
    double at = start;
    double from = start;
    for (const auto& [seconds, pitch] : tones) {
        sounds.push_back({at, {from, from + seconds, pitch}});
        at = from;
        from += seconds;
    }
    return sounds;
}

}  // namespace

// Every note lasts exactly its length on the game clock, whatever the device's pace, and starts
// when the device's clock comes to its start: a single note, the long chain of the handle's
// clicks at one pitch, and alternating pitches that follow on without a gap.
TEST(SampleClockTest, NotesLastTheirLengthAndStartOnTime) {
    struct Case {
        const char* name;
        double interval;
    };
    const Case paces[] = {{"real time", PERIOD},
                          {"the disk driver, 5 % fast", FAST_DRIVER},
                          {"a driver 3 % slow", PERIOD * 1.03}};
    const double click = 1.0 / (1193182.0 / 65536.0);
    for (const Case& pace : paces) {
        SCOPED_TRACE(pace.name);
        const std::vector<Note> single =
            play({{10.0, {10.0, 10.1, 1000}}}, 9.0, pace.interval, 200);
        ASSERT_EQ(single.size(), 1u);
        EXPECT_EQ(single[0].samples, samplesOf(0.1));
        EXPECT_NEAR(single[0].start, 10.0, SAMPLE);

        std::vector<std::pair<double, double>> clicks(22, {click, 13000});
        const std::vector<Note> whine = play(chain(10.0, clicks), 9.0, pace.interval, 300);
        ASSERT_EQ(whine.size(), 1u);
        EXPECT_NEAR(whine[0].samples, samplesOf(22 * click), 1);
        EXPECT_NEAR(whine[0].start, 10.0, SAMPLE);

        std::vector<std::pair<double, double>> alert;
        for (int i = 0; i < 7; ++i) alert.push_back({click, i % 2 == 0 ? 1260.0 : 1530.0});
        const std::vector<Note> warble = play(chain(10.0, alert), 9.0, pace.interval, 200);
        ASSERT_EQ(warble.size(), 7u);
        EXPECT_NEAR(warble[0].start, 10.0, SAMPLE);
        // Inside the warble its tones follow on sample by sample, each exactly its length.
        for (std::size_t i = 0; i < warble.size(); ++i)
            EXPECT_NEAR(warble[i].samples, samplesOf(click), 1) << "tone " << i;
    }
}

// In the silences the clock goes back to the device's: after a long note, and in the short gaps
// of a tune, each note starts on the device's clock at its own start (where a device's buffers
// do not meet, within the step from one to the next); after a late buffer, within a few notes.
TEST(SampleClockTest, SilencesFollowTheDevice) {
    for (double interval : {FAST_DRIVER, PERIOD * 1.03}) {
        SCOPED_TRACE(interval);
        const std::vector<Note> two =
            play({{10.0, {10.0, 11.0, 440}}, {11.0, {11.05, 11.15, 880}}}, 9.0, interval, 300);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0].samples, samplesOf(1.0));
        EXPECT_EQ(two[1].samples, samplesOf(0.1));
        EXPECT_NEAR(two[1].start, 11.05, SAMPLE);

        // Notes of 16.4 ms with gaps of 2.3 ms, queued ahead.
        std::vector<Scheduled> tune;
        for (int i = 0; i < 40; ++i) {
            const double start = 10.0 + i * 0.01875;
            tune.push_back({10.0, {start, start + 0.01875 * 7 / 8, 262.0 + 20 * (i % 2)}});
        }
        const std::vector<Note> notes = play(tune, 9.0, interval, 300);
        ASSERT_EQ(notes.size(), tune.size());
        // A buffer 5 ms late in the tune: the gaps make up for it, shrunk but still there.
        const std::vector<Note> late = play(tune, 9.0, interval, 300, {{100, interval + 0.005}});
        ASSERT_EQ(late.size(), tune.size());
        for (std::size_t i = 0; i < late.size(); ++i)
            EXPECT_NEAR(late[i].samples, samplesOf(0.01875 * 7 / 8), 1) << "note " << i;
        EXPECT_NEAR(late.back().start, tune.back().sound.start,
                    std::fabs(interval - PERIOD) + 2 * SAMPLE);
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_NEAR(notes[i].start, tune[i].sound.start,
                        std::fabs(interval - PERIOD) + 2 * SAMPLE)
                << "note " << i;
            EXPECT_NEAR(notes[i].samples, samplesOf(0.01875 * 7 / 8), 1) << "note " << i;
        }
    }
}

// A note scheduled while the device was closed, the device opening late, sounds whole from its
// start;
// one scheduled further back than the resync limit loses what lies beyond it.
TEST(SampleClockTest, LateNotesSoundWholeOnce) {
    for (double late : {0.005, 0.040}) {
        SCOPED_TRACE(late);
        const std::vector<Note> notes = play({{10.0, {10.0, 10.1, 1000}}}, 10.0 + late, PERIOD, 50);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].samples, samplesOf(0.1));
        // On time while the lateness is within the delay, else at the device's first sample.
        EXPECT_NEAR(notes[0].start, std::max(10.0, 10.0 + late - 2 * PERIOD), SAMPLE);
    }
    const double resyncLimit = 4 * PERIOD + 0.02;
    const std::vector<Note> cut = play({{10.0, {10.0, 10.5, 1000}}}, 10.3, PERIOD, 100);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].samples, samplesOf(0.5 - 0.3 + 2 * PERIOD + resyncLimit));
}

// A device that stalls inside a note makes the clock jump: what the stall passed over is left
// out, not played late; and a note that was played is not played again.
TEST(SampleClockTest, AStallInsideANoteJumps) {
    const std::vector<Note> notes = play({{10.0, {10.0, 10.5, 1000}}, {10.0, {10.6, 10.7, 500}}},
                                         9.9, PERIOD, 100, {{30, 0.2}});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_LT(notes[0].samples, samplesOf(0.5) - samplesOf(0.1));
    EXPECT_EQ(notes[1].samples, samplesOf(0.1));
    EXPECT_NEAR(notes[1].start, 10.6, SAMPLE);
}
