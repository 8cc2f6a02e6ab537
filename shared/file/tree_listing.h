// A recursive listing of the files below a folder with their sizes and modification times,
// for readers of large data folders (the scenery walk) and for telling whether such a folder
// changed since a cache was built from it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct ListedFile {
    std::string path;        ///< folder + "/" + names
    uint64_t sizeBytes = 0;
    int64_t modifiedNs = 0;  ///< modification time, nanoseconds since the epoch
};

/// Appends every file below the folder whose name passes the filter (null: every file),
/// folder by folder sorted by name. Linked folders are followed once each: a link back to a
/// folder already listed (a loop) is passed over. False (logged) when the folder or one
/// below it can not be listed, or when cancel became true.
bool ListTree(const std::string& folder, bool (*filter)(const std::string& name), std::vector<ListedFile>* files,
              const std::atomic<bool>* cancel = nullptr);

/// True when the name ends in ".bgl" in any case.
bool IsSceneryFileName(const std::string& name);
