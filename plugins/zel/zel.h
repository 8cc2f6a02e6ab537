// The plug-in's one main object: the raw record, the state blocks, the session and block 14,
// driven by the host's simulation step.
#pragma once

#include <cstdint>

#include "aircraft_state_blocks.h"
#include "flight_data_record.h"
#include "sim_autopilot.h"
#include "sim_session.h"
#include "simulation_command.h"

namespace Zel {

class ZelModule {
public:
    /// Tries the first connection at once.
    ZelModule();
    ~ZelModule();

    /// One simulation step; dt in seconds also times the reconnection attempts.
    void Step(float dt);
    bool GetData(int32_t id, void** out);
    bool SetData(int32_t id, void* payload);

private:
    FlightDataRecord record;
    EventQueue events;
    AircraftStateBlocks blocks;
    SimAutopilot autopilot;
    SimSession session{record, events};
    // Simulated seconds since the last attempt to connect: steps drive it, so a run whose
    // frames stall does not hammer a missing simulator and tests need not wait in real time.
    double sinceAttempt = 0.0;
};

}  // namespace Zel
