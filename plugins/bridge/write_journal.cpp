#include "plugins/bridge/write_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "shared/debug/debug.h"

namespace Bridge {

void WriteJournal::Load() {
    applied.clear();
    lastUse.clear();
    if (path.empty()) return;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return;
    uint64_t origin = 0, sequence = 0, use = 0;
    int fields = 0;
    while ((fields = std::fscanf(file, "%" SCNx64 " %" SCNu64 " %" SCNu64, &origin, &sequence, &use)) == 3 &&
           applied.size() < kOriginLimit) {
        applied[origin] = sequence;
        lastUse[origin] = use;
        if (use > saves) saves = use;
    }
    if (fields != EOF && applied.size() < kOriginLimit)
        Log(kLogWarning, "Bridge", "Write record %s is damaged; read up to the damage", path.c_str());
    std::fclose(file);
}

bool WriteJournal::Save(const std::map<uint64_t, uint64_t>& latest) {
    ++saves;
    for (const auto& [origin, sequence] : latest) {
        auto found = applied.find(origin);
        if (found == applied.end() || found->second != sequence) lastUse[origin] = saves;
        applied[origin] = sequence;
    }
    // The display not heard from longest goes first.
    while (applied.size() > kOriginLimit) {
        auto oldest = lastUse.begin();
        for (auto it = lastUse.begin(); it != lastUse.end(); ++it)
            if (it->second < oldest->second) oldest = it;
        applied.erase(oldest->first);
        lastUse.erase(oldest);
    }
    if (path.empty()) return true;
    std::string text;
    char line[80];
    for (const auto& [origin, sequence] : applied) {
        std::snprintf(line, sizeof line, "%" PRIx64 " %" PRIu64 " %" PRIu64 "\n", origin, sequence, lastUse[origin]);
        text += line;
    }
    // A new file renamed over the old: a source killed half way leaves the old record whole.
    const std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ok = close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) Log(kLogError, "Bridge", "Unable to write the write record %s", path.c_str());
    return ok;
}

}  // namespace Bridge
