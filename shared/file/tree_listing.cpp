// Recursive listing that remembers the folders it entered by device and inode, so a link
// loop ("a -> .") ends instead of recursing until the path is too long.
#include "shared/file/tree_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "shared/debug/debug.h"

namespace {

using FolderKey = std::pair<dev_t, ino_t>;

bool Cancelled(const std::atomic<bool>* cancel) {
    // A null cancel pointer means the walk cannot be cancelled; the flag is only polled, so
    // relaxed order is enough.
    return cancel && cancel->load(std::memory_order_relaxed);
}

// visited holds the device and inode of every folder entered, shared across the whole walk.
bool ListFolder(const std::string& folder, bool (*filter)(const std::string&), std::vector<ListedFile>* files,
                const std::atomic<bool>* cancel, std::set<FolderKey>* visited) {
    if (Cancelled(cancel)) return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        Log(kLogWarning, "Files", "Can not list directory : %s", folder.c_str());
        return false;
    }
    struct stat self;
    // The key is taken from the open directory's descriptor, so it matches what stat reports for
    // any link to it; a folder already in the set, or one fstat cannot describe, is passed over as
    // success.
    if (fstat(dirfd(dir), &self) != 0 || !visited->insert({self.st_dev, self.st_ino}).second) {
        closedir(dir);
        return true;  // entered before through another path
    }
    // Names are gathered and the stream closed before recursing, so open directory streams do not
    // pile up with depth.
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string entryPath = folder + "/" + name;
        struct stat info;
        // stat follows links: a linked folder counts as a folder, and a link whose target is gone
        // fails and is dropped.
        if (stat(entryPath.c_str(), &info) != 0) continue;  // a dangling link
        if (S_ISDIR(info.st_mode)) {
            // For example a link "a -> ." inside /x has the key of /x and is skipped here without
            // another opendir.
            if (visited->count({info.st_dev, info.st_ino})) continue;
            // A failure below stops the whole walk; files already appended stay in *files.
            if (!ListFolder(entryPath, filter, files, cancel, visited)) return false;
        } else if (S_ISREG(info.st_mode) && (!filter || filter(name))) {
            ListedFile file;
            file.path = entryPath;
            file.sizeBytes = static_cast<uint64_t>(info.st_size);
            // Example: 1700000000 s and 5 ns give 1700000000000000005.
            file.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
            files->push_back(std::move(file));
        }
    }
    return true;
}

}  // namespace

bool ListTree(const std::string& folder, bool (*filter)(const std::string& name), std::vector<ListedFile>* files,
              const std::atomic<bool>* cancel) {
    std::set<FolderKey> visited;
    return ListFolder(folder, filter, files, cancel, &visited);
}

bool IsSceneryFileName(const std::string& name) {
    static const char kSuffix[] = ".bgl";
    // sizeof counts the terminating zero, so length is 4; "MAP.BGL" lowers its last four
    // characters and matches.
    const size_t length = sizeof kSuffix - 1;
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kSuffix[i]) return false;
    }
    return true;
}
