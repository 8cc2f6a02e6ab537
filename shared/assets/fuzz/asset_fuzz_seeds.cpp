// Writes the seed inputs of asset_reader_fuzz into a folder: for each kind, a small valid file in
// the target's input form (a selector byte, then the deciphered file).
#include <cstdio>
#include <string>
#include <vector>

#include "shared/assets/asset_writer.h"

namespace {

bool WriteSeed(const std::string& path, uint8_t selector, std::vector<uint8_t> file, Assets::AssetKind kind) {
    Assets::ApplyAssetCipher(kind, 0, file.data(), file.size());  // back to the deciphered form
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(&selector, 1, 1, out) == 1 && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: asset_fuzz_seeds <folder>\n");
        return 2;
    }
    std::string folder = argv[1];

    Assets::TextureAsset texture{"Fuzz", 2, 2, 2, 2, Assets::kGlRgb, std::vector<uint8_t>(12, 0x80)};
    Assets::SoundAsset sound;
    sound.name = "Fuzz";
    sound.format = {Assets::kWaveFormatPcm, 1, 22050, 44100, 2, 16, 0, 0, 0, {}};
    sound.data.assign(8, 0x11);
    Assets::FontAsset font{"Fuzz", {0, 1, 0, 0, 0, 4}};
    Assets::WebPageAsset page{"data/html/fuzz", "filler0123", {'<', 'p', '>'}};

    bool ok = WriteSeed(folder + "/texture", 0, Assets::EncodeTextureAsset(texture), Assets::AssetKind::kTexture) &&
              WriteSeed(folder + "/sound", 1, Assets::EncodeSoundAsset(sound), Assets::AssetKind::kSound) &&
              WriteSeed(folder + "/font", 2, Assets::EncodeFontAsset(font), Assets::AssetKind::kFont) &&
              WriteSeed(folder + "/page", 3, Assets::EncodeWebPageAsset(page), Assets::AssetKind::kWebPage);
    if (!ok) std::fprintf(stderr, "asset_fuzz_seeds: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
