// Swapping and copying the traffic list.
#include "plugins/zel/traffic_list_cache.h"

#include <algorithm>
#include <mutex>

namespace Zel {

// Both lists are allocated once; Publish swaps the pointers, not the entries.
TrafficListCache::TrafficListCache() : front(std::make_unique<TrafficList>()), back(std::make_unique<TrafficList>()) {}

void TrafficListCache::Publish() {
    // The exclusive lock keeps readers from copying the front list during the swap.
    std::unique_lock<std::shared_mutex> guard(lock);
    valid = true;
    front.swap(back);
    // The old front list, now at the back, starts the next reply empty.
    back->count = 0;
}

void TrafficListCache::Clear() {
    std::unique_lock<std::shared_mutex> guard(lock);
    valid = false;
    front->count = 0;
    back->count = 0;
}

bool TrafficListCache::Copy(TrafficList& out) const {
    std::shared_lock<std::shared_mutex> guard(lock);
    if (!valid) return false;
    // Clamping keeps a stray count from reading or writing past kMaxEntries entries.
    int32_t n = std::clamp<int32_t>(front->count, 0, TrafficList::kMaxEntries);
    out.count = n;
    std::copy(front->entries, front->entries + n, out.entries);
    return true;
}

}  // namespace Zel
