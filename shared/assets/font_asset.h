// A font as stored in a .ttfx asset: the bytes of a TrueType/OpenType file for the host to hand
// to its font engine from memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Assets {

struct FontAsset {
    std::string name;
    std::vector<uint8_t> fontFile;
};

}  // namespace Assets
