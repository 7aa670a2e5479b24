#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio_rest.h"

namespace {

// The host's part in a run on a fake clock: every `step` seconds it asks whether the device
// rests; a sound is scheduled at the moment it starts. Returns the openings and closings, as
// "open T" and "close T" in milliseconds.
struct Sound {
    double start;
    double end;
};

std::vector<std::string> run(const std::vector<Sound>& sounds, double until, double step) {
    std::vector<std::string> events;
    const auto note = [&](const char* what, double at) {
        events.push_back(std::string(what) + " " + std::to_string(std::lround(at * 1000)));
    };
    AudioRest rest;
    rest.opened(0);
    note("open", 0);
    std::size_t next = 0;
    for (long tick = 0; tick * step <= until; ++tick) {
        const double now = tick * step;
        while (next < sounds.size() && sounds[next].start <= now) {
            if (rest.soundScheduled(sounds[next].end)) note("open", now);
            ++next;
        }
        if (rest.restAt(now)) note("close", now);
    }
    return events;
}

}  // namespace

// The device closes a second after the last sound ends, at once and only once, and the next
// sound, however long after, opens it again.
TEST(AudioRestTest, ClosesASecondAfterTheLastSoundAndOpensForTheNext) {
    struct Case {
        const char* name;
        std::vector<Sound> sounds;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"silent from the start", {}, {"open 0", "close 1000"}},
        {"one sound", {{0.5, 0.6}}, {"open 0", "close 1600"}},
        {"a sound after the close",
         {{0.5, 0.6}, {3.0, 3.2}},
         {"open 0", "close 1600", "open 3000", "close 4200"}},
        {"sounds closer than a second keep it open",
         {{0.5, 0.6}, {1.5, 1.6}, {2.5, 2.6}},
         {"open 0", "close 3600"}},
        {"each of three silences closes it",
         {{2.0, 2.1}, {4.0, 4.1}, {6.0, 6.1}},
         {"open 0", "close 1000", "open 2000", "close 3100", "open 4000", "close 5100", "open 6000",
          "close 7100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.sounds, 9.0, 0.001), c.events);
    }
}

// The wake-up time is the closing time itself: a host that sleeps until it closes the device
// then, not a moment later, and while the device is closed nothing wakes it for the audio.
TEST(AudioRestTest, TheNextRestIsWhenItCloses) {
    AudioRest rest;
    EXPECT_TRUE(std::isinf(rest.nextRest()));
    rest.opened(5.0);
    EXPECT_TRUE(rest.open());
    EXPECT_EQ(rest.nextRest(), 6.0);
    // A sound scheduled ahead, and one that ends before it, which does not shorten the wait.
    EXPECT_FALSE(rest.soundScheduled(7.25));
    EXPECT_FALSE(rest.soundScheduled(7.0));
    EXPECT_EQ(rest.nextRest(), 8.25);
    EXPECT_FALSE(rest.restAt(std::nextafter(8.25, 0.0)));
    EXPECT_TRUE(rest.restAt(rest.nextRest()));
    EXPECT_FALSE(rest.open());
    EXPECT_TRUE(std::isinf(rest.nextRest()));
    EXPECT_FALSE(rest.restAt(100.0));
    // The next sound opens it, and it rests a second after that sound.
    EXPECT_TRUE(rest.soundScheduled(20.5));
    EXPECT_TRUE(rest.open());
    EXPECT_EQ(rest.nextRest(), 21.5);
}
