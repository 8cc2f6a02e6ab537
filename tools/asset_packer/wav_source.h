// Reads a RIFF/WAVE file into a sound record: its format chunk as the extensible wave format
// record and its sample data, cut to whole frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets/sound_asset.h"

namespace AssetPacker {

/// Parses the bytes of a WAV file; false with *error set.
bool ParseWav(const std::vector<uint8_t>& file, Assets::SoundAsset* sound, std::string* error);

}  // namespace AssetPacker
