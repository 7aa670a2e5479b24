// Holds what the SDL host sounded through SDL's disk audio driver against the headless host's
// sounds of the same game, for tests/e2e/run_window_sound:
//
//   window_sound --stamps STAMPS --samples SAMPLES --expected SOUNDS
//
// STAMPS and SAMPLES are what disk_audio_stamps.so wrote (mono float samples, at the rate the
// device opened with); SOUNDS is what sound_wav --recording
// printed for the game's recording. The samples are cut into sounds where they are exactly zero
// (a sound fades out over a millisecond after its end); the headless sounds of one wait for a
// key that follow on without a gap make one sound of several notes. Each sound is held against
// its headless one in order: its start (after the first sound of its wait, on the device's clock:
// the moment its buffer was written plus its place in it), its length, and the pitch and start of
// each of its notes; every gap of more than 1.5 s must see the device closed about a second after
// the sound before it, and opened again for the next.
// A sound that differs where the machine stalled the program (a buffer written late, the game's
// thread taken off the processor as it scheduled the sound) or where the game scheduled one sound
// alone late (the sounds around it keep their places) is left out, and said so; when more than one
// in ten are, the run cannot tell. Exit 0: everything else sounded as the headless host did. 1:
// something differs. 4: the machine stalled the program too often to tell, a second run may. 2: bad
// arguments or files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int MATCHES = 0;
constexpr int DIFFERS = 1;
constexpr int TROUBLE = 2;
constexpr int STALLED = 4;

constexpr double START_TOLERANCE = 0.002;
constexpr double LENGTH_TOLERANCE = 0.002;
constexpr double PITCH_TOLERANCE = 0.005;
constexpr double FADE_SECONDS = 0.001;
// Zero samples this few in a row inside a sound are the wave passing through zero.
constexpr long LONGEST_ZERO_INSIDE = 2;
// A silence this long closes the device, a second after the sound before it.
constexpr double CLOSING_SILENCE = 1.5;
constexpr double CLOSE_AFTER_LEAST = 0.95;
constexpr double CLOSE_AFTER_MOST = 1.5;
// A buffer written later than its own length, and this much more, after the one before it
// shows the machine stalled the audio thread; the first buffer of an opening, this long after it.
constexpr double LATE_BUFFER = 0.001;
constexpr double LATE_FIRST_BUFFER = 0.015;
// A buffer this late inside a sound makes the host's clock jump over what it missed.
constexpr double JUMPING_STALL = 0.05;
constexpr double TIMER_INPUT_HZ = 1193182.0;
// Sounds the machine stalled are left out while they are at most this part of all (one in ten).
constexpr std::size_t MOST_EXCUSED_PART = 10;

struct Buffer {
    long long time;  // monotonic nanoseconds
    long samples;
    long gameSwitches;
    long offset;  // of its first sample among all
    int opening;  // which opening of the device it belongs to
};

struct DeviceEvent {
    long long time;
    bool open;
};

struct Note {
    double start;
    double end;
    double pitch;
};

// A stretch of sound without a gap: as the headless host scheduled it, or as the device sounded
// it (`first` and `last` samples, its start on the device's clock in seconds).
struct Sound {
    int wait = 0;
    std::vector<Note> notes;
    long first = 0;
    long last = 0;
    int opening = 0;
    double start = 0;
    double end = 0;
};

struct Recorded {
    double rate = 0;
    std::vector<Buffer> buffers;
    std::vector<DeviceEvent> events;
    std::vector<float> samples;
};

std::string text(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

Recorded readRecorded(const std::string& stampsPath, const std::string& samplesPath) {
    Recorded r;
    std::ifstream stamps(stampsPath);
    if (!stamps) throw std::runtime_error("cannot read " + stampsPath);
    int opening = 0;
    long offset = 0;
    for (std::string line; std::getline(stamps, line);) {
        Buffer b{};
        long first = 0, last = 0;
        long long time = 0;
        int rate = 0;
        if (std::sscanf(line.c_str(), "buffer %lld %ld %ld %ld %ld", &b.time, &b.samples, &first,
                        &last, &b.gameSwitches) == 5) {
            b.offset = offset;
            b.opening = opening;
            offset += b.samples;
            r.buffers.push_back(b);
        } else if (std::sscanf(line.c_str(), "open %lld %d", &time, &rate) == 2) {
            if (rate <= 0) continue;
            if (r.rate != 0 && r.rate != rate)
                throw std::runtime_error(stampsPath + ": the device opened at two rates");
            r.rate = rate;
            ++opening;
            r.events.push_back({time, true});
        } else if (std::sscanf(line.c_str(), "close %lld", &time) == 1) {
            r.events.push_back({time, false});
        } else {
            throw std::runtime_error(stampsPath + ": unreadable line: " + line);
        }
    }
    std::ifstream in(samplesPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + samplesPath);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<std::size_t>(offset) * sizeof(float))
        throw std::runtime_error(samplesPath + " holds " + std::to_string(bytes.size()) +
                                 " bytes, the stamps " + std::to_string(offset) + " samples");
    if (r.rate == 0) throw std::runtime_error(stampsPath + ": the audio device never opened");
    r.samples.resize(static_cast<std::size_t>(offset));
    std::memcpy(r.samples.data(), bytes.data(), bytes.size());
    return r;
}

