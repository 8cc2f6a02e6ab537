// Loading asset files into plain records: the path is opened as given, else by a case-insensitive
// match (backslashes read as separators), then deciphered and decoded. Texture, sound and font
// loads log their kind's messages; web pages log nothing, their server words its own.
#pragma once

#include <string>

#include "shared/assets/asset_format.h"
#include "shared/assets/font_asset.h"
#include "shared/assets/sound_asset.h"
#include "shared/assets/texture_asset.h"
#include "shared/assets/web_page_asset.h"

namespace Assets {

class DecipherStream;

/// Logs "Loading texture '%s'" (info), then on failure "Can not open texture %s for loading" or
/// "Error loading texture data %s" (error), module "Texture".
[[nodiscard]] AssetStatus LoadTextureAsset(const std::string& path, TextureAsset* out);
/// The same with "Loading sound '%s'", "Can not open sound %s for loading" and
/// "Error loading sound data %s", module "Sound".
[[nodiscard]] AssetStatus LoadSoundAsset(const std::string& path, SoundAsset* out);
/// Logs "Loading font '%s'" (info); a file that cannot be opened adds nothing (the caller's
/// install step reports it); bad data logs "Unable to install font - %s" (error), module "Font".
[[nodiscard]] AssetStatus LoadFontAsset(const std::string& path, FontAsset* out);
/// A stored web page (the path with its "x"); logs nothing.
[[nodiscard]] AssetStatus LoadWebPageAsset(const std::string& path, WebPageAsset* out);

/// Opens the file an asset path names, exactly or by case-insensitive match. Logs nothing.
[[nodiscard]] bool OpenAssetFile(const std::string& path, DecipherStream* stream);

}  // namespace Assets
