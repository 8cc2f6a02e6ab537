// Finds files by names spelt with the wrong case or with '\' separators, as asset and page paths
// written for a case-insensitive file system are.
#pragma once

#include <string>

namespace Platform {

/// The path of an existing file or folder that `path` names: `path` itself when it exists as
/// given; otherwise, with '\' read as '/', each component matched against its folder's entries
/// without regard to ASCII case (an exact entry wins, then the first match in byte order).
/// "." and ".." are kept as they are. Empty when nothing matches. Reads folders; thread-safe.
std::string FindPathIgnoringCase(const std::string& path);

}  // namespace Platform
