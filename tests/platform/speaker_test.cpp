// Tones and tune strings on the virtual clock: frequencies, note times, the play modes and the
// queue that holds a background caller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/speaker.h"
#include "platform/speaker_internal.h"
#include "support/test_support.h"

namespace {

using SpeakerTest = HeadlessTest;
using headless::soundLog;

// A note takes 240 / (T * L) seconds from its start to the next note's, since T counts quarter
// notes a minute and four of them make a whole note. Here 240 / 16320 is about 14.7 ms, of which
// the last eighth is silence.
constexpr double CLICK_NOTE = 240.0 / (255 * 64);  // L64 at T255
constexpr double DEAL_NOTE = 240.0 / (200 * 64);   // L64 at T200
// Seven notes. MB outlasts the tune, so later calls stay in the background until an MF or a reset.
constexpr const char* DEAL_TUNE = "MB O2 L64 T200 CC+ DD+ GG+ B";
// Twelve notes and no O setting, so the pitch depends on whatever octave is in force when it is
// played.
constexpr const char* BROKEN_BANK_TUNE = "MF L64 T255 CC+ DD+ E FF+ GG+ AA+ B";

std::vector<int> loggedFrequencies() {
    std::vector<int> frequencies;
    for (const headless::SoundRecord& sound : soundLog()) frequencies.push_back(sound.frequency);
    return frequencies;
}

}  // namespace

TEST_F(SpeakerTest, SpinClickIsOneShortNoteAndItsSilenceHoldsTheNextSound) {
    playTune("O1 L64 T255 E");
    ASSERT_EQ(soundLog().size(), 1u);
    EXPECT_EQ(soundLog()[0].frequency, 165);
    EXPECT_DOUBLE_EQ(soundLog()[0].start, 0);
    EXPECT_DOUBLE_EQ(soundLog()[0].end, 7.0 / 8.0 * CLICK_NOTE);
    EXPECT_NEAR(CLICK_NOTE, 0.0147, 0.00005);
    EXPECT_DOUBLE_EQ(headless::now(), 0);  // a foreground call returns once its sound started

    tone(850, 1);
    ASSERT_EQ(soundLog().size(), 2u);
    // The tone starts at the end of the whole note, not at 7/8 of it where the sound stops: the
    // silence belongs to the note and is waited out.
    EXPECT_DOUBLE_EQ(soundLog()[1].start, CLICK_NOTE);
    EXPECT_DOUBLE_EQ(soundLog()[1].end, CLICK_NOTE + TICK);
    EXPECT_DOUBLE_EQ(headless::now(), CLICK_NOTE);

    // About 0.27 of a tick: a length below one tick must be kept as it is, neither rounded up nor
    // dropped.
    const float sweepTicks = 150.0f / 550;
    tone(550, sweepTicks);
    EXPECT_NEAR(soundLog()[2].end - soundLog()[2].start, sweepTicks * TICK, 1e-12);
    tone(550, 0);  // nothing to play
    EXPECT_EQ(soundLog().size(), 3u);
}

TEST_F(SpeakerTest, DealTuneSixTimesIsFortyTwoNotesAndTheFullQueueHoldsTheCaller) {
    for (int i = 0; i < 6; ++i) playTune(DEAL_TUNE);
    const std::vector<int> once = {262, 277, 294, 311, 392, 415, 494};
    ASSERT_EQ(soundLog().size(), 42u);
    // The six tunes must join without a gap, so note k starts at k * 18.75 ms straight across the
    // tune boundaries.
    for (std::size_t k = 0; k < 42; ++k) {
        EXPECT_EQ(soundLog()[k].frequency, once[k % 7]) << k;
        EXPECT_NEAR(soundLog()[k].start, k * DEAL_NOTE, 1e-9) << k;
        EXPECT_NEAR(soundLog()[k].end, (k + 7.0 / 8.0) * DEAL_NOTE, 1e-9) << k;
    }
    // 32 notes fit the queue; each of the other ten waits for the oldest to finish.
    EXPECT_NEAR(headless::now(), 10 * DEAL_NOTE, 1e-9);
}

