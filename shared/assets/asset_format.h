// The container format shared by every asset kind (textures, sounds, fonts, stored web pages):
// the header constants and the per-kind cipher. Reader and writer both use these definitions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Assets {

/// First 32-bit value of every deciphered asset.
constexpr uint32_t kAssetMagic = 0x49B2D421u;
/// Version written; readers do not check it.
constexpr uint32_t kAssetVersion = 1;
/// Bytes in each kind's key; file position modulo this selects the key byte.
constexpr size_t kAssetKeySize = 16;

enum class AssetKind : int {
    kTexture = 0,  // .tex
    kSound = 1,    // .sndx
    kFont = 2,     // .ttfx
    kWebPage = 3,  // .htmlx / .svgx
};

/// The kind's 16-byte key.
const uint8_t* AssetKey(AssetKind kind);

/// Enciphers or deciphers (the same operation) `count` bytes that sit at absolute file position
/// `position`: each byte is XORed with key byte (its position modulo 16).
void ApplyAssetCipher(AssetKind kind, uint64_t position, uint8_t* bytes, size_t count);

/// Outcome of reading an asset.
enum class AssetStatus : int {
    kOk = 0,
    kCannotOpen = 1,  // missing, not a regular file, or not readable
    kBadData = 2,     // short, wrong magic, name mismatch or inconsistent fields
};

}  // namespace Assets
