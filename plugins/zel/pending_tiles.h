// The tiles asked for and not yet answered, each under the request id it was sent with, so a
// reply lands exactly where its request pointed and a stray reply is recognised.
#pragma once

#include <cstddef>
#include <deque>

#include "plugins/zel/grid_cache.h"
#include "simconnect/simconnect.h"

namespace Zel {

class PendingTiles {
public:
    /// Enough for several rounds of every level; beyond it the oldest entries are dropped, since
    /// their replies are evidently lost.
    static constexpr size_t kLimit = 4096;

    void Add(const TileBox& tile, DWORD requestId);
    /// Removes the entry of the request id into tile; false when there is none.
    bool Take(DWORD requestId, TileBox& tile);
    void Clear() { entries.clear(); }
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        TileBox tile;
        DWORD requestId;
    };
    std::deque<Entry> entries;
};

}  // namespace Zel
