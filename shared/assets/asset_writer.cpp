// Layout of the four asset kinds for writing, mirroring asset_parse.cpp.
#include "shared/assets/asset_writer.h"

namespace Assets {

// Low byte first, so 0x1234 is written as 34 12. This is the order DecipherStream::ReadU16
// reassembles.
void AssetBuilder::PutU16(uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void AssetBuilder::PutU32(uint32_t value) {
    // Shifts of 0, 8, 16 and 24 write the lowest byte first, so 0x01020304 goes out as 04 03 02
    // 01.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>((value >> shift) & 0xFF));
}

void AssetBuilder::PutBytes(const void* data, size_t count) {
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    // A zero count adds nothing and never forms begin + count, so an empty source whose data() may
    // be null is harmless.
    if (count) bytes.insert(bytes.end(), begin, begin + count);
}

void AssetBuilder::PutCounted(const void* data, size_t count) {
    // Every counted field is this 32-bit length followed by exactly that many bytes. The parsers
    // read it the same way before ReadBytes or ReadString.
    PutU32(static_cast<uint32_t>(count));
    PutBytes(data, count);
}

// Every parser checks this layout first: the magic, version 1, then the counted name. The name's
// length therefore sits at plain offset 8 and its text starts at 12.
void AssetBuilder::PutHeader(const std::string& name) {
    PutU32(kAssetMagic);
    PutU32(kAssetVersion);
    PutCounted(name);
}

// It enciphers a copy from position 0, so Plain() keeps the plain bytes and the same builder can
// be enciphered again.
std::vector<uint8_t> AssetBuilder::Enciphered(AssetKind kind) const {
    std::vector<uint8_t> file = bytes;
    ApplyAssetCipher(kind, 0, file.data(), file.size());
    return file;
}

std::vector<uint8_t> EncodeTextureAsset(const TextureAsset& texture) {
    AssetBuilder out;
    out.PutHeader(texture.name);
    out.PutU32(texture.width);
    out.PutU32(texture.height);
    out.PutU32(texture.sourceWidth);
    out.PutU32(texture.sourceHeight);
    out.PutU32(texture.pixelFormat);
    // The fields follow the order ParseTextureAsset reads them: four dimensions, the pixel format,
    // then the counted pixels.
    out.PutCounted(texture.pixels.data(), texture.pixels.size());
    return out.Enciphered(AssetKind::kTexture);
}

std::vector<uint8_t> EncodeSoundAsset(const SoundAsset& sound) {
    AssetBuilder out;
    out.PutHeader(sound.name);
    const WaveFormat& f = sound.format;
    out.PutU16(f.formatTag);
    out.PutU16(f.channels);
    out.PutU32(f.samplesPerSec);
    out.PutU32(f.avgBytesPerSec);
    out.PutU16(f.blockAlign);
    out.PutU16(f.bitsPerSample);
    out.PutU16(f.extraSize);
    out.PutU16(f.validBitsPerSample);
    out.PutU32(f.channelMask);
    // subFormat has no length prefix because its size is fixed by the record. This matches the
    // reader's Read of sizeof(subFormat).
    out.PutBytes(f.subFormat, sizeof(f.subFormat));
    out.PutCounted(sound.data.data(), sound.data.size());
    return out.Enciphered(AssetKind::kSound);
}

std::vector<uint8_t> EncodeFontAsset(const FontAsset& font) {
    AssetBuilder out;
    out.PutHeader(font.name);
    out.PutCounted(font.fontFile.data(), font.fontFile.size());
    return out.Enciphered(AssetKind::kFont);
}

std::vector<uint8_t> EncodeWebPageAsset(const WebPageAsset& page) {
    AssetBuilder out;
    out.PutHeader(page.name);
    out.PutCounted(page.filler);
    out.PutCounted(page.body.data(), page.body.size());
    return out.Enciphered(AssetKind::kWebPage);
}

std::string MakeWebPageFiller(const std::string& name) {
    // FNV-1a of the name seeds a small xorshift generator.
    uint64_t state = 1469598103934665603ull;
    for (unsigned char c : name) state = (state ^ c) * 1099511628211ull;
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The first draw sets the length: a remainder from 0 to 15 gives 10 to 25 characters.
    size_t length = 10 + next() % 16;
    std::string filler;
    // sizeof counts the terminating NUL, so subtracting 1 keeps indices within the 62 letters and
    // digits.
    for (size_t i = 0; i < length; ++i) filler += kAlphabet[next() % (sizeof(kAlphabet) - 1)];
    return filler;
}

}  // namespace Assets