double speakerPitch(int frequency) {
    return TIMER_INPUT_HZ / std::round(TIMER_INPUT_HZ / frequency);
}

// The headless sounds that the output can carry, joined where they follow on without a gap in
// one wait, and where one note goes on at the same pitch.
std::vector<Sound> readExpected(const std::string& path, double rate) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Sound> sounds;
    int wait = 0;
    double start = 0, end = 0;
    int frequency = 0;
    while (in >> wait >> start >> end >> frequency) {
        const double pitch = speakerPitch(frequency);
        if (pitch * 2 >= rate || end <= start) continue;
        if (!sounds.empty() && sounds.back().wait == wait &&
            std::fabs(sounds.back().notes.back().end - start) < 1e-9) {
            Note& last = sounds.back().notes.back();
            if (last.pitch == pitch)
                last.end = end;
            else
                sounds.back().notes.push_back({start, end, pitch});
            continue;
        }
        Sound sound;
        sound.wait = wait;
        sound.notes.push_back({start, end, pitch});
        sounds.push_back(sound);
    }
    if (!in.eof()) throw std::runtime_error(path + ": unreadable line");
    for (Sound& sound : sounds) {
        sound.start = sound.notes.front().start;
        sound.end = sound.notes.back().end;
    }
    return sounds;
}

std::vector<Sound> soundedSounds(const Recorded& r, double rate) {
    std::vector<Sound> sounds;
    bool open = false;
    long zeros = 0;
    for (const Buffer& b : r.buffers) {
        for (long i = 0; i < b.samples; ++i) {
            const long at = b.offset + i;
            if (r.samples[static_cast<std::size_t>(at)] == 0.0f) {
                ++zeros;
                continue;
            }
            if (open && sounds.back().opening == b.opening && zeros <= LONGEST_ZERO_INSIDE) {
                sounds.back().last = at;
            } else {
                Sound sound;
                sound.first = sound.last = at;
                sound.opening = b.opening;
                sound.start = static_cast<double>(b.time) / 1e9 + i / rate;
                sounds.push_back(sound);
                open = true;
            }
            zeros = 0;
        }
    }
    for (Sound& sound : sounds) sound.end = sound.start + (sound.last - sound.first + 1) / rate;
    return sounds;
}

// Where the wave of a sound changes sign, in samples from its first, between samples.
std::vector<double> signChanges(const Recorded& r, const Sound& sound) {
    std::vector<double> changes;
    for (long at = sound.first; at < sound.last; ++at) {
        const double a = r.samples[static_cast<std::size_t>(at)];
        const double b = r.samples[static_cast<std::size_t>(at + 1)];
        if ((a > 0 && b <= 0) || (a < 0 && b >= 0))
            changes.push_back(static_cast<double>(at - sound.first) + a / (a - b));
    }
    return changes;
}

