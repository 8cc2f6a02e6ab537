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

class ISystem;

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

private:
    void Receive();
    bool Encode(int32_t id, Bytes& out);
    void ApplyWrites();

    ISystem* system = nullptr;
    BridgeSettings settings;
    DdsLink link;
    std::thread receiver;
    std::mutex inboxLock;
    std::deque<WriteMessage> inbox;
    std::map<uint64_t, uint64_t> lastReceived;  // guarded by inboxLock
    std::map<int32_t, Bytes> lastSent;
    std::map<int32_t, uint64_t> sequences;
    WriteAck ack;
    bool ackChanged = true;
    std::chrono::steady_clock::time_point lastAck;
    uint64_t ackSerial = 0;
    uint64_t samplesSent = 0;
    uint64_t bytesSent = 0;
};

}  // namespace Bridge
