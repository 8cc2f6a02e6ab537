// The names an asset's header must carry for the path it is loaded from.
#pragma once

#include <string>

namespace Assets {

/// The file name without folder and extension; '/' and '\' both end a folder.
/// "data\SND\Traffic.sndx" -> "Traffic".
std::string AssetBaseName(const std::string& path);

/// The name a stored web page carries: the path without its last extension, and of that only
/// the part after the last backslash. "data/html/index.htmlx" -> "data/html/index".
std::string WebPageName(const std::string& path);

}  // namespace Assets
