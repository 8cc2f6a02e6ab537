// A display machine: provides the source's blocks to the local bus from the latest samples, and
// sends the local writes to the source, keeping each until the source acknowledges it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "plugins/bridge/block_codec.h"
#include "plugins/bridge/bridge_settings.h"
#include "plugins/bridge/content_store.h"
#include "plugins/bridge/dds_link.h"
#include "plugins/bridge/remote_database.h"
#include "plugins/bridge/write_ack.h"
#include "varnel/data_ids.h"
#include "varnel/nav_object.h"
#include "varnel/procedures.h"
#include "varnel/terminal_selection.h"

class ISystem;

namespace Bridge {

class BridgeDisplay {
public:
    BridgeDisplay() = default;
    BridgeDisplay(const BridgeDisplay&) = delete;
    BridgeDisplay& operator=(const BridgeDisplay&) = delete;
    ~BridgeDisplay();

    bool Start(const BridgeSettings& settings);
    void Stop();
    /// Main thread, once per simulation step: takes the samples that arrived into the provided
    /// blocks, drops them all while the source is gone, and sends the writes.
    void Step();
    /// Any thread.
    bool GetData(int32_t id, void** out);
    /// Any thread: queues a write that crosses; true when it was taken.
    bool SetData(int32_t id, const void* payload);

    /// Whether a source is alive and its blocks are provided.
    bool SourceAlive() const { return sourceAlive; }
    /// Writes not yet acknowledged by the source.
    size_t UnacknowledgedWrites();
    /// Called on the receiving thread with each block sample as it arrives (benchmarks).
    void SetArrivalHook(void (*hook)(const BlockMessage&, void*), void* context);

private:
    struct Slot {
        BlockFormat format;
        std::unique_ptr<uint64_t[]> plain;  // 8-byte aligned storage of a plain block
        std::atomic<bool> provided{false};
    };

    void Receive();
    void Apply(BlockMessage& message);
    void DropAll();
    void SendWrites();
    NavObject* FixFor(const RemoteFix& fix, NavObjectClass kind);
    Procedure* ProcedureFor(const RemoteProcedure& procedure, const RemoteProcedure* transition);
    void FillTerminal(const RemoteTerminal& remote, TerminalSelection* selection);
    void FillRoute(const RemoteRoute& remote, RouteImage* image);
    void ApplyDatabase(const BlockMessage& message);

    BridgeSettings settings;
    DdsLink link;
    std::thread receiver;
    std::array<Slot, kDataIdCount> slots;

    std::mutex incomingLock;
    std::map<int32_t, BlockMessage> incoming;
    bool ackArrived = false;
    WriteAck latestAck;
    std::chrono::steady_clock::time_point lastHeard;  // guarded by incomingLock
    void (*arrivalHook)(const BlockMessage&, void*) = nullptr;
    void* arrivalContext = nullptr;

    std::atomic<bool> sourceAlive{false};
    std::chrono::steady_clock::time_point lostSince;

    // Text blocks, copied out to callers under this lock.
    std::mutex contentLock;
    std::array<DataPEX, 2> screens;
    std::array<uint32_t, 2> screenResults{};
    RemoteRoutes routes;
    std::map<std::tuple<std::string, uint32_t, double, double>, std::unique_ptr<NavObject>> fixes;
    std::vector<std::unique_ptr<NavObject>> retired;
    std::map<std::tuple<std::string, std::string, std::string, std::string>, std::unique_ptr<Procedure>> procedures;

    // Main thread writes, any thread reads; every table ever handed out lives until unload.
    ContentStore content;
    std::vector<std::unique_ptr<RemoteDatabase>> databases;
    std::atomic<NavigationDatabase*> database{nullptr};
    size_t databaseHash = 0;

    std::mutex writeLock;
    uint64_t origin = 0;
    uint64_t nextSequence = 1;
    std::deque<WriteMessage> unacknowledged;
    size_t sent = 0;                                    // unacknowledged writes already handed to DDS
    std::chrono::steady_clock::time_point ackProgress;  // last time the source acknowledged more
    uint64_t sourceIncarnation = 0;
};

}  // namespace Bridge