// Where a sound's pitch goes from `from` to `to` Hz, between samples `earliest` and `latest`. The
// wave keeps its phase across the change: the sign changes on either side lie on two lines of phase
// against time, of slopes known from the pitches, and the change is where they meet. Every split of
// the sign changes in reach is tried, and the one whose lines fit best and meet between its two
// sides wins. NaN if none does.
double pitchChange(const std::vector<double>& changes, double from, double to, double earliest,
                   double latest, double rate) {
    std::vector<double> reach;
    for (double c : changes)
        if (c >= earliest && c <= latest) reach.push_back(c);
    const double a = from / rate, b = to / rate;  // cycles a sample
    // The offset of the phase line of slope `slope` through sign changes first..last, each half a
    // cycle after the one before, and the squares of the misfit.
    const auto fit = [&](std::size_t first, std::size_t last, double slope, double& misfit) {
        double sum = 0;
        for (std::size_t j = first; j <= last; ++j) sum += 0.5 * j - slope * reach[j];
        const double offset = sum / static_cast<double>(last - first + 1);
        misfit = 0;
        for (std::size_t j = first; j <= last; ++j) {
            const double d = 0.5 * j - slope * reach[j] - offset;
            misfit += d * d;
        }
        return offset;
    };
    double best = NAN;
    double bestMisfit = INFINITY;
    for (std::size_t split = 0; split + 1 < reach.size(); ++split) {
        double misfitA = 0, misfitB = 0;
        const double offsetA = fit(0, split, a, misfitA);
        const double offsetB = fit(split + 1, reach.size() - 1, b, misfitB);
        const double at = (offsetB - offsetA) / (a - b);
        if (at < reach[split] - 1 || at > reach[split + 1] + 1) continue;
        if (misfitA + misfitB < bestMisfit) {
            bestMisfit = misfitA + misfitB;
            best = at;
        }
    }
    return best;
}

// The pitch of the wave between two sample places, from its sign changes, leaving out a quarter
// of a period of `near` Hz at either end, against a change of pitch placed a little off; NaN if
// too short.
double pitchBetween(const std::vector<double>& changes, double from, double to, double near,
                    double rate) {
    const double margin = std::max(1.0, rate / (4 * near));
    double first = NAN, last = NAN;
    int count = 0;
    for (double c : changes) {
        if (c <= from + margin || c >= to - margin) continue;
        if (count++ == 0) first = c;
        last = c;
    }
    if (count < 2) return NAN;
    return (count - 1) * rate / (2 * (last - first));
}

struct Verdict {
    std::vector<std::string> faults;
    // Differences where the machine stalled the program: told apart from faults, and left out
    // while they are few.
    std::vector<std::string> excused;
    std::size_t excusedSounds = 0;
    bool soundExcused = false;
    // A device that did not rest in a silence is a fault however the machine ran.
    std::vector<std::string> restFaults;
};

// Whether the machine stalled the program between two moments (seconds on the monotonic clock) in
// a way that moves a sound's start (`scheduled` is that start, or NaN for a sound's length and
// pitch): a buffer written late by more than `leastLate`, the first of an opening slow to come,
// or, near the start, the game's thread taken off the processor, which may have scheduled the
// sound late.
std::string stallBetween(const Recorded& r, double from, double to, double scheduled,
                         double leastLate, double rate) {
    constexpr double MARGIN = 0.03;
    std::string why;
    const Buffer* before = nullptr;
    for (const Buffer& b : r.buffers) {
        const double time = static_cast<double>(b.time) / 1e9;
        if (time < from - MARGIN) {
            before = &b;
            continue;
        }
        if (time > to + MARGIN) break;
        if (before != nullptr && before->opening == b.opening) {
            const double gap = time - static_cast<double>(before->time) / 1e9;
            if (gap > before->samples / rate + leastLate)
                why = text("a buffer written %.1f ms after the one before it", gap * 1000);
            else if (b.gameSwitches > before->gameSwitches && std::fabs(time - scheduled) < MARGIN)
                why = "the game's thread taken off the processor";
        } else if (!std::isnan(scheduled)) {
            for (const DeviceEvent& e : r.events) {
                const double after = static_cast<double>(b.time - e.time) / 1e9;
                if (e.open && after > LATE_FIRST_BUFFER && after < 1)
                    why = text("the first buffer written %.1f ms after the device opened",
                               after * 1000);
            }
        }
        before = &b;
    }
    return why;
}

void fault(Verdict& verdict, const Recorded& r, const std::string& what, double from, double to,
           double scheduled, double rate) {
    // Inside a sound only a stall long enough to make the clock jump changes it.
    const double leastLate = std::isnan(scheduled) ? JUMPING_STALL : LATE_BUFFER;
    const std::string stall = stallBetween(r, from, to, scheduled, leastLate, rate);
    if (stall.empty()) {
        verdict.faults.push_back(what);
        return;
    }
    verdict.excused.push_back(what + " (the machine stalled the program here: " + stall + ")");
    verdict.soundExcused = true;
}

std::string describe(const Sound& s) {
    std::string notes;
    for (const Note& n : s.notes) notes += text(" %.0f", n.pitch);
    return text("the sound of wait %.0f (%.1f ms,", s.wait, (s.end - s.start) * 1000) + notes +
           " Hz)";
}

