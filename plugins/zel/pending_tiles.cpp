// Remembering and matching tile requests.
#include "plugins/zel/pending_tiles.h"

namespace Zel {

void PendingTiles::Add(const TileBox& tile, DWORD requestId) {
    if (entries.size() >= kLimit) entries.pop_front();
    entries.push_back(Entry{tile, requestId});
}

bool PendingTiles::Take(DWORD requestId, TileBox& tile) {
    // Replies come back roughly in request order, so the match is usually near the front.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->requestId != requestId) continue;
        tile = it->tile;
        entries.erase(it);
        return true;
    }
    return false;
}

}  // namespace Zel
