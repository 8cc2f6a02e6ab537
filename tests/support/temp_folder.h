// Temporary folders for tests, removed with everything in them when the object goes.
#pragma once

#include <string>
#include <vector>

namespace TestSupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    /// Path of a name inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

/// Points HOME and XDG_CONFIG_HOME at a fresh folder (and clears XDG_DOCUMENTS_DIR) for the
/// object's life, so the user folder is <home>/Documents/Varnel. Restores them afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();

    const std::string& Path() const { return folder.Path(); }
    std::string Documents() const { return folder / "Documents"; }
    std::string UserFolder() const { return folder / "Documents/Varnel"; }
    /// Creates Documents/Varnel.
    void CreateUserFolder() const;

private:
    TempFolder folder;
    std::vector<std::pair<std::string, std::string>> saved;
};

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
bool FileExists(const std::string& path);
void MakeFolders(const std::string& path);
void RemoveTree(const std::string& path);
/// Copies a file byte for byte.
void CopyFile(const std::string& from, const std::string& to);

}  // namespace TestSupport
