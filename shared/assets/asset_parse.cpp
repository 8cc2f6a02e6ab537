// Field-by-field decoding of the four asset kinds, with the consistency checks that keep a
// damaged file from reaching the graphics or audio engine.
#include "shared/assets/asset_parse.h"

#include "shared/assets/asset_names.h"

namespace Assets {

namespace {

// Reads magic, version, and the name, and compares the name as the caller's rule says.
template <typename NameRule>
AssetStatus ParseHeaderWith(DecipherStream& in, const std::string& expected, NameRule rule,
                            std::string* name) {
    uint32_t magic = 0, version = 0, nameLength = 0;
    if (!in.ReadU32(&magic) || magic != kAssetMagic) return AssetStatus::kBadData;
    if (!in.ReadU32(&version)) return AssetStatus::kBadData;  // any version is accepted
    if (!in.ReadU32(&nameLength) || !in.ReadString(nameLength, name)) return AssetStatus::kBadData;
    if (rule(*name) != expected) return AssetStatus::kBadData;
    return AssetStatus::kOk;
}

bool ReadWaveFormat(DecipherStream& in, WaveFormat* format) {
    return in.ReadU16(&format->formatTag) && in.ReadU16(&format->channels) &&
           in.ReadU32(&format->samplesPerSec) && in.ReadU32(&format->avgBytesPerSec) &&
           in.ReadU16(&format->blockAlign) && in.ReadU16(&format->bitsPerSample) &&
           in.ReadU16(&format->extraSize) && in.ReadU16(&format->validBitsPerSample) &&
           in.ReadU32(&format->channelMask) && in.Read(format->subFormat, sizeof(format->subFormat));
}

// Whole frames of whole bytes: what an audio engine can be given without reading past the data.
bool IsPlayableLayout(const WaveFormat& format, uint32_t dataSize) {
    if (format.channels == 0 || format.samplesPerSec == 0) return false;
    if (format.bitsPerSample == 0 || format.bitsPerSample % 8 != 0) return false;
    uint32_t frameBytes = static_cast<uint32_t>(format.channels) * (format.bitsPerSample / 8u);
    return format.blockAlign == frameBytes && dataSize % frameBytes == 0;
}

}  // namespace

uint32_t BytesPerPixel(uint32_t pixelFormat) {
    switch (pixelFormat) {
        case kGlAlpha:
        case kGlLuminance: return 1;
        case kGlLuminanceAlpha: return 2;
        case kGlRgb: return 3;
        case kGlRgba: return 4;
        default: return 0;
    }
}

AssetStatus ParseAssetHeader(DecipherStream& in, const std::string& expectedBaseName, std::string* name) {
    return ParseHeaderWith(in, expectedBaseName, AssetBaseName, name);
}

AssetStatus ParseTextureAsset(DecipherStream& in, const std::string& requestedPath, TextureAsset* out) {
    AssetStatus header = ParseAssetHeader(in, AssetBaseName(requestedPath), &out->name);
    if (header != AssetStatus::kOk) return header;
    uint32_t pixelCount = 0;
    if (!in.ReadU32(&out->width) || !in.ReadU32(&out->height) || !in.ReadU32(&out->sourceWidth) ||
        !in.ReadU32(&out->sourceHeight) || !in.ReadU32(&out->pixelFormat) || !in.ReadU32(&pixelCount))
        return AssetStatus::kBadData;
    // The upload reads width x height pixels from the stored bytes, so they must all be there.
    uint32_t bytesPerPixel = BytesPerPixel(out->pixelFormat);
    if (bytesPerPixel == 0 || out->width == 0 || out->height == 0 || out->width > kMaxTextureSide ||
        out->height > kMaxTextureSide)
        return AssetStatus::kBadData;
    uint64_t expected = static_cast<uint64_t>(out->width) * out->height * bytesPerPixel;
    if (pixelCount != expected) return AssetStatus::kBadData;
    if (!in.ReadBytes(pixelCount, &out->pixels)) return AssetStatus::kBadData;
    return AssetStatus::kOk;
}

AssetStatus ParseSoundAsset(DecipherStream& in, const std::string& requestedPath, SoundAsset* out) {
    AssetStatus header = ParseAssetHeader(in, AssetBaseName(requestedPath), &out->name);
    if (header != AssetStatus::kOk) return header;
    uint32_t dataSize = 0;
    if (!ReadWaveFormat(in, &out->format) || !in.ReadU32(&dataSize)) return AssetStatus::kBadData;
    if (!IsPlayableLayout(out->format, dataSize)) return AssetStatus::kBadData;
    if (!in.ReadBytes(dataSize, &out->data)) return AssetStatus::kBadData;
    return AssetStatus::kOk;
}

AssetStatus ParseFontAsset(DecipherStream& in, const std::string& requestedPath, FontAsset* out) {
    AssetStatus header = ParseAssetHeader(in, AssetBaseName(requestedPath), &out->name);
    if (header != AssetStatus::kOk) return header;
    uint32_t fontSize = 0;
    if (!in.ReadU32(&fontSize) || fontSize == 0) return AssetStatus::kBadData;
    if (!in.ReadBytes(fontSize, &out->fontFile)) return AssetStatus::kBadData;
    return AssetStatus::kOk;
}

AssetStatus ParseWebPageAsset(DecipherStream& in, const std::string& requestedPath, WebPageAsset* out) {
    // Here the stored name is taken whole; only the requested path is reduced.
    auto whole = [](const std::string& name) { return name; };
    AssetStatus header = ParseHeaderWith(in, WebPageName(requestedPath), whole, &out->name);
    if (header != AssetStatus::kOk) return header;
    uint32_t fillerSize = 0, bodySize = 0;
    if (!in.ReadU32(&fillerSize) || !in.ReadString(fillerSize, &out->filler)) return AssetStatus::kBadData;
    if (!in.ReadU32(&bodySize) || !in.ReadBytes(bodySize, &out->body)) return AssetStatus::kBadData;
    return AssetStatus::kOk;
}

}  // namespace Assets
