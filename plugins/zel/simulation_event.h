// The simulator's throttle-axis events, listened to so the engine display can show where the
// input axes ask the engines to go.
#pragma once

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"

namespace Zel {

class SimulationEvent : public SimEvent {
public:
    SimulationEvent(HANDLE handle, FlightDataRecord& record) : SimEvent(handle), record(record) {}
    void Register() override;
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;

private:
    FlightDataRecord& record;
    DWORD group = 0;
    DWORD both = 0;
    DWORD axis1 = 0;
    DWORD axis2 = 0;
};

}  // namespace Zel
