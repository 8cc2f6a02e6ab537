/*
 * Makes private temporary folders and a temporary home for tests, with small file helpers.
 * TempHome holds a TempFolder, points the home variables at it, and puts the saved values back in
 * its destructor. A TempFolder is removed with everything in it when it goes.
 */
#include "tests/support/temp_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/varnel-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempFolder::~TempFolder() {
    // Removal errors are ignored, so a destructor never throws.
    RemoveTree(path);
}

TempHome::TempHome() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
        const char* value = std::getenv(name);
        // A sentinel value marks a variable that was unset, so the destructor unsets it again
        // instead of setting it.
        saved.emplace_back(name, value ? value : "\x01unset");
    }
    // The folder member is constructed before this body runs, so its path already exists.
    setenv("HOME", folder.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
}

TempHome::~TempHome() {
    for (const auto& [name, value] : saved) {
        if (value == "\x01unset")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

void TempHome::CreateUserFolder() const {
    MakeFolders(UserFolder());
}

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream is checked after writing, so this covers both a failed open and a failed write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A missing or unreadable file yields an empty string, not an error.
    return text.str();
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void MakeFolders(const std::string& path) {
    std::filesystem::create_directories(path);
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void CopyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace TestSupport
