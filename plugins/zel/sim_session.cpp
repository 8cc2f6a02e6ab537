// Connecting, the receiver loop and the dispatch procedure.
#include "plugins/zel/sim_session.h"

#include <chrono>
#include <cstring>

#include "plugins/zel/flight_data_request.h"
#include "shared/debug/debug.h"
#include "plugins/zel/simulation_event.h"
#include "plugins/zel/state_request.h"
#include "plugins/zel/terrain_data_request.h"
#include "plugins/zel/traffic_data_request.h"
#include "plugins/zel/weather_data_request.h"

namespace Zel {

// Shutdown joins the link thread and closes the handle before any member is destroyed, so no
// thread is left dispatching into a destroyed session.
SimSession::~SimSession() {
    Shutdown();
}

// The connected test is a quick exit outside the lock. The thread is started on the first request
// and reused for every later attempt, since LinkLoop returns only once stopping is set.
void SimSession::RequestConnect() {
    if (connected.load()) return;
    {
        std::lock_guard<std::mutex> guard(requestLock);
        if (stopping) return;
        connectRequested = true;
        if (!linkThread.joinable()) linkThread = std::thread(&SimSession::LinkLoop, this);
    }
    requestSignal.notify_one();
}

void SimSession::LinkLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(requestLock);
            // The predicate covers spurious wakeups and a request made before the wait began. When
            // both are set, stopping wins over a pending request.
            requestSignal.wait(guard, [this] { return connectRequested || stopping; });
            if (stopping) return;
            // Cleared before the attempt, so a request made while this attempt is still opening is
            // kept and served once it ends.
            connectRequested = false;
        }
        // A failed open goes back to waiting; nothing retries until someone asks again.
        if (!Open()) continue;
        ReceiverLoop();
        // The link is lost or ending: its handle goes now, not at the next attempt.
        CloseHandle();
    }
}

bool SimSession::Open() {
    // SimConnect_Open can wait seconds for a simulator that does not answer; only this thread
    // waits for it.
    HANDLE opened = nullptr;
    if (SimConnect_Open(&opened, "SimDataProvider", nullptr, 0, nullptr, 0) < 0) {
        Log(kLogWarning, "ZEL", "ZEL can not be conntected");
        return false;
    }
    {
        std::unique_lock<std::shared_mutex> lock(linkLock);
        // The handle is published under the exclusive link lock, so WithLink never reads it half
        // set.
        handle = opened;
    }
    Log(kLogInfo, "ZEL", "ZEL connected");
    // No receiver runs here, so the pictures of an earlier link can start over in place.
    caches.Reset();
    // The blocks wait for this link's first reply rather than show the last link's values as new.
    record.userObjectId.store(-1);
    // Until the simulator answers, the state is the one a new link starts with.
    simState.simulationRunning.store(1);
    simState.paused.store(1);
    {
        // Shut down while opening: the link is not used.
        std::lock_guard<std::mutex> guard(requestLock);
        if (stopping) {
            CloseHandle();
            return false;
        }
        // Under the request lock, so a shutdown that comes now clears running after this.
        running.store(true);
        connected.store(true);
    }
    return true;
}

void SimSession::CloseHandle() {
    std::unique_lock<std::shared_mutex> lock(linkLock);
    if (handle != nullptr) {
        SimConnect_Close(handle);
        handle = nullptr;
    }
}

// connected is read before the join because the receiver may clear it on the way out. Either
// reading is enough to log the disconnect once.
void SimSession::Shutdown() {
    bool wasConnected = connected.load();
    {
        std::lock_guard<std::mutex> guard(requestLock);
        stopping = true;
        // Clearing running under requestLock pairs with Open: either Open sees stopping, or its
        // running store lands before this one. Either way the receiver loop ends.
        running.store(false);
    }
    requestSignal.notify_one();
    // The join also waits for a pending SimConnect_Open to reach its own time limit.
    if (linkThread.joinable()) linkThread.join();
    // Harmless when the link thread already closed the handle, because CloseHandle checks for
    // null.
    CloseHandle();
    if (wasConnected || connected.load()) {
        connected.store(false);
        Log(kLogInfo, "ZEL", "ZEL disconnected");
    }
}

// Each request is registered on the handle before it joins the list. The dispatch, update and
// activation loops visit the requests in this order.
void SimSession::RegisterRequests() {
    auto add = [this](std::shared_ptr<DataRequestBase> request) {
        request->Register();
        requests.push_back(std::move(request));
    };
    add(std::make_shared<FlightDataRequest>(handle, record));
    add(std::make_shared<TerrainDataRequest>(handle, record, caches.terrain));
    add(std::make_shared<TrafficDataRequest>(handle, record, caches));
    add(std::make_shared<WeatherDataRequest>(handle, record, caches));
    add(std::make_shared<StateRequest>(handle, simState));
    add(std::make_shared<SimulationEvent>(handle, record));
    auto update = std::make_shared<DataUpdateRequest>(handle);
    add(update);
    {
        std::unique_lock<std::shared_mutex> lock(linkLock);
        // Published under the exclusive lock because writers on other threads read it through
        // WithLink.
        updateRequest = update;
    }
    // Kept separately as well, because the receiver loop calls Send on it directly.
    commandRequest = std::make_shared<SimulationCommand>(handle);
    add(commandRequest);
}

