// The one link to the simulator: the link thread that opens it when asked, registers the
// requests, dispatches the simulator's messages and sends queued events until the link is lost,
// then waits to be asked again. The simulation thread only asks; it never waits on the network.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "plugins/zel/data_request.h"
#include "plugins/zel/data_update_request.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/sim_state.h"
#include "plugins/zel/simulation_command.h"
#include "plugins/zel/world_caches.h"

namespace Zel {

class SimSession {
public:
    SimSession(FlightDataRecord& record, EventQueue& events) : record(record), events(events) {}
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Asks the link thread for one attempt to open the link and returns at once (any thread).
    /// While an attempt runs, the request is served when it ends; while connected it is ignored.
    void RequestConnect();
    /// Ends the attempt in progress (after its own time limit), the receiver and the link,
    /// whatever the state.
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
    void LinkLoop();
    /// One attempt (link thread); true with the link open and connected set.
    bool Open();
    void CloseHandle();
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
    std::thread linkThread;

    // The requests to connect, from the simulation thread to the link thread.
    std::mutex requestLock;
    std::condition_variable requestSignal;
    bool connectRequested = false;  // guarded by requestLock
    bool stopping = false;          // guarded by requestLock

    // Owned by the link thread while it runs.
    std::vector<std::shared_ptr<DataRequestBase>> requests;
    std::shared_ptr<SimulationCommand> commandRequest;

    // Held shared by writers on other threads while they send, exclusive while the handle is
    // closed or the write definitions change.
    std::shared_mutex linkLock;
    std::shared_ptr<DataUpdateRequest> updateRequest;
};

}  // namespace Zel
