/*
 * Builds an in-memory sound record holding a mono 16-bit PCM sine tone, so sound tests get samples
 * of a known length and pitch.
 */
#include "tests/resources/sound_samples.h"

#include <cmath>

namespace ResourceTests {

Assets::SoundAsset MakeTone(const std::string& name, uint32_t frames, double frequencyHz) {
    Assets::SoundAsset sound;
    sound.name = name;
    sound.format.formatTag = Assets::kWaveFormatPcm;
    sound.format.channels = 1;
    sound.format.samplesPerSec = kSampleRate;
    sound.format.bitsPerSample = 16;
    sound.format.blockAlign = 2;
    sound.format.avgBytesPerSec = kSampleRate * 2;
    sound.data.resize(static_cast<size_t>(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // The 8192 amplitude is a quarter of the 32768 full scale. At 441 Hz, frame 25 has phase
        // 2π·441·25/22050 = π, so that sample rounds to 0.
        double value = 8192.0 * std::sin(2.0 * M_PI * frequencyHz * i / kSampleRate);
        auto sample = static_cast<int16_t>(std::lround(value));
        // Each sample is stored low byte first, which is the little-endian order of WAVE PCM data.
        sound.data[2 * i] = static_cast<uint8_t>(sample & 0xFF);
        sound.data[2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
    }
    return sound;
}

}  // namespace ResourceTests
