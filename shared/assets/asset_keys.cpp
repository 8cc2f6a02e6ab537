// The four asset keys. Changing one makes every file of that kind unreadable: repack data/.
#include "shared/assets/asset_format.h"

namespace Assets {

namespace {

// Each table holds exactly kAssetKeySize bytes because ApplyAssetCipher indexes it by position
// modulo 16. The bytes must stay identical to those the files of that kind were written with.
const uint8_t kTextureKey[kAssetKeySize] = {0xE5, 0x0E, 0xCC, 0xDF, 0x2A, 0xE4, 0x0C, 0x8F,
                                            0x26, 0x6A, 0xAA, 0x0F, 0x63, 0x86, 0x74, 0x35};
const uint8_t kSoundKey[kAssetKeySize] = {0x2D, 0x6D, 0xC2, 0xBA, 0xEC, 0x48, 0x2C, 0x24,
                                          0x25, 0xAB, 0x70, 0xBC, 0x30, 0x9E, 0x50, 0x94};
const uint8_t kFontKey[kAssetKeySize] = {0x18, 0xA2, 0x53, 0xA5, 0x98, 0xD6, 0x97, 0xCB,
                                         0x29, 0x96, 0xE0, 0xAE, 0xC7, 0x9A, 0xAA, 0xBB};
const uint8_t kWebPageKey[kAssetKeySize] = {0xA0, 0x81, 0xD0, 0xB1, 0x31, 0x4E, 0xA4, 0x78,
                                            0x0F, 0x6B, 0x30, 0xBD, 0xA0, 0x56, 0x7B, 0x69};

}  // namespace

const uint8_t* AssetKey(AssetKind kind) {
    switch (kind) {
        case AssetKind::kTexture: return kTextureKey;
        case AssetKind::kSound: return kSoundKey;
        case AssetKind::kFont: return kFontKey;
        case AssetKind::kWebPage: return kWebPageKey;
    }
    // Reached only for a value outside the four enumerators, such as an int cast to AssetKind.
    // Such a value gets the texture key, never null.
    return kTextureKey;
}

void ApplyAssetCipher(AssetKind kind, uint64_t position, uint8_t* bytes, size_t count) {
    const uint8_t* key = AssetKey(kind);
    // The key index follows the absolute position, not i, so a read starting mid-file lines up: at
    // position 18, i 0 selects key[2]. XOR undoes itself, so this one call both enciphers and
    // deciphers.
    for (size_t i = 0; i < count; ++i) bytes[i] ^= key[(position + i) % kAssetKeySize];
}

}  // namespace Assets
