// The other aircraft around the user, double-buffered: the receiver appends to the back list and
// swaps it in whole under the writer lock; readers copy the front list under the reader lock.
#pragma once

#include <memory>
#include <shared_mutex>

#include "varnel/data_world_queries.h"

namespace Zel {

class TrafficListCache {
public:
    TrafficListCache();

    /// Receiver thread: the list being filled.
    TrafficList& Back() { return *back; }
    /// Receiver thread: the back list becomes the published one; the new back list is emptied.
    void Publish();
    /// Nothing in range: invalid, both lists empty.
    void Clear();

    /// Any thread: copies the published list (its count and that many entries); false while
    /// there is none.
    bool Copy(TrafficList& out) const;

private:
    mutable std::shared_mutex lock;
    bool valid = false;
    std::unique_ptr<TrafficList> front;
    std::unique_ptr<TrafficList> back;
};

}  // namespace Zel
