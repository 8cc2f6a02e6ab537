// The source's record of the last write it applied from each display, kept in a file so that
// the next run of the source knows it too: a display sends again what it never saw acknowledged,
// and what a run before applied is not applied a second time. Each step's writes are appended as
// one line per display before they are handed on (one short write to an open file, so a source
// killed in between rarely loses anything); the file is rewritten whole when it grows long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Bridge {

class WriteJournal {
public:
    /// An empty path keeps the record in memory only.
    explicit WriteJournal(std::string path = std::string()) : path(std::move(path)) {}
    WriteJournal(const WriteJournal&) = delete;
    WriteJournal& operator=(const WriteJournal&) = delete;
    WriteJournal(WriteJournal&& other) noexcept;
    WriteJournal& operator=(WriteJournal&& other) noexcept;
    ~WriteJournal();

    /// Reads the file (the last line of an origin wins) and rewrites it short; a missing file is
    /// an empty record, a damaged one is read up to the damage (logged).
    void Load();
    /// Records these writes as applied; false (logged) when the file could not take them.
    bool Save(const std::map<uint64_t, uint64_t>& applied);

    const std::map<uint64_t, uint64_t>& Applied() const { return applied; }

    /// Origins remembered at most; each run of a display is a new one.
    static constexpr size_t kOriginLimit = 256;
    /// Lines appended before the file is rewritten whole.
    static constexpr size_t kLineLimit = 4096;

private:
    bool Rewrite();
    void Close();

    std::string path;
    int fd = -1;
    size_t lines = 0;
    std::map<uint64_t, uint64_t> applied;
    std::map<uint64_t, uint64_t> lastUse;  // origin to save count when it last changed
    uint64_t saves = 0;
};

}  // namespace Bridge
