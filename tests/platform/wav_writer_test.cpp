// The WAV renderer of the sound log: the RIFF header, the sample count and the square waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/wav_writer.h"
#include "platform/speaker.h"
#include "platform/speaker_internal.h"
#include "platform/speaker_synth.h"
#include "support/test_support.h"

namespace {

uint32_t littleEndian(const std::vector<uint8_t>& bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
    return value;
}

std::string tag(const std::vector<uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
}

// Sign changes between samples first and last (not counting silence).
int zeroCrossings(const std::vector<int16_t>& samples, std::size_t first, std::size_t last) {
    int crossings = 0;
    for (std::size_t n = first + 1; n <= last; ++n)
        crossings +=
            (samples[n - 1] > 0 && samples[n] < 0) || (samples[n - 1] < 0 && samples[n] > 0);
    return crossings;
}

}  // namespace

TEST(WavWriterTest, HeaderDescribesSixteenBitMonoAtFortyFourKilohertz) {
    const std::vector<headless::SoundRecord> log = {{0.0, 0.5, 440}, {0.6, 1.0, 1000}};
    const std::vector<uint8_t> wav = headless::wavFile(log);
    const uint32_t samples = 44100;
    ASSERT_EQ(wav.size(), 44 + 2 * samples);
    EXPECT_EQ(tag(wav, 0), "RIFF");
    EXPECT_EQ(littleEndian(wav, 4, 4), 36 + 2 * samples);
    EXPECT_EQ(tag(wav, 8), "WAVE");
    EXPECT_EQ(tag(wav, 12), "fmt ");
    EXPECT_EQ(littleEndian(wav, 16, 4), 16u);
    EXPECT_EQ(littleEndian(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(littleEndian(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(littleEndian(wav, 24, 4), 44100u);  // samples per second
    EXPECT_EQ(littleEndian(wav, 28, 4), 88200u);  // bytes per second
    EXPECT_EQ(littleEndian(wav, 32, 2), 2u);      // bytes per sample
    EXPECT_EQ(littleEndian(wav, 34, 2), 16u);     // bits per sample
    EXPECT_EQ(tag(wav, 36), "data");
    EXPECT_EQ(littleEndian(wav, 40, 4), 2 * samples);
    // The data are the rendered samples, little-endian.
    const std::vector<int16_t> rendered = headless::renderSoundLog(log);
    for (std::size_t n : {0u, 1u, 57u, 30000u, 44099u})
        EXPECT_EQ(static_cast<int16_t>(littleEndian(wav, 44 + 2 * n, 2)), rendered[n]) << n;
}

TEST(WavWriterTest, SoundsBecomeSquareWavesAtTheirPitchWithSilenceBetween) {
    const std::vector<headless::SoundRecord> log = {{0.0, 0.5, 440}, {0.6, 1.0, 1000}};
    const std::vector<int16_t> samples = headless::renderSoundLog(log);
    ASSERT_EQ(samples.size(), 44100u);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const bool sounding = n < 22050 || n >= 26460;
        ASSERT_EQ(samples[n] != 0, sounding) << n;
        if (sounding) {
            ASSERT_EQ(std::abs(samples[n]), headless::WAV_AMPLITUDE) << n;
        }
    }
    EXPECT_NEAR(zeroCrossings(samples, 0, 22049), 2 * speakerPitch(440) * 0.5, 2);
    EXPECT_NEAR(zeroCrossings(samples, 26460, 44099), 2 * speakerPitch(1000) * 0.4, 2);
    EXPECT_TRUE(headless::renderSoundLog({}).empty());
}

// The hosts' speaker: notes that meet run on as one wave at full volume; a note after silence
// rises over a millisecond and falls over one after its end.
TEST(WavWriterTest, SpeakerRampsOnlyIntoAndOutOfSilence) {
    constexpr int RATE = 48000;
    constexpr std::size_t RAMP = RATE / 1000;
    const std::vector<headless::SoundRecord> log = {
        {0.0, 0.01, 1000}, {0.01, 0.02, 1500}, {0.03, 0.04, 1000}};
    const std::vector<float> samples = headless::renderAsSpeaker(log, RATE);
    ASSERT_GE(samples.size(), 4 * RATE / 100 + RAMP);
    auto loudest = [&](std::size_t from, std::size_t to) {
        float most = 0;
        for (std::size_t n = from; n < to; ++n) most = std::max(most, std::abs(samples[n]));
        return most;
    };
    // The first note rises from silence: its first samples are soft.
    EXPECT_LT(loudest(0, RAMP / 4), 0.3f * SpeakerSynth::VOLUME);
    // Where the two notes meet the wave keeps its full swing: every half period (at 1500 Hz,
    // 16 samples) reaches the top.
    for (std::size_t from = RATE / 100 - 48; from < RATE / 100 + 48; from += 16)
        EXPECT_GT(loudest(from, from + 17), 0.99f * SpeakerSynth::VOLUME) << "at " << from;
    // After the second note it falls over a millisecond to silence, which lasts until the third.
    EXPECT_GT(loudest(RATE / 50, RATE / 50 + RAMP / 4), 0.3f * SpeakerSynth::VOLUME);
    EXPECT_EQ(loudest(RATE / 50 + RAMP + 1, 3 * RATE / 100), 0.0f);
    EXPECT_GT(loudest(3 * RATE / 100 + RAMP, 4 * RATE / 100), 0.99f * SpeakerSynth::VOLUME);
}

TEST(WavWriterTest, FloatWavHoldsTheSamplesAsTheyAre) {
    const std::vector<float> samples = {0.0f, 0.25f, -0.125f};
    const std::vector<uint8_t> wav = headless::floatWavFile(samples, 48000);
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(littleEndian(wav, 20, 2), 3u);  // IEEE float
    EXPECT_EQ(littleEndian(wav, 24, 4), 48000u);
    EXPECT_EQ(littleEndian(wav, 34, 2), 32u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float value = 0;
        const uint32_t bits = littleEndian(wav, 44 + 4 * i, 4);
        std::memcpy(&value, &bits, sizeof value);
        EXPECT_EQ(value, samples[i]);
    }
}