void compareSound(Verdict& verdict, const Recorded& r, const Sound& want, const Sound& got,
                  double rate) {
    const std::string name = describe(want);
    const double length = got.end - got.start - FADE_SECONDS;
    const double wantLength = want.end - want.start;
    if (std::fabs(length - wantLength) > LENGTH_TOLERANCE)
        fault(verdict, r,
              name + text(" sounded %.2f ms instead of %.2f ms", length * 1000, wantLength * 1000),
              got.start, got.end, NAN, rate);
    const std::vector<double> changes = signChanges(r, got);
    double from = 0;
    for (std::size_t n = 0; n < want.notes.size(); ++n) {
        const Note& note = want.notes[n];
        double to = static_cast<double>(got.last - got.first + 1);
        if (n + 1 < want.notes.size()) {
            const Note& next = want.notes[n + 1];
            const double near = (next.start - want.start) * rate;
            // In reach: what may lie off by the tolerance, and a period more, within the two
            // notes.
            const double reach = START_TOLERANCE * rate + rate / std::min(note.pitch, next.pitch);
            to = pitchChange(changes, note.pitch, next.pitch,
                             near - std::min(reach, (note.end - note.start) * rate / 2),
                             near + std::min(reach, (next.end - next.start) * rate / 2), rate);
            if (std::isnan(to)) {
                fault(verdict, r,
                      name + text(": no change from %.1f Hz to %.1f Hz within 2 ms of %.2f ms",
                                  note.pitch, next.pitch, near / rate * 1000),
                      got.start, got.end, NAN, rate);
                return;
            }
            if (std::fabs(to - near) > START_TOLERANCE * rate)
                fault(verdict, r,
                      name + text(": its %.1f Hz note starts at %.2f ms instead of %.2f ms",
                                  next.pitch, to / rate * 1000, near / rate * 1000),
                      got.start, got.end, NAN, rate);
        }
        const double pitch = pitchBetween(changes, from, to, note.pitch, rate);
        if (std::isnan(pitch) || std::fabs(pitch / note.pitch - 1) > PITCH_TOLERANCE)
            fault(verdict, r,
                  name + text(": note %.0f sounded %.2f Hz instead of %.2f Hz",
                              static_cast<double>(n + 1), pitch, note.pitch),
                  got.start, got.end, NAN, rate);
        from = to;
    }
}

// Every long silence closes the device about a second after the sound before it (the game may
// end before it closes after the last).
void checkClosings(Verdict& verdict, const Recorded& r, const std::vector<Sound>& got) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double end = got[i].end - FADE_SECONDS;
        const bool last = i + 1 == got.size();
        if (!last && got[i + 1].start - end < CLOSING_SILENCE) continue;
        bool closed = false;
        for (const DeviceEvent& e : r.events) {
            const double at = static_cast<double>(e.time) / 1e9;
            if (e.open || at <= end || (!last && at >= got[i + 1].start)) continue;
            closed = true;
            if (at - end < CLOSE_AFTER_LEAST || at - end > CLOSE_AFTER_MOST)
                verdict.restFaults.push_back(text("the device closed %.3f s after sound %.0f ended",
                                                  at - end, static_cast<double>(i + 1)));
            break;
        }
        if (!closed && !last)
            verdict.restFaults.push_back(
                text("the device did not close in the %.2f s of silence after sound %.0f",
                     got[i + 1].start - end, static_cast<double>(i + 1)));
    }
}

bool listEvery = false;

