// Block 14: the simulator's autopilot as last read, in the mode control panel's layout, and the
// one-time synchronisation of the simulator's autopilot with the panel's start values.
#pragma once

#include "flight_data_record.h"
#include "simulation_command.h"
#include "varnel/data_mcp.h"

namespace Zel {

class SimAutopilot {
public:
    /// Copies the fields from the raw record; on the first data also queues the start values.
    void Update(const FlightDataRecord& record, EventQueue& events);
    DataSimAutopilot& Block() { return block; }
    bool Synced() const { return synced; }

private:
    void Synchronise(EventQueue& events);
    DataSimAutopilot block;
    bool synced = false;
};

}  // namespace Zel
