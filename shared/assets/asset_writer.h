// Writing asset files: records are laid out in the container format and enciphered with their
// kind's key, the same definitions the readers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets/asset_format.h"
#include "shared/assets/font_asset.h"
#include "shared/assets/sound_asset.h"
#include "shared/assets/texture_asset.h"
#include "shared/assets/web_page_asset.h"

namespace Assets {

/// Collects plain little-endian fields, then enciphers them as one file of a kind.
class AssetBuilder {
public:
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
    void PutBytes(const void* bytes, size_t count);
    /// 32-bit length followed by the bytes.
    void PutCounted(const void* bytes, size_t count);
    void PutCounted(const std::string& text) { PutCounted(text.data(), text.size()); }
    /// Magic, version and the counted name.
    void PutHeader(const std::string& name);

    /// The plain bytes so far.
    const std::vector<uint8_t>& Plain() const { return bytes; }
    /// The whole file, enciphered from position 0 with the kind's key.
    std::vector<uint8_t> Enciphered(AssetKind kind) const;

private:
    std::vector<uint8_t> bytes;
};

/// Each returns the enciphered file. The record is written as given; the caller keeps it
/// consistent (pixel count, whole sample frames).
std::vector<uint8_t> EncodeTextureAsset(const TextureAsset& texture);
std::vector<uint8_t> EncodeSoundAsset(const SoundAsset& sound);
std::vector<uint8_t> EncodeFontAsset(const FontAsset& font);
std::vector<uint8_t> EncodeWebPageAsset(const WebPageAsset& page);

/// 10 to 25 printable characters for a web page's filler, chosen from the name so that repeated
/// builds write identical files.
std::string MakeWebPageFiller(const std::string& name);

}  // namespace Assets
