/*
 * Keeps, per origin, the last applied sequence and the save count when it last changed. Each
 * change is appended to an open file as a text line. Load reads the file, caps the record through
 * an empty Save, then compacts the file with Rewrite. Save appends only changed origins and falls
 * back to Rewrite after an eviction, past kLineLimit lines, or when no file is open.
 */
#include "plugins/bridge/write_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "shared/debug/debug.h"

namespace Bridge {

namespace {
// Hex origin, then decimal sequence and save count. Three 64-bit values need at most 16 + 20 + 20
// characters plus separators, well under 80.
void AppendLine(std::string& text, uint64_t origin, uint64_t sequence, uint64_t use) {
    char line[80];
    std::snprintf(line, sizeof line, "%" PRIx64 " %" PRIu64 " %" PRIu64 "\n", origin, sequence, use);
    text += line;
}
}  // namespace

// fd is -1 from its member initialiser, so the Close inside the assignment closes nothing.
WriteJournal::WriteJournal(WriteJournal&& other) noexcept {
    *this = std::move(other);
}

WriteJournal& WriteJournal::operator=(WriteJournal&& other) noexcept {
    if (this == &other) return *this;
    Close();
    path = std::move(other.path);
    // other's fd becomes -1 so its destructor does not close the file now owned here.
    fd = std::exchange(other.fd, -1);
    lines = other.lines;
    applied = std::move(other.applied);
    lastUse = std::move(other.lastUse);
    saves = other.saves;
    return *this;
}

WriteJournal::~WriteJournal() {
    Close();
}

void WriteJournal::Close() {
    if (fd >= 0) close(fd);
    fd = -1;
}

void WriteJournal::Load() {
    Close();
    applied.clear();
    lastUse.clear();
    saves = 0;
    if (path.empty()) return;
    if (FILE* file = std::fopen(path.c_str(), "r")) {
        uint64_t origin = 0, sequence = 0, use = 0;
        int fields = 0;
        // A later line for the same origin overwrites an earlier one. saves resumes at the highest
        // count read, so new changes rank as newer.
        while ((fields = std::fscanf(file, "%" SCNx64 " %" SCNu64 " %" SCNu64, &origin, &sequence, &use)) == 3) {
            applied[origin] = sequence;
            lastUse[origin] = use;
            if (use > saves) saves = use;
        }
        // fscanf returns EOF only at a clean end. A shorter match means a damaged line.
        if (fields != EOF)
            Log(kLogWarning, "Bridge", "Write record %s is damaged; read up to the damage", path.c_str());
        std::fclose(file);
    }
    // The empty map adds no text but still evicts beyond kOriginLimit, and Rewrite then writes the
    // compacted file.
    Save({});  // keeps the newest origins only
    Rewrite();
}

bool WriteJournal::Rewrite() {
    Close();
    std::string text;
    for (const auto& [origin, sequence] : applied) AppendLine(text, origin, sequence, lastUse[origin]);
    // A new file renamed over the old: a source killed half way leaves the old record whole.
    const std::string temporary = path + ".new";
    int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A partial write counts as failure.
    bool ok = out >= 0 && write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (out >= 0) ok = close(out) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    // fd reopens only after the rename. On failure it stays -1, so the next Save that has text
    // tries Rewrite again.
    if (ok) fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    lines = applied.size();
    if (!ok || fd < 0) Log(kLogError, "Bridge", "Unable to write the write record %s", path.c_str());
    return ok && fd >= 0;
}

bool WriteJournal::Save(const std::map<uint64_t, uint64_t>& latest) {
    ++saves;
    std::string text;
    for (const auto& [origin, sequence] : latest) {
        auto found = applied.find(origin);
        // An unchanged sequence appends nothing, so a repeated ack costs no file write.
        if (found != applied.end() && found->second == sequence) continue;
        applied[origin] = sequence;
        lastUse[origin] = saves;
        AppendLine(text, origin, sequence, saves);
    }
    // The display not heard from longest goes first.
    bool evicted = false;
    // A linear scan finds the smallest lastUse. A tie keeps the lowest origin, since only a
    // strictly smaller count replaces it. For example, with A last used at 3 and B at 1, B goes.
    while (applied.size() > kOriginLimit) {
        auto oldest = lastUse.begin();
        for (auto it = lastUse.begin(); it != lastUse.end(); ++it)
            if (it->second < oldest->second) oldest = it;
        applied.erase(oldest->first);
        lastUse.erase(oldest);
        evicted = true;
    }
    // Eviction has already capped the record in memory, even when no file is kept.
    if (path.empty() || text.empty()) return true;
    lines += static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    // Appending cannot remove an evicted origin's lines, so only a whole rewrite drops them.
    if (evicted || lines > kLineLimit || fd < 0) return Rewrite();
    if (write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())) return true;
    Log(kLogError, "Bridge", "Unable to write the write record %s", path.c_str());
    return false;
}

}  // namespace Bridge
