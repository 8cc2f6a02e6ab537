// The simulator's own state: whether a flight runs (polled) and whether it is paused (an event).
#pragma once

#include "plugins/zel/data_request.h"
#include "plugins/zel/sim_state.h"

namespace Zel {

class StateRequest : public DataRequest {
public:
    StateRequest(HANDLE handle, SimState& state) : DataRequest(handle), state(state) {}
    void Register() override;
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;
    void Update() override;

private:
    SimState& state;
    DWORD aircraftLoadedRequest = 0;
    DWORD simRequest = 0;
    DWORD aircraftLoadedEvent = 0;
    DWORD pauseEvent = 0;
    double lastSimRequest = 0.0;
};

}  // namespace Zel
