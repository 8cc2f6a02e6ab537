// What a binary cache was built from: the scenery and text folders and every source file's
// size and modification time. A cache whose sources differ from the current ones is stale.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "shared/file/tree_listing.h"

struct CacheSources {
    std::string primaryPath;        ///< scenery folder as configured
    std::string textPath;           ///< text folder as configured
    std::vector<ListedFile> files;  ///< scenery files, then the text files (size 0 when absent)

    bool operator==(const CacheSources& other) const;
    bool operator!=(const CacheSources& other) const { return !(*this == other); }
};

/// Lists the scenery files below primaryPath and states the text files of textPath. False when
/// the scenery folder could not be listed (the text files are still stated) or on cancel.
bool CollectCacheSources(const std::string& primaryPath, const std::string& textPath,
                         const std::atomic<bool>* cancel, CacheSources* sources);

/// The four text files the loader reads, in the order it reads them.
extern const char* const kNavTextFiles[4];
