/*
 * Whole-file reads and writes, an atomic replace, folder listing, folder creation and the per-user
 * folder under the platform's documents folder, all over POSIX calls. ReadWholeFile and
 * WriteWholeFile go through FileDirect, which logs its own failure before these functions add
 * theirs. ReplaceWholeFile works on a raw descriptor so it can sync, rename and sync the folder.
 * ListFiles and CreateFolders recurse by path, joining parts with '/'.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/user_dirs.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace {
// Whole-file read and write refuse 2^32 bytes and more, which keeps a write's size inside the
// uint32_t count File::Write takes.
constexpr int64_t kMaxWholeFileSize = int64_t(1) << 32;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    FileDirect file;
    if (!file.OpenForRead(path)) {
        Log(kLogError, "Files", "Unable to open file \"%s\"", path.c_str());
        return std::nullopt;
    }
    int64_t size = file.Size();
    std::vector<uint8_t> bytes;
    // A failed Size gives -1 and fails here.
    bool ok = size >= 0 && size < kMaxWholeFileSize;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            // Pieces of at most 2^30 bytes keep each count inside uint32_t; a 3 GiB file takes
            // three reads, more if Read returns short counts.
            uint32_t chunk = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 30));
            uint32_t got = file.Read(bytes.data() + done, chunk);
            // Read returns 0 both on error and at an early end of file, for instance when the file
            // shrank after Size; either ends the loop as a failure instead of spinning.
            if (got == 0) ok = false;
            done += got;
        }
    }
    file.Close();
    if (!ok) {
        Log(kLogError, "Files", "Unable to read whole file \"%s\"", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

bool WriteWholeFile(const std::string& path, const void* bytes, size_t size) {
    FileDirect file;
    if (!file.Create(path)) {
        Log(kLogError, "Files", "Unable to open file \"%s\"", path.c_str());
        return false;
    }
    bool ok = size < kMaxWholeFileSize;
    if (ok) {
        // No write is issued for zero bytes, so an empty vector, whose data() may be null, still
        // gives an empty file.
        int32_t written = size == 0 ? 0 : file.Write(bytes, static_cast<uint32_t>(size));
        // Write returns count only when every byte went out, and -1 otherwise.
        ok = written >= 0 && static_cast<size_t>(written) == size;
    }
    file.Close();
    if (!ok) {
        Log(kLogError, "Files", "Unable to write whole file \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t size) {
    // The temporary file lies in the same folder, so the rename cannot cross file systems.
    std::string temporary = path + ".tmp-XXXXXX";
    // mkostemp replaces the six X's with a unique suffix and creates the file exclusively, so
    // concurrent replacements of one path use different temporary files.
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        Log(kLogError, "Files", "Unable to create file \"%s\" error %u", temporary.c_str(), static_cast<unsigned>(errno));
        return false;
    }
    // mkostemp makes the file for the owner only; the file it replaces is an ordinary one.
    fchmod(fd, 0644);
    const char* data = static_cast<const char*>(bytes);
    size_t done = 0;
    bool ok = true;
    while (ok && done < size) {
        ssize_t put = write(fd, data + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        ok = put > 0;
        if (ok) done += static_cast<size_t>(put);
    }
    // Without the fsync before the rename, a crash could leave the new name on a file whose data
    // never reached the disk.
    if (ok && fsync(fd) != 0) ok = false;
    // Taken now, before close can change errno; it is used only if a step above failed.
    unsigned code = static_cast<unsigned>(errno);
    // close can report a delayed write error, so its failure counts too when everything before
    // went well.
    if (close(fd) != 0 && ok) {
        ok = false;
        code = static_cast<unsigned>(errno);
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        code = static_cast<unsigned>(errno);
    }
    if (!ok) {
        // The temporary file is removed on every failure, so the old file stays untouched.
        unlink(temporary.c_str());
        Log(kLogError, "Files", "Unable to write whole file \"%s\" error %u", path.c_str(), code);
        return false;
    }
    // The rename itself is on disk once the folder is.
    size_t slash = path.find_last_of('/');
    // Example: "a.txt" gives ".", "/a.txt" gives "/", "x/y/a.txt" gives "x/y".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        // A failure here is not reported: the new file is already in place under its name.
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

bool ListFiles(const std::string& folder, std::vector<std::string>* files, bool recursive) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        Log(kLogWarning, "Files", "Can not list directory : %s", folder.c_str());
        return false;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // The order of readdir is arbitrary; name order keeps loading stable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string entryPath = folder + "/" + name;
        // IsFolder follows links, so a linked folder is descended into; anything else, a dangling
        // link or a device included, is listed as a file.
        if (IsFolder(entryPath)) {
            // Without recursive, sub-folders are passed over and listing goes on.
            if (recursive && !ListFiles(entryPath, files, true)) return false;
        } else {
            files->push_back(entryPath);
        }
    }
    return true;
}

std::string GetDocumentsFolder() {
    std::string folder = Platform::DocumentsFolder();
    if (folder.empty()) Log(kLogError, "Files", "Unable to get folder path.");
    return folder;
}

std::string GetUserFolder() {
    std::string documents = GetDocumentsFolder();
    if (documents.empty()) return std::string();
    // Empty documents folder gives empty, never a relative fixed name.
    return AppendSeparator(documents) + "Varnel";
}

std::string AppendSeparator(const std::string& path) {
    return path + "/";
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolders(const std::string& folder) {
    // Empty gives false and an existing folder true, ending the recursion; "a/b/c" with only "a"
    // present creates "a/b" through the recursive call, then "a/b/c".
    if (folder.empty() || IsFolder(folder)) return !folder.empty();
    size_t slash = folder.find_last_of('/');
    // slash > 0 stops at the root of an absolute path, so "/x" does not recurse into an empty
    // name.
    if (slash != std::string::npos && slash > 0 && !CreateFolders(folder.substr(0, slash))) return false;
    // Another thread or process may create it between the check and here.
    return mkdir(folder.c_str(), 0755) == 0 || IsFolder(folder);
}

bool IsExistingFile(const std::string& path) {
    struct stat info;
    // A dangling link fails stat and counts as missing; a device or socket counts as a file.
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}
