// The one link to the simulator: opening it, the receiver thread that registers the requests,
// dispatches the simulator's messages and sends queued events, and noticing when it is lost.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "data_request.h"
#include "data_update_request.h"
#include "flight_data_record.h"
#include "sim_state.h"
#include "simulation_command.h"
#include "world_caches.h"

namespace Zel {

class SimSession {
public:
    SimSession(FlightDataRecord& record, EventQueue& events) : record(record), events(events) {}
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Opens the link (main thread). A receiver left from a lost link is awaited and its
    /// handle closed first.
    bool Connect();
    /// Starts the receiver thread on the open link.
    void StartReceiver();
    /// Ends the receiver and the link, whatever the state.
    void Shutdown();

    bool Connected() const { return connected.load(); }
    const SimState& State() const { return simState; }
    /// The terrain, weather and traffic pictures; they live as long as the session.
    WorldCaches& Caches() { return caches; }
    const WorldCaches& Caches() const { return caches; }

    /// Runs use with the open handle and the write definitions (null until the receiver has
    /// registered them) while the link cannot be closed; does nothing and answers false when not
    /// connected. Any thread; use must not reconnect or wait for the receiver.
    bool WithLink(const std::function<void(HANDLE, DataUpdateRequest*)>& use);

private:
    void ReceiverLoop();
    void RegisterRequests();
    static void Dispatch(SIMCONNECT_RECV* message, DWORD size, void* context);
    void OnMessage(const SIMCONNECT_RECV* message, DWORD size);

    FlightDataRecord& record;
    EventQueue& events;
    SimState simState;
    WorldCaches caches;
    std::atomic<bool> connected{false};
    std::atomic<bool> running{false};
    HANDLE handle = nullptr;
    std::thread receiverThread;

    // Owned by the receiver thread while it runs.
    std::vector<std::shared_ptr<DataRequestBase>> requests;
    std::shared_ptr<SimulationCommand> commandRequest;

    // Held shared by writers on other threads while they send, exclusive while the handle is
    // closed or the write definitions change.
    std::shared_mutex linkLock;
    std::shared_ptr<DataUpdateRequest> updateRequest;
};

}  // namespace Zel
