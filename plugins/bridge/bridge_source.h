// The machine with the simulator link: publishes the configured blocks when they change (at most
// once per simulation step) and applies the writes displays send, in order, one per ID per step.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "plugins/bridge/block_codec.h"
#include "plugins/bridge/bridge_settings.h"
#include "plugins/bridge/dds_link.h"
#include "plugins/bridge/write_ack.h"
#include "plugins/bridge/write_journal.h"

class ISystem;
class NavigationDatabase;

namespace Bridge {

class BridgeSource {
public:
    BridgeSource() = default;
    BridgeSource(const BridgeSource&) = delete;
    BridgeSource& operator=(const BridgeSource&) = delete;
    ~BridgeSource();

    bool Start(ISystem* system, const BridgeSettings& settings);
    void Stop();
    /// Main thread, once per simulation step.
    void Step();
    /// Writes waiting to be applied (bounded).
    size_t PendingWrites();

    /// Publishes the current content of one block if it changed; true when it was sent.
    bool PublishIfChanged(int32_t id);
    /// Block samples handed to DDS so far, and their bytes (payload and fixed fields).
    uint64_t SamplesSent() const { return samplesSent; }
    uint64_t BytesSent() const { return bytesSent; }
    /// Bytes of one block's samples handed to DDS so far.
    uint64_t BytesSentFor(int32_t id) const {
        auto found = bytesById.find(id);
        return found == bytesById.end() ? 0 : found->second;
    }

private:
    void Receive();
    bool Encode(int32_t id, Bytes& out);
    void ApplyWrites();
    /// Block 1: sent again only when the objects it carries changed, looked at once a second.
    void PublishDatabase();
    bool Publish(int32_t id, Bytes encoded);

    ISystem* system = nullptr;
    BridgeSettings settings;
    DdsLink link;
    std::thread receiver;
    std::mutex inboxLock;
    std::deque<WriteMessage> inbox;
    std::map<uint64_t, uint64_t> lastReceived;  // guarded by inboxLock
    std::map<int32_t, Bytes> lastSent;
    std::map<int32_t, uint64_t> sequences;
    WriteJournal journal;
    WriteAck ack;
    bool ackChanged = true;
    std::chrono::steady_clock::time_point lastAck;
    uint64_t ackSerial = 0;
    uint64_t samplesSent = 0;
    uint64_t bytesSent = 0;
    std::map<int32_t, uint64_t> bytesById;

    NavigationDatabase* sentDatabase = nullptr;
    size_t databaseScanned = 0;  // objects of sentDatabase looked at
    size_t databaseCarried = 0;  // of which the encoding carries
    size_t databaseAirways = 0;
    bool databasePending = false;
    std::chrono::steady_clock::time_point databaseChecked;
};

}  // namespace Bridge
