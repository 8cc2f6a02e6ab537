// The source's record of the last write it applied from each display, kept in a file so that
// the next run of the source knows it too: a display sends again what it never saw acknowledged,
// and what a run before applied is not applied a second time. The file is replaced whole before
// the writes of a step are handed on.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Bridge {

class WriteJournal {
public:
    /// An empty path keeps the record in memory only.
    explicit WriteJournal(std::string path = std::string()) : path(std::move(path)) {}

    /// Reads the file; a missing file is an empty record, a damaged one is logged and ignored.
    void Load();
    /// Replaces the file with the record after these writes; false (logged) when it could not.
    bool Save(const std::map<uint64_t, uint64_t>& applied);

    const std::map<uint64_t, uint64_t>& Applied() const { return applied; }

    /// Origins remembered at most; each run of a display is a new one.
    static constexpr size_t kOriginLimit = 256;

private:
    std::string path;
    std::map<uint64_t, uint64_t> applied;
    std::map<uint64_t, uint64_t> lastUse;  // origin to save count when it last changed
    uint64_t saves = 0;
};

}  // namespace Bridge
