// The speaker: tones and tune strings become sounds on one schedule, each starting when the one
// before has finished, handed to the host to play. Foreground calls wait for their turn;
// background calls run ahead until the queue is full.
#include "platform/speaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <deque>

#include "platform/clock.h"
#include "platform/command_text.h"
#include "platform/draw_digest.h"
#include "platform/error.h"
#include "platform/host.h"
#include "platform/speaker_internal.h"

namespace {

constexpr int LOWEST_FREQUENCY = 37;
constexpr int HIGHEST_FREQUENCY = 32767;
constexpr float LONGEST_TONE_TICKS = 65535;
constexpr std::size_t QUEUE_CAPACITY = 32;

// The twelve notes of octave 6, C to B; the lower octaves halve them.
constexpr std::array<int, 12> OCTAVE_SIX_HZ = {4186, 4435, 4699, 4978, 5274, 5588,
                                               5920, 6272, 6645, 7040, 7459, 7902};
// Semitones above C of the note letters A to G.
constexpr std::array<int, 7> LETTER_SEMITONE = {9, 11, 0, 2, 4, 5, 7};
// A note sounds for the first 7/8 of its time and is silent for the rest.
constexpr double SOUNDING_PART = 7.0 / 8.0;

struct TuneState {
    int octave = 4;
    int length = 4;   // 1/length of a whole note
    int tempo = 120;  // quarter notes per minute
    bool background = false;
};

struct Schedule {
    double end = 0;                  // when the last queued sound, with its silence, is over
    std::deque<double> pendingEnds;  // ends of the sounds not yet finished, in order
};

TuneState tune;
Schedule schedule;

void forgetFinished(double now) {
    while (!schedule.pendingEnds.empty() && schedule.pendingEnds.front() <= now)
        schedule.pendingEnds.pop_front();
}

// Queues one sound that sounds for `soundingSeconds` and keeps the speaker to itself for
// `totalSeconds`.
void queueSound(int frequency, double soundingSeconds, double totalSeconds) {
    forgetFinished(hostNow());
    if (tune.background) {
        while (schedule.pendingEnds.size() >= QUEUE_CAPACITY) {
            hostWaitUntil(schedule.pendingEnds.front());
            forgetFinished(hostNow());
        }
    }
    const double start = std::max(hostNow(), schedule.end);
    foldOperation("sound", {{"frequency", frequency},
                            {"soundingNs", std::llround(soundingSeconds * 1e9)},
                            {"totalNs", std::llround(totalSeconds * 1e9)}});
    hostScheduleSound(start, start + soundingSeconds, frequency);
    schedule.end = start + totalSeconds;
    schedule.pendingEnds.push_back(schedule.end);
    if (!tune.background) hostWaitUntil(start);
}

int noteFrequency(int octave, int semitone) {
    if (semitone == 12) {  // B sharp is the C above
        semitone = 0;
        ++octave;
    }
    const double hz = std::ldexp(static_cast<double>(OCTAVE_SIX_HZ[semitone]), octave - 6);
    return static_cast<int>(std::lround(hz));
}

void playNote(int semitone) {
    const double seconds = 240.0 / (static_cast<double>(tune.tempo) * tune.length);
    queueSound(noteFrequency(tune.octave, semitone), seconds * SOUNDING_PART, seconds);
}

// A number of a tune command within its range.
int setting(CommandText& text, int lowest, int highest) {
    const int value = text.number(highest);
    if (value < lowest) raiseError(ILLEGAL_FUNCTION_CALL);
    return value;
}

}  // namespace

void tone(int frequency, float durationTicks) {
    if (frequency < LOWEST_FREQUENCY || frequency > HIGHEST_FREQUENCY)
        raiseError(ILLEGAL_FUNCTION_CALL);
    if (!(durationTicks >= 0 && durationTicks <= LONGEST_TONE_TICKS))
        raiseError(ILLEGAL_FUNCTION_CALL);
    if (durationTicks == 0) return;
    const double seconds = durationTicks / TICKS_PER_SECOND;
    queueSound(frequency, seconds, seconds);
}

void playTune(std::string_view tuneText) {
    CommandText text{tuneText};
    while (!text.atEnd()) {
        const char command = text.take();
        switch (command) {
            case 'M': {
                const char mode = text.take();
                if (mode != 'F' && mode != 'B') raiseError(ILLEGAL_FUNCTION_CALL);
                tune.background = mode == 'B';
                break;
            }
            case 'O':
                tune.octave = setting(text, 0, 6);
                break;
            case 'L':
                tune.length = setting(text, 1, 64);
                break;
            case 'T':
                tune.tempo = setting(text, 32, 255);
                break;
            default: {
                if (command < 'A' || command > 'G') raiseError(ILLEGAL_FUNCTION_CALL);
                int semitone = LETTER_SEMITONE[command - 'A'];
                if (text.peek() == '+') {
                    text.take();
                    ++semitone;
                }
                playNote(semitone);
            }
        }
    }
}

void resetSpeakerState() {
    tune = TuneState{};
    schedule = Schedule{};
}

double speakerPitch(int frequency) {
    if (frequency <= 0) return 0;
    return TIMER_INPUT_HZ / std::round(TIMER_INPUT_HZ / frequency);
}
