// Fuzz target for the asset decoders. The first input byte picks the kind (bits 0-1) and whether a
// valid header is put in front (bit 2), so that runs reach the kind's own fields; the rest is the
// deciphered file, enciphered here before it is read. A file that decodes must re-encode to
// exactly the bytes that were read (but for the version, which is not kept).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shared/assets/asset_names.h"
#include "shared/assets/asset_parse.h"
#include "shared/assets/asset_writer.h"
#include "shared/assets/decipher_stream.h"

namespace {

struct KindCase {
    Assets::AssetKind kind;
    const char* path;
    const char* headerName;
};

const KindCase kCases[] = {
    {Assets::AssetKind::kTexture, "Data/tex/Fuzz.tex", "Fuzz"},
    {Assets::AssetKind::kSound, "data\\SND\\Fuzz.sndx", "Fuzz"},
    {Assets::AssetKind::kFont, "data/fonts/Fuzz.ttfx", "Fuzz"},
    {Assets::AssetKind::kWebPage, "data/html/fuzz.htmlx", "data/html/fuzz"},
};

template <typename Record, typename Parse, typename Encode>
void Check(const KindCase& c, const std::vector<uint8_t>& plain, Parse parse, Encode encode) {
    std::vector<uint8_t> file = plain;
    Assets::ApplyAssetCipher(c.kind, 0, file.data(), file.size());
    Assets::DecipherStream stream(c.kind);
    stream.OpenMemory(file.data(), file.size());
    Record record;
    if (parse(stream, c.path, &record) != Assets::AssetStatus::kOk) return;
    std::vector<uint8_t> again = encode(record);
    Assets::ApplyAssetCipher(c.kind, 0, again.data(), again.size());
    // The version is read but not kept; the writer always puts 1 there.
    std::vector<uint8_t> expected(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(stream.Position()));
    const uint8_t version[4] = {1, 0, 0, 0};
    std::memcpy(expected.data() + 4, version, sizeof(version));
    if (again != expected) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const KindCase& c = kCases[data[0] & 3];
    Assets::AssetBuilder plain;
    if (data[0] & 4) plain.PutHeader(c.headerName);
    plain.PutBytes(data + 1, size - 1);

    switch (c.kind) {
        case Assets::AssetKind::kTexture:
            Check<Assets::TextureAsset>(c, plain.Plain(), Assets::ParseTextureAsset, Assets::EncodeTextureAsset);
            break;
        case Assets::AssetKind::kSound:
            Check<Assets::SoundAsset>(c, plain.Plain(), Assets::ParseSoundAsset, Assets::EncodeSoundAsset);
            break;
        case Assets::AssetKind::kFont:
            Check<Assets::FontAsset>(c, plain.Plain(), Assets::ParseFontAsset, Assets::EncodeFontAsset);
            break;
        case Assets::AssetKind::kWebPage:
            Check<Assets::WebPageAsset>(c, plain.Plain(), Assets::ParseWebPageAsset, Assets::EncodeWebPageAsset);
            break;
    }

    // The name rules see arbitrary text too.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    (void)Assets::AssetBaseName(text);
    (void)Assets::WebPageName(text);
    return 0;
}