bool SimSession::WithLink(const std::function<void(HANDLE, DataUpdateRequest*)>& use) {
    // Shared, so many writers may send at once, while CloseHandle and the receiver's reset of
    // updateRequest wait for them. use runs with the lock held, which is why it must not
    // reconnect.
    std::shared_lock<std::shared_mutex> lock(linkLock);
    if (!connected.load() || handle == nullptr) return false;
    use(handle, updateRequest.get());
    return true;
}

void SimSession::ReceiverLoop() {
    Log(kLogInfo, "ZEL", "ZEL data receiver started");
    Log(kLogInfo, "ZEL", "ZEL requesting data");
    RegisterRequests();
    Log(kLogInfo, "ZEL", "ZEL requests registered");
    // Each pass dispatches pending messages, updates every request, sends the queued events, then
    // enables or pauses the requests by the simulator's running state. It polls every 10 ms while
    // a flight runs and every 100 ms otherwise.
    while (running.load()) {
        HRESULT result = SimConnect_CallDispatch(handle, &SimSession::Dispatch, this);
        // A failure that comes after shutdown or a quit has already cleared running is not logged.
        if (result < 0 && running.load()) {
            Log(kLogWarning, "ZEL", "CallDispatch failed with error 0x%x", static_cast<unsigned>(result));
            running.store(false);
            connected.store(false);
            break;
        }
        if (!running.load()) break;
        for (auto& request : requests) request->Update();
        commandRequest->Send(events);
        bool simulationRunning = simState.simulationRunning.load() != 0;
        for (auto& request : requests) request->SetActive(simulationRunning);
        std::this_thread::sleep_for(std::chrono::milliseconds(simulationRunning ? 10 : 100));
    }
    // Requests are told to stop only while the link is up; after a quit or a failed dispatch,
    // connected is already false.
    if (connected.load()) {
        for (auto& request : requests) request->Stop();
    }
    {
        // updateRequest is dropped under the exclusive lock first, so no writer still uses it when
        // the request list is cleared.
        std::unique_lock<std::shared_mutex> lock(linkLock);
        updateRequest.reset();
    }
    requests.clear();
    commandRequest.reset();
    Log(kLogInfo, "ZEL", "ZEL data receiver stopped");
}

// Static trampoline for the C callback: context is the session passed to CallDispatch. Messages
// shorter than the common header are dropped before any field is read.
void SimSession::Dispatch(SIMCONNECT_RECV* message, DWORD size, void* context) {
    if (message == nullptr || size < sizeof(SIMCONNECT_RECV)) return;
    static_cast<SimSession*>(context)->OnMessage(message, size);
}

void SimSession::OnMessage(const SIMCONNECT_RECV* message, DWORD size) {
    switch (message->dwID) {
    case SIMCONNECT_RECV_ID_EXCEPTION:
        // Each typed view is read only when size covers the whole record.
        if (size >= sizeof(SIMCONNECT_RECV_EXCEPTION)) {
            const auto* e = static_cast<const SIMCONNECT_RECV_EXCEPTION*>(message);
            Log(kLogError, "ZEL", "ZEL: Exception: %d Send: %d Index: %d", static_cast<int>(e->dwException),
                static_cast<int>(e->dwSendID), static_cast<int>(e->dwIndex));
        }
        break;
    case SIMCONNECT_RECV_ID_OPEN:
        if (size >= sizeof(SIMCONNECT_RECV_OPEN)) {
            const auto* o = static_cast<const SIMCONNECT_RECV_OPEN*>(message);
            // strnlen bounds the name by its array, so a name with no terminator is printed only
            // up to the array's end.
            int nameLength = static_cast<int>(strnlen(o->szApplicationName, sizeof(o->szApplicationName)));
            Log(kLogInfo, "ZEL", "--> Connected to: %.*s", nameLength, o->szApplicationName);
            Log(kLogInfo, "ZEL", "--> ZEL: %d.%d - %d.%d", static_cast<int>(o->dwApplicationVersionMajor),
                static_cast<int>(o->dwApplicationVersionMinor), static_cast<int>(o->dwApplicationBuildMajor),
                static_cast<int>(o->dwApplicationBuildMinor));
            Log(kLogInfo, "ZEL", "--> SimConnect: %d.%d - %d.%d", static_cast<int>(o->dwSimConnectVersionMajor),
                static_cast<int>(o->dwSimConnectVersionMinor), static_cast<int>(o->dwSimConnectBuildMajor),
                static_cast<int>(o->dwSimConnectBuildMinor));
        }
        break;
    // A quit ends the receiver loop after this dispatch; the link thread then closes the handle.
    case SIMCONNECT_RECV_ID_QUIT:
        Log(kLogInfo, "ZEL", "ZEL exited");
        running.store(false);
        connected.store(false);
        break;
    default:
        break;
    }
    // Every message, including those handled above, is offered to each request, and each request
    // filters by its own ids.
    for (auto& request : requests) request->Receive(message, size);
}

}  // namespace Zel
