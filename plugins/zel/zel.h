// The plug-in's one main object: the raw record, the state blocks, the session, block 14, the
// commands and the failure table, driven by the host's simulation step.
#pragma once

#include <cstdint>

#include "plugins/zel/aircraft_state_blocks.h"
#include "plugins/zel/failure_table.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/session_writer.h"
#include "plugins/zel/sim_autopilot.h"
#include "plugins/zel/sim_session.h"
#include "plugins/zel/simulation_command.h"
#include "plugins/zel/simulator_commands.h"
#include "varnel/i_system.h"

namespace Zel {

class ZelModule {
public:
    /// Asks for the first connection at once; it is made on the session's thread.
    ZelModule();
    ~ZelModule();

    /// One simulation step; dt in seconds also times the reconnection attempts.
    void Step(float dt);
    bool GetData(int32_t id, void** out);
    /// Where each new simulator's autopilot takes its targets from: the panel's block 15.
    void ReadPanelFrom(ISystem* system);
    bool SetData(int32_t id, void* payload);

private:
    FlightDataRecord record;
    EventQueue events;
    AircraftStateBlocks blocks;
    SimAutopilot autopilot;
    SimSession session{record, events};
    // Commands and failures act through the session's link, from whichever thread calls.
    SessionWriter writer{session, record};
    SimulatorCommands commands{{events, writer, record, autopilot.Block(), [this] { return session.Connected(); }}};
    FailureTable failures{{events, writer, record, blocks.flightControls}};
    // Simulated seconds since the last attempt to connect: steps drive it, so a run whose
    // frames stall does not hammer a missing simulator and tests need not wait in real time.
    double sinceAttempt = 0.0;
    // The last step saw the link up: its loss asks for a new attempt at once.
    bool wasConnected = false;
};

}  // namespace Zel