TEST_F(SpeakerTest, ForegroundWaitsForWhatIsQueuedAndBackgroundRunsAhead) {
    // The second tone can only start when the first ends, so the clock stands at 2 ticks, the
    // start of the second and not its end.
    tone(1000, 2);
    tone(2000, 1);
    EXPECT_NEAR(headless::now(), 2 * TICK, 1e-12);

    playTune(DEAL_TUNE);
    EXPECT_NEAR(headless::now(), 2 * TICK, 1e-12);
    EXPECT_NEAR(soundLog()[2].start, 3 * TICK, 1e-12);

    // Queued behind the rest: 3 ticks of tones, then seven notes of the tune.
    tone(850, 1);  // still in background mode: returns at once
    EXPECT_NEAR(headless::now(), 2 * TICK, 1e-12);
    EXPECT_NEAR(soundLog().back().start, 3 * TICK + 7 * DEAL_NOTE, 1e-12);

    // MF alone plays nothing, but makes the next tone hold its caller until all that is queued
    // before it has sounded.
    playTune("MF");
    tone(440, 1);
    EXPECT_NEAR(soundLog().back().start, 4 * TICK + 7 * DEAL_NOTE, 1e-12);
    EXPECT_NEAR(headless::now(), soundLog().back().start, 1e-12);
}

TEST_F(SpeakerTest, BrokenBankTunePlaysInTheOctaveLeftByTheTuneBefore) {
    struct Case {
        const char* before;
        std::vector<int> notes;
    };
    // The same twelve semitones from C to B each time, in octave 1, octave 2 and, after the empty
    // tune, the start octave 4.
    const Case cases[] = {
        {"O1 L64 T255 E", {131, 139, 147, 156, 165, 175, 185, 196, 208, 220, 233, 247}},
        {"MB O2 L30 T255 C", {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494}},
        {"", {1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568, 1661, 1760, 1865, 1976}},
    };
    for (const Case& c : cases) {
        resetToProgramLoad();
        playTune(c.before);
        // The log also holds the notes of the tune before, so only what comes after this index is
        // compared.
        const std::size_t first = soundLog().size();
        playTune(BROKEN_BANK_TUNE);
        std::vector<int> played = loggedFrequencies();
        played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_EQ(played, c.notes) << c.before;
        // Back in the foreground: the call returns as its last note starts.
        EXPECT_NEAR(headless::now(), soundLog().back().start, 1e-12) << c.before;
        // Twelve notes have eleven steps from start to start; L64 T255 of this tune must replace
        // the L30 left by the second case.
        EXPECT_NEAR(soundLog().back().start - soundLog()[first].start, 11 * CLICK_NOTE, 1e-9);
    }
}

TEST_F(SpeakerTest, NoteFrequenciesFollowTheOctaveSixTable) {
    struct Case {
        const char* tune;
        int hz;
    };
    // Lower octaves halve the octave 6 value and round once at the end: O2 C is 4186 / 16 = 261.6,
    // so 262. A sharp may cross the octave, as O6 B+ gives twice O6 C, and E+ is simply F.
    const Case cases[] = {{"O6 C", 4186}, {"O6 F+", 5920}, {"O6 B", 7902}, {"O5 A", 3520},
                          {"O3 A", 880},  {"O2 A", 440},   {"O2 C", 262},  {"O1 E", 165},
                          {"O0 C", 65},   {"O0 C+", 69},   {"O0 B", 123},  {"O6 B+", 8372},
                          {"O2 E+", 349}};
    for (const Case& c : cases) {
        resetToProgramLoad();
        playTune(c.tune);
        ASSERT_EQ(soundLog().size(), 1u) << c.tune;
        EXPECT_EQ(soundLog()[0].frequency, c.hz) << c.tune;
    }
}

TEST_F(SpeakerTest, NoteLastsTwoHundredFortyOverTempoTimesLength) {
    struct Case {
        const char* settings;
        double seconds;
    };
    // The empty settings show the defaults, L4 T120: 240 / 480 = 0.5 s. The last case is the
    // longest note there is, 240 / 32 = 7.5 s.
    const Case cases[] = {{"L64 T255", 0.0147},
                          {"L30 T255", 0.0314},
                          {"L64 T200", 0.01875},
                          {"", 0.5},
                          {"L1 T32", 7.5}};
    for (const Case& c : cases) {
        resetToProgramLoad();
        // The D is there only to mark where the C's full length ends, silence included.
        playTune(std::string(c.settings) + " C D");
        ASSERT_EQ(soundLog().size(), 2u) << c.settings;
        const double note = soundLog()[1].start - soundLog()[0].start;
        EXPECT_NEAR(note, c.seconds, 0.00005) << c.settings;
        EXPECT_NEAR(soundLog()[0].end - soundLog()[0].start, note * 7 / 8, 1e-12) << c.settings;
    }
}

