// Reads a PNG picture into a texture record: RGBA, 8 bits per channel, bottom row first.
#pragma once

#include <string>

#include "shared/assets/texture_asset.h"

namespace AssetPacker {

/// Fills width, height, the source size, pixel format and pixels; false with *error set.
bool ReadPngTexture(const std::string& path, Assets::TextureAsset* texture, std::string* error);

}  // namespace AssetPacker
