// The WAV renderer of the sound log: the RIFF header, the sample count and the square waves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/wav_writer.h"
#include "platform/speaker.h"
#include "platform/speaker_internal.h"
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
