// Asking for the "Sim" state every 2 s and following the pause event.
#include "plugins/zel/state_request.h"

#include "platform/program_clock.h"
#include "shared/debug/debug.h"

namespace Zel {

namespace {

constexpr double kSimStatePeriod = 2.0;

}  // namespace

void StateRequest::Register() {
    aircraftLoadedRequest = NextRequestId();
    simRequest = NextRequestId();
    aircraftLoadedEvent = NextClientEventId();
    pauseEvent = NextClientEventId();
    SimConnect_RequestSystemState(handle, aircraftLoadedRequest, "AircraftLoaded");
    SimConnect_SubscribeToSystemEvent(handle, aircraftLoadedEvent, "AircraftLoaded");
    // The subscription answers with the current pause state, and the "Sim" state is asked at
    // once: a new link must not show the state of the last one until something changes.
    SimConnect_SubscribeToSystemEvent(handle, pauseEvent, "Pause");
    SimConnect_RequestSystemState(handle, simRequest, "Sim");
    lastSimRequest = Platform::Now();
}

void StateRequest::Update() {
    double now = Platform::Now();
    if (now - lastSimRequest <= kSimStatePeriod) return;
    lastSimRequest = now;
    SimConnect_RequestSystemState(handle, simRequest, "Sim");
}

void StateRequest::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    if (message->dwID == SIMCONNECT_RECV_ID_EVENT && size >= sizeof(SIMCONNECT_RECV_EVENT)) {
        const auto* event = static_cast<const SIMCONNECT_RECV_EVENT*>(message);
        if (event->uEventID == pauseEvent) state.paused.store(event->dwData == 1 ? 1 : 0);
        return;
    }
    if (message->dwID != SIMCONNECT_RECV_ID_SYSTEM_STATE || size < sizeof(SIMCONNECT_RECV_SYSTEM_STATE)) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_SYSTEM_STATE*>(message);
    if (reply->dwRequestID != simRequest) return;
    uint8_t running = reply->dwInteger == 1 ? 1 : 0;
    if (running != state.simulationRunning.load()) {
        Log(kLogInfo, "ZEL", "ZEL Simulation %s", running ? "running" : "stopped");
        state.simulationRunning.store(running);
    }
}

}  // namespace Zel
