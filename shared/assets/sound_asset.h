// A sound as stored in a .sndx asset: the extensible wave format record and the sample data,
// ready for the host to hand to its audio engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Assets {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatIeeeFloat = 3;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;
/// Bytes of the stored format record: 18 of the basic record, 22 of extension.
constexpr uint32_t kWaveFormatRecordSize = 40;
constexpr uint16_t kWaveFormatExtensionSize = 22;

/// The extensible wave format record, field for field as stored (little-endian on disk).
struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;     // bytes per frame (all channels)
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;      // 22 for the extensible form, 0 for plain PCM
    // The extension: valid bits per sample, channel mask and the sub-format identifier.
    uint16_t validBitsPerSample = 0;
    uint32_t channelMask = 0;
    uint8_t subFormat[16] = {};
};

struct SoundAsset {
    std::string name;
    WaveFormat format;
    std::vector<uint8_t> data;  // whole frames: a multiple of format.blockAlign
};

}  // namespace Assets