TEST_F(SpeakerTest, BlanksAndLetterCaseChangeNothing) {
    playTune("MBO2L64T200CC+DD+E");
    // Taken by value, because the reset in the loop empties the log.
    const auto expected = soundLog();
    for (const char* tune :
         {" M B O 2 L 6 4 T 2 0 0 C C + D D\t+ E ", "mb o2 l64 t200 cc+ dd+ e"}) {
        resetToProgramLoad();
        playTune(tune);
        ASSERT_EQ(soundLog().size(), expected.size()) << tune;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(soundLog()[k].frequency, expected[k].frequency) << tune;
            EXPECT_DOUBLE_EQ(soundLog()[k].start, expected[k].start) << tune;
        }
    }
}

TEST_F(SpeakerTest, ResetRestoresTheStartState) {
    playTune("MB O1 L8 T60");
    resetSpeakerState();
    playTune("C");
    ASSERT_EQ(soundLog().size(), 1u);
    EXPECT_EQ(soundLog()[0].frequency, 1047);
    EXPECT_DOUBLE_EQ(soundLog()[0].end - soundLog()[0].start, 0.5 * 7 / 8);
    EXPECT_DOUBLE_EQ(headless::now(), 0);
    // The C sounds for 0.4375 s, yet the D waits for the full 0.5 s.
    playTune("D");  // foreground: waits for the C
    EXPECT_DOUBLE_EQ(headless::now(), 0.5);
}

TEST_F(SpeakerTest, OutOfRangeValuesAndMalformedTunesAreIllegalFunctionCalls) {
    for (const char* bad :
         {"O7", "L0", "L65", "T31", "T256", "T 2 5 6", "X",   "M",  "MX", "MN",       "O",
          "L",  "T",  "C-",  "C#",  "P4",   "C4",      "O1O", "N5", "<",  "L99999999"}) {
        // Each string starts from fresh settings, so an earlier one cannot influence whether the
        // next is refused.
        resetToProgramLoad();
        try {
            playTune(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const GameError& error) {
            EXPECT_EQ(error.errorCode, ILLEGAL_FUNCTION_CALL) << bad;
        }
    }
    EXPECT_EQ(errorOf([] { tone(36, 1); }), ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(errorOf([] { tone(32768, 1); }), ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(errorOf([] { tone(440, -1); }), ILLEGAL_FUNCTION_CALL);
    // NaN compares false with any bound, so a test for negative lengths alone would let it
    // through.
    EXPECT_EQ(errorOf([] { tone(440, std::numeric_limits<float>::quiet_NaN()); }),
              ILLEGAL_FUNCTION_CALL);
    EXPECT_EQ(errorOf([] { tone(37, 1); }), 0);
    EXPECT_EQ(errorOf([] { tone(32767, 1); }), 0);

    // A refused setting leaves the one before in force.
    resetToProgramLoad();
    playTune("O1");
    EXPECT_THROW(playTune("O7"), GameError);
    // Octave 1 gives 165 Hz; had the refused O7 reset the octave to its default, E would be 1319
    // Hz.
    playTune("E");
    EXPECT_EQ(soundLog().back().frequency, 165);
}

TEST_F(SpeakerTest, SpeakerPitchIsTheTimerClockOverTheNearestDivisor) {
    // 1193182 / 440 is 2711.8, so the divisor is rounded to 2712 and not cut to 2711.
    EXPECT_NEAR(speakerPitch(440), 1193182.0 / 2712, 1e-9);
    EXPECT_NEAR(speakerPitch(13000), 1193182.0 / 92, 1e-9);
    // The error grows with the pitch as the divisor shrinks: 32767 Hz needs 36.4, gets 36 and
    // sounds about 1.2 % high, hence the 2 % margin.
    for (int hz : {37, 65, 262, 1260, 7902, 32767})
        EXPECT_NEAR(speakerPitch(hz), hz, hz * 0.02) << hz;
}
