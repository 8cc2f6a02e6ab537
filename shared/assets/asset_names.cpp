// Name rules of the asset header check.
#include "shared/assets/asset_names.h"

namespace Assets {

namespace {

// The path without the extension of its last component (a dot inside a folder name is kept).
std::string WithoutExtension(const std::string& path) {
    size_t folderEnd = path.find_last_of("/\\");
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (folderEnd != std::string::npos && dot < folderEnd)) return path;
    return path.substr(0, dot);
}

}  // namespace

std::string AssetBaseName(const std::string& path) {
    std::string stem = WithoutExtension(path);
    size_t folderEnd = stem.find_last_of("/\\");
    return folderEnd == std::string::npos ? stem : stem.substr(folderEnd + 1);
}

std::string WebPageName(const std::string& path) {
    std::string stem = WithoutExtension(path);
    size_t backslash = stem.rfind('\\');
    return backslash == std::string::npos ? stem : stem.substr(backslash + 1);
}

}  // namespace Assets
