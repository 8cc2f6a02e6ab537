// Decoding of each asset kind from a deciphering stream into its plain record. Nothing is
// logged here; the loaders (asset_reader.h) word the messages.
#pragma once

#include <string>

#include "shared/assets/asset_format.h"
#include "shared/assets/decipher_stream.h"
#include "shared/assets/font_asset.h"
#include "shared/assets/sound_asset.h"
#include "shared/assets/texture_asset.h"
#include "shared/assets/web_page_asset.h"

namespace Assets {

/// Reads magic, version and name. kBadData on a short read, a wrong magic, or a name whose
/// AssetBaseName differs from expectedBaseName (compared exactly).
[[nodiscard]] AssetStatus ParseAssetHeader(DecipherStream& in, const std::string& expectedBaseName,
                                           std::string* name);

/// Each returns kOk with *out filled, or kBadData with *out unspecified. requestedPath is the
/// path the caller asked for; its name rule decides whether the stored name matches.
[[nodiscard]] AssetStatus ParseTextureAsset(DecipherStream& in, const std::string& requestedPath,
                                            TextureAsset* out);
[[nodiscard]] AssetStatus ParseSoundAsset(DecipherStream& in, const std::string& requestedPath,
                                          SoundAsset* out);
[[nodiscard]] AssetStatus ParseFontAsset(DecipherStream& in, const std::string& requestedPath,
                                         FontAsset* out);
[[nodiscard]] AssetStatus ParseWebPageAsset(DecipherStream& in, const std::string& requestedPath,
                                            WebPageAsset* out);

}  // namespace Assets
