/*
 * Finds the user's documents folder by checking, in order, the XDG_DOCUMENTS_DIR environment
 * variable, the entry in user-dirs.dirs and Documents under the home folder. The home folder comes
 * from HOME or, when that is unset or empty, from the password database.
 */
#include "platform/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace Platform {

static std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r fills entry with strings stored in buffer, and found stays null when the user has
    // no entry.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs; empty if absent.
static std::string DocumentsFromUserDirs(const std::string& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string folder = (configHome && *configHome) ? configHome : home + "/.config";
    std::ifstream in(folder + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // Only lines that begin exactly with the key count, and the first such line decides even
        // when its value is then rejected.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded, so "$HOME/Docs" becomes home + "/Docs".
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        // A documents folder equal to home means "not set" for XDG.
        if (value.empty() || value[0] != '/' || value == home || value == home + "/") return std::string();
        return value;
    }
    return std::string();
}

std::string DocumentsFolder() {
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (documents && *documents) return documents;
    std::string home = HomeFolder();
    if (home.empty()) return std::string();
    std::string fromUserDirs = DocumentsFromUserDirs(home);
    if (!fromUserDirs.empty()) return fromUserDirs;
    return home + "/Documents";
}

}  // namespace Platform