int compareAll(const Recorded& r, const std::vector<Sound>& want, double rate) {
    const std::vector<Sound> got = soundedSounds(r, rate);
    Verdict verdict;
    const std::size_t common = std::min(want.size(), got.size());
    // How far the start of sound i is off, counted from sound `from` of the same wait.
    const auto startOff = [&](std::size_t i, std::size_t from) {
        return (got[i].start - got[from].start) - (want[i].start - want[from].start);
    };
    const auto sameWait = [&](std::size_t a, std::size_t b) {
        return a < common && b < common && want[a].wait == want[b].wait;
    };
    for (std::size_t i = 0; i < common; ++i) {
        const bool first = i == 0 || want[i].wait != want[i - 1].wait;
        verdict.soundExcused = false;
        compareSound(verdict, r, want[i], got[i], rate);
        if (!first && std::fabs(startOff(i, i - 1)) > START_TOLERANCE) {
            const std::string what =
                describe(want[i]) +
                text(" started %.2f ms after the sound before it instead of %.2f ms",
                     (got[i].start - got[i - 1].start) * 1000,
                     (want[i].start - want[i - 1].start) * 1000);
            // One sound alone scheduled late, by a pause of the game's that ended late: the sound
            // after it keeps its place after the one before it, or this one after the one two
            // before it.
            const bool aloneLate =
                (sameWait(i + 1, i - 1) && std::fabs(startOff(i + 1, i - 1)) <= START_TOLERANCE) ||
                (i >= 2 && sameWait(i, i - 2) && std::fabs(startOff(i, i - 2)) <= START_TOLERANCE);
            if (aloneLate) {
                verdict.excused.push_back(what +
                                          " (the game scheduled one sound late: the sounds around "
                                          "it keep their places)");
                verdict.soundExcused = true;
            } else {
                fault(verdict, r, what, got[i - 1].start, got[i].end, got[i].start, rate);
            }
        }
        verdict.excusedSounds += verdict.soundExcused;
        if (listEvery) {
            const double start = first ? 0 : got[i].start - got[i - 1].start;
            const double wantStart = first ? 0 : want[i].start - want[i - 1].start;
            const double length = got[i].end - got[i].start - FADE_SECONDS;
            std::printf("%s: %+.3f ms after the one before, %.3f ms long (off %+.3f, %+.3f)\n",
                        describe(want[i]).c_str(), start * 1000, length * 1000,
                        (start - wantStart) * 1000,
                        (length - (want[i].end - want[i].start)) * 1000);
        }
        if (verdict.faults.size() > 12 && !listEvery) break;
    }
    if (want.size() != got.size()) {
        const std::size_t at = common;
        std::string where = at < want.size()
                                ? "; the first missing is " + describe(want[at])
                                : text("; the first extra starts %.3f s after the one before",
                                       at > 0 ? got[at].start - got[at - 1].start : 0);
        verdict.faults.push_back(text("the window sounded %.0f sounds, the headless host %.0f",
                                      static_cast<double>(got.size()),
                                      static_cast<double>(want.size())) +
                                 where);
    }
    checkClosings(verdict, r, got);

    int reopened = 0;
    for (std::size_t i = 1; i < got.size(); ++i) reopened += got[i].opening != got[i - 1].opening;
    if (reopened == 0)
        verdict.restFaults.push_back("no sound came after the device closed and opened again");
    long notes = 0;
    for (const Sound& s : want) notes += static_cast<long>(s.notes.size());
    std::printf(
        "window sound: %zu sounds (%ld notes) in %zu buffers, %d of them after the device "
        "closed and opened again\n",
        got.size(), notes, r.buffers.size(), reopened);
    for (const std::string& f : verdict.excused) std::printf("window sound: %s\n", f.c_str());
    for (const std::string& f : verdict.faults) std::printf("window sound: %s\n", f.c_str());
    for (const std::string& f : verdict.restFaults) std::printf("window sound: %s\n", f.c_str());
    if (!verdict.faults.empty() || !verdict.restFaults.empty()) return DIFFERS;
    const std::size_t mostExcused = want.size() / MOST_EXCUSED_PART;
    std::printf(
        "window sound: %zu sounds left out where the machine stalled the program or the "
        "game scheduled one late (at most %zu may be)\n",
        verdict.excusedSounds, mostExcused);
    if (verdict.excusedSounds > mostExcused) return STALLED;
    std::printf("window sound: every other sound as the headless host played it\n");
    return MATCHES;
}

}  // namespace

int main(int argc, char** argv) {
    std::string stamps, samples, expected;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--stamps")
            stamps = argv[i + 1];
        else if (option == "--samples")
            samples = argv[i + 1];
        else if (option == "--expected")
            expected = argv[i + 1];
        else if (option == "--list" && std::string(argv[i + 1]) == "every")
            listEvery = true;
        else
            stamps.clear();
    }
    if (argc % 2 == 0 || stamps.empty() || samples.empty() || expected.empty()) {
        std::fprintf(stderr, "usage: window_sound --stamps FILE --samples FILE --expected FILE\n");
        return TROUBLE;
    }
    try {
        const Recorded recorded = readRecorded(stamps, samples);
        return compareAll(recorded, readExpected(expected, recorded.rate), recorded.rate);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_sound: %s\n", error.what());
        return TROUBLE;
    }
}
