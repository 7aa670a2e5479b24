// Renders the headless host's sound log as a WAV file, so the speaker can be heard and measured
// outside the program: square waves at 44.1 kHz, 16-bit mono.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"

namespace headless {

constexpr int WAV_SAMPLE_RATE = 44100;
constexpr int16_t WAV_AMPLITUDE = 8192;

// One sample per 1/44100 s from time 0 to the end of the last sound: a square wave at the
// speaker's pitch while a sound plays (its phase running on from one sound to the next), silence
// between sounds.
std::vector<int16_t> renderSoundLog(const std::vector<SoundRecord>& sounds);

// The log as the hosts' speaker sounds it (SpeakerSynth), `rate` samples a second from time 0
// to the end of the last sound and its ramp: what the window's and the page's audio play of it.
std::vector<float> renderAsSpeaker(const std::vector<SoundRecord>& sounds, int rate);

// A complete WAV file (RIFF header, 32-bit float samples, mono) of those samples.
std::vector<uint8_t> floatWavFile(const std::vector<float>& samples, int rate);

// A complete WAV file (RIFF header, PCM data) of the rendered log.
std::vector<uint8_t> wavFile(const std::vector<SoundRecord>& sounds);

// Writes that file; throws std::runtime_error when it cannot.
void writeWav(const std::string& path, const std::vector<SoundRecord>& sounds);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace headless
