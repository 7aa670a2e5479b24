// The WAV renderer of the sound log: square waves at the speaker's pitch, PCM in a RIFF file.
#include "platform/headless/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <stdexcept>

#include "platform/speaker_internal.h"
#include "platform/speaker_synth.h"

namespace headless {

namespace {

// Turns logged sounds into samples and samples into the bytes of a WAV file. One renderer computes
// a plain square wave as 16-bit integers, the other feeds the same log through SpeakerSynth in
// fixed buffers and yields floats. Both formats share one header builder, which needs the size of
// the sample data beforehand, and the samples are appended behind it. The file is built whole in
// memory before it is written.
constexpr int BITS_PER_SAMPLE = 16;
constexpr int CHANNELS = 1;
constexpr int HEADER_BYTES = 44;

// Lowest byte first, as RIFF requires, whatever the machine's own byte order: 44100 (0xAC44) in 4
// bytes goes out as 44 AC 00 00.
void putBytes(std::vector<uint8_t>& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The array of 5 is a four-letter literal with its closing zero, which is not written.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<int16_t> renderSoundLog(const std::vector<SoundRecord>& sounds) {
    double last = 0;
    for (const SoundRecord& sound : sounds) last = std::max(last, sound.end);
    // Rounded up so that a last partial sample counts: a log ending at 0.001 s gives 45 samples.
    // An empty log gives none.
    const auto count = static_cast<std::size_t>(std::ceil(last * WAV_SAMPLE_RATE));
    std::vector<int16_t> samples(count, 0);
    double phase = 0;  // in cycles, carried across sounds so that one note runs into the next
    std::size_t next = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // Time is computed from the sample number, so rounding errors do not add up. `next` only
        // moves forward, which relies on the sounds being in time order.
        const double t = static_cast<double>(n) / WAV_SAMPLE_RATE;
        while (next < sounds.size() && sounds[next].end <= t) ++next;
        // In a gap the sample stays 0 and the phase stands still.
        if (next == sounds.size() || t < sounds[next].start) continue;
        samples[n] = phase - std::floor(phase) < 0.5 ? WAV_AMPLITUDE : -WAV_AMPLITUDE;
        phase += speakerPitch(sounds[next].frequency) / WAV_SAMPLE_RATE;
    }
    return samples;
}

std::vector<float> renderAsSpeaker(const std::vector<SoundRecord>& sounds, int rate) {
    constexpr int BUFFER = 128;
    std::deque<ScheduledSound> schedule;
    double last = 0;
    for (const SoundRecord& sound : sounds) {
        schedule.push_back({sound.start, sound.end, speakerPitch(sound.frequency)});
        last = std::max(last, sound.end);
    }
    // The buffers follow the game clock exactly: no device drifts here.
    SpeakerSynth synth(rate);
    // Rounded up to whole buffers, since each pass of the loop below fills all 128 samples.
    const auto count = static_cast<std::size_t>(
        std::ceil((last + SpeakerSynth::RAMP_SECONDS) * rate / BUFFER) * BUFFER);
    std::vector<float> samples(count);
    for (std::size_t first = 0; first < count; first += BUFFER) {
        synth.takeDue(static_cast<double>(first) / rate, schedule, BUFFER);
        synth.synthesize(&samples[first], BUFFER);
    }
    return samples;
}

namespace {

// The RIFF header of a one-channel WAV of `dataBytes` of samples, `bits` each, in `format`
// (1 integer PCM, 3 IEEE float).
std::vector<uint8_t> wavHeader(uint16_t format, uint32_t rate, uint32_t bits, uint32_t dataBytes) {
    const uint32_t blockAlign = CHANNELS * bits / 8;
    std::vector<uint8_t> out;
    out.reserve(HEADER_BYTES + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 36 plus the data.
    putBytes(out, HEADER_BYTES - 8 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putBytes(out, 16, 4);  // size of the format chunk
    putBytes(out, format, 2);
    putBytes(out, CHANNELS, 2);
    putBytes(out, rate, 4);
    putBytes(out, rate * blockAlign, 4);
    putBytes(out, blockAlign, 2);
    putBytes(out, bits, 2);
    putTag(out, "data");
    putBytes(out, dataBytes, 4);
    return out;
}

}  // namespace

std::vector<uint8_t> floatWavFile(const std::vector<float>& samples, int rate) {
    constexpr uint16_t IEEE_FLOAT = 3;
    std::vector<uint8_t> out = wavHeader(IEEE_FLOAT, static_cast<uint32_t>(rate), 32,
                                         static_cast<uint32_t>(samples.size() * sizeof(float)));
    for (float sample : samples) {
        uint32_t bits = 0;
        // Copies the float's bit pattern; a cast would convert its value.
        std::memcpy(&bits, &sample, sizeof bits);
        putBytes(out, bits, 4);
    }
    return out;
}

std::vector<uint8_t> wavFile(const std::vector<SoundRecord>& sounds) {
    constexpr uint16_t PCM = 1;
    const std::vector<int16_t> samples = renderSoundLog(sounds);
    std::vector<uint8_t> out = wavHeader(PCM, WAV_SAMPLE_RATE, BITS_PER_SAMPLE,
                                         static_cast<uint32_t>(samples.size() * sizeof(int16_t)));
    // Through uint16_t a negative sample keeps its two's complement bits: -8192 becomes 0xE000,
    // written 00 E0.
    for (int16_t sample : samples) putBytes(out, static_cast<uint16_t>(sample), 2);
    return out;
}

void writeWav(const std::string& path, const std::vector<SoundRecord>& sounds) {
    writeFile(path, wavFile(sounds));
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a write that
    // fails only then.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace headless
