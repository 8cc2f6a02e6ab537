// The four asset loaders: path lookup, deciphering stream, decoding, and each kind's messages.
#include "shared/assets/asset_reader.h"

#include "platform/path_lookup.h"
#include "shared/assets/asset_parse.h"
#include "shared/assets/decipher_stream.h"
#include "shared/debug/debug.h"

namespace Assets {

namespace {

// One kind's log wording; a null text means that outcome logs nothing.
struct KindMessages {
    const char* module;
    const char* loading;
    const char* cannotOpen;
    const char* badData;
};

const KindMessages kTextureMessages = {"Texture", "Loading texture '%s'", "Can not open texture %s for loading",
                                       "Error loading texture data %s"};
const KindMessages kSoundMessages = {"Sound", "Loading sound '%s'", "Can not open sound %s for loading",
                                     "Error loading sound data %s"};
// With no cannotOpen text, a font that cannot be opened logs only its loading line here.
const KindMessages kFontMessages = {"Font", "Loading font '%s'", nullptr, "Unable to install font - %s"};

// Every load runs one sequence: log the loading line, open exactly and then by case-insensitive
// match, parse, then log by status. A failed open keeps kCannotOpen without calling parse, so
// parsers only ever see an opened stream. A null messages pointer silences every line.
template <typename Record, typename Parser>
AssetStatus Load(AssetKind kind, const KindMessages* messages, const std::string& path, Parser parse,
                 Record* out) {
    if (messages) Log(kLogInfo, messages->module, messages->loading, path.c_str());
    DecipherStream stream(kind);
    AssetStatus status = AssetStatus::kCannotOpen;
    if (OpenAssetFile(path, &stream)) status = parse(stream, path, out);
    // The cannotOpen text is optional per kind, so it is tested separately from messages.
    if (messages && status == AssetStatus::kCannotOpen && messages->cannotOpen)
        Log(kLogError, messages->module, messages->cannotOpen, path.c_str());
    if (messages && status == AssetStatus::kBadData)
        Log(kLogError, messages->module, messages->badData, path.c_str());
    return status;
}

}  // namespace

// The case-insensitive lookup runs only after the exact open fails.
bool OpenAssetFile(const std::string& path, DecipherStream* stream) {
    if (stream->OpenFile(path)) return true;
    std::string found = Platform::FindPathIgnoringCase(path);
    // An empty lookup result, or one equal to path, is not opened again because that open has
    // already failed.
    return !found.empty() && found != path && stream->OpenFile(found);
}

AssetStatus LoadTextureAsset(const std::string& path, TextureAsset* out) {
    return Load(AssetKind::kTexture, &kTextureMessages, path, ParseTextureAsset, out);
}

AssetStatus LoadSoundAsset(const std::string& path, SoundAsset* out) {
    return Load(AssetKind::kSound, &kSoundMessages, path, ParseSoundAsset, out);
}

AssetStatus LoadFontAsset(const std::string& path, FontAsset* out) {
    return Load(AssetKind::kFont, &kFontMessages, path, ParseFontAsset, out);
}

AssetStatus LoadWebPageAsset(const std::string& path, WebPageAsset* out) {
    // A null messages pointer makes Load skip all three Log calls.
    return Load(AssetKind::kWebPage, static_cast<const KindMessages*>(nullptr), path, ParseWebPageAsset, out);
}

}  // namespace Assets
