// Case-insensitive path resolution, one component at a time.
#include "platform/path_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace Platform {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return b[i] == '\0';
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The entry of `folder` (as a prefix ending in '/' or empty for the working folder) that matches
// `name` ignoring case; empty if none.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string best;
    while (struct dirent* entry = readdir(dir)) {
        if (!EqualIgnoringCase(name, entry->d_name)) continue;
        // Several spellings may match; take the least in byte order so the answer is stable.
        if (best.empty() || best.compare(entry->d_name) > 0) best = entry->d_name;
    }
    closedir(dir);
    return best;
}

}  // namespace

std::string FindPathIgnoringCase(const std::string& path) {
    if (path.empty()) return std::string();
    if (Exists(path)) return path;

    bool absolute = path[0] == '/' || path[0] == '\\';
    std::string resolved = absolute ? "/" : "";
    for (const std::string& part : SplitComponents(path)) {
        std::string next = resolved + part;
        if (part != "." && part != ".." && !Exists(next)) {
            std::string match = MatchInFolder(resolved, part);
            if (match.empty()) return std::string();
            next = resolved + match;
        }
        resolved = next + "/";
    }
    if (resolved.size() > 1) resolved.pop_back();
    return Exists(resolved) ? resolved : std::string();
}

}  // namespace Platform
