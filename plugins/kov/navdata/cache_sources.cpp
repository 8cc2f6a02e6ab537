// Gathering and comparing the sources of the binary cache.
#include "plugins/kov/navdata/cache_sources.h"

#include <sys/stat.h>

// Clear compares the file lists position by position, so this order fixes where each text file
// sits at the end of the list; reordering it makes every existing cache compare as stale.
const char* const kNavTextFiles[4] = {"navaids.txt", "airports.txt", "waypoints.txt", "ats.txt"};

// Two source sets match only when both folder strings are identical and the file lists agree entry
// by entry, in the same order, on path, size and modification time; the same files listed in
// another order count as different.
bool CacheSources::operator==(const CacheSources& other) const {
    if (primaryPath != other.primaryPath || textPath != other.textPath || files.size() != other.files.size()) {
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const ListedFile& a = files[i];
        const ListedFile& b = other.files[i];
        if (a.path != b.path || a.sizeBytes != b.sizeBytes || a.modifiedNs != b.modifiedNs) return false;
    }
    return true;
}

bool CollectCacheSources(const std::string& primaryPath, const std::string& textPath,
                         const std::atomic<bool>* cancel, CacheSources* sources) {
    sources->primaryPath = primaryPath;
    sources->textPath = textPath;
    sources->files.clear();
    std::string scenery = primaryPath;
    while (scenery.size() > 1 && scenery.back() == '/') scenery.pop_back();
    bool listed = ListTree(scenery, IsSceneryFileName, &sources->files, cancel);
    // The four text entries are appended even when the scenery listing failed, so they always
    // occupy the last four slots.
    for (const char* name : kNavTextFiles) {
        ListedFile file;
        file.path = textPath + name;
        struct stat info;
        // A text file that can not be stated keeps the size and time ListedFile starts with, but
        // still takes its slot.
        if (stat(file.path.c_str(), &info) == 0) {
            file.sizeBytes = static_cast<uint64_t>(info.st_size);
            // Seconds and nanoseconds are folded into one count; e.g. 12 s and 500 ns give
            // 12000000500.
            file.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        }
        sources->files.push_back(std::move(file));
    }
    return listed;
}
