// A display's own storage for the blocks that hold texts or pointers. Readers on any thread get
// pointers into it that stay valid while the bridge is loaded: texts are replaced under the
// block's text lock, the mode texts of block 35 are kept once each, and a failure table whose
// shape changes is built anew beside the old one.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "plugins/bridge/content_codec.h"
#include "varnel/data_fma.h"

class NavigationDatabase;

namespace Bridge {

class ContentStore {
public:
    ContentStore();
    ContentStore(const ContentStore&) = delete;
    ContentStore& operator=(const ContentStore&) = delete;

    /// Main thread: takes a sample of content block id; false (nothing changed) when refused.
    bool Apply(int32_t id, const uint8_t* data, size_t size);
    /// Any thread: the block as readers see it, or null for an ID this store does not keep.
    void* Block(int32_t id);
    /// Main thread: what block 6 points at as its database.
    void SetDatabase(NavigationDatabase* database);

private:
    struct FailureTable {
        DataFailures block;
        std::vector<std::unique_ptr<DataFailures::Failure>> owned;
    };

    const char* Intern(const std::string& text);
    bool ApplyFailures(const RemoteFailures& remote);

    std::mutex textLock;
    DataFlightIdent flightIdent;
    DataFma fma;
    DataAirData airData;
    DataPayload payload;
    DataNavReceiver navReceiver;
    DataFlightManagement flightManagement;
    NavigationDatabase* database = nullptr;

    std::set<std::string> fmaTexts;
    std::vector<std::unique_ptr<FailureTable>> failureTables;
    std::atomic<DataFailures*> failures{nullptr};
};

}  // namespace Bridge
