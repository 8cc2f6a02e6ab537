// asset_packer: turns a PNG, WAV, TrueType/OpenType font, or HTML/SVG page into the suite's
// enciphered asset file, and checks the result reads back under the path it will be loaded by.
//
//   asset_packer texture <in.png>  <out.tex>   [--name NAME]
//   asset_packer sound   <in.wav>  <out.sndx>  [--name NAME]
//   asset_packer font    <in.ttf>  <out.ttfx>  [--name NAME]
//   asset_packer page    <in.html> <out.htmlx> --name data/html/index
//
// The name defaults to the output's file name without folder and extension; a page's name is the
// path the web server loads it by, without extension, so it must be given.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/assets/asset_names.h"
#include "shared/assets/asset_parse.h"
#include "shared/assets/asset_writer.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "tools/asset_packer/png_source.h"
#include "tools/asset_packer/wav_source.h"

namespace {

// A build tool's log lines belong on its standard error, not in a user's Log.txt.
class StderrSink : public IDebug {
public:
    void Write(const char* line) override { std::fputs(line, stderr); }
};

struct Options {
    std::string kind, input, output, name;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: asset_packer texture|sound|font|page <input> <output> [--name NAME]\n"
                 "  a page needs --name (its path without extension, e.g. data/html/index)\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, Options* options) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
            options->name = argv[++i];
        } else {
            positional.push_back(argv[i]);
        }
    }
    if (positional.size() != 3) return false;
    options->kind = positional[0];
    options->input = positional[1];
    options->output = positional[2];
    if (options->name.empty()) {
        if (options->kind == "page") return false;
        options->name = Assets::AssetBaseName(options->output);
    }
    return true;
}

bool Fail(const Options& options, const std::string& why) {
    std::fprintf(stderr, "asset_packer: %s: %s\n", options.input.c_str(), why.c_str());
    return false;
}

// The packed bytes of the input, or empty with the reason printed.
bool Pack(const Options& options, const std::vector<uint8_t>& input, std::vector<uint8_t>* packed) {
    if (options.kind == "texture") {
        Assets::TextureAsset texture;
        std::string error;
        if (!AssetPacker::ReadPngTexture(options.input, &texture, &error)) return Fail(options, error);
        texture.name = options.name;
        *packed = Assets::EncodeTextureAsset(texture);
    } else if (options.kind == "sound") {
        Assets::SoundAsset sound;
        std::string error;
        if (!AssetPacker::ParseWav(input, &sound, &error)) return Fail(options, error);
        sound.name = options.name;
        *packed = Assets::EncodeSoundAsset(sound);
    } else if (options.kind == "font") {
        Assets::FontAsset font{options.name, input};
        *packed = Assets::EncodeFontAsset(font);
    } else if (options.kind == "page") {
        Assets::WebPageAsset page{options.name, Assets::MakeWebPageFiller(options.name), input};
        *packed = Assets::EncodeWebPageAsset(page);
    } else {
        return Fail(options, "unknown kind '" + options.kind + "'");
    }
    return true;
}

// Decodes the packed bytes as the program will, by the name's own path rule.
bool ReadsBack(const Options& options, const std::vector<uint8_t>& packed) {
    Assets::AssetStatus status = Assets::AssetStatus::kBadData;
    if (options.kind == "texture") {
        Assets::DecipherStream in(Assets::AssetKind::kTexture);
        in.OpenMemory(packed.data(), packed.size());
        Assets::TextureAsset record;
        status = Assets::ParseTextureAsset(in, options.output, &record);
    } else if (options.kind == "sound") {
        Assets::DecipherStream in(Assets::AssetKind::kSound);
        in.OpenMemory(packed.data(), packed.size());
        Assets::SoundAsset record;
        status = Assets::ParseSoundAsset(in, options.output, &record);
    } else if (options.kind == "font") {
        Assets::DecipherStream in(Assets::AssetKind::kFont);
        in.OpenMemory(packed.data(), packed.size());
        Assets::FontAsset record;
        status = Assets::ParseFontAsset(in, options.output, &record);
    } else {
        Assets::DecipherStream in(Assets::AssetKind::kWebPage);
        in.OpenMemory(packed.data(), packed.size());
        Assets::WebPageAsset record;
        // The server loads the page by its name plus the stored extension.
        status = Assets::ParseWebPageAsset(in, options.name + ".x", &record);
    }
    return status == Assets::AssetStatus::kOk;
}

}  // namespace

int main(int argc, char** argv) {
    static StderrSink sink;
    SetDebugSink(&sink);
    SetLogEcho(false);

    Options options;
    if (!ParseArguments(argc, argv, &options)) return Usage();

    std::vector<uint8_t> input;
    if (options.kind != "texture") {
        std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(options.input);
        if (!bytes) return 1;
        input = std::move(*bytes);
        if (options.kind == "font" && input.empty()) {
            Fail(options, "empty font file");
            return 1;
        }
    }
    std::vector<uint8_t> packed;
    if (!Pack(options, input, &packed)) return 1;
    if (!ReadsBack(options, packed)) {
        Fail(options, "packed file does not read back as '" + options.output + "' (name '" + options.name + "')");
        return 1;
    }
    // A rebuild replaces the file; removing it first keeps the build output free of overwrite warnings.
    std::remove(options.output.c_str());
    return WriteWholeFile(options.output, packed) ? 0 : 1;
}
