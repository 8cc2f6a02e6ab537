// Block 14: the simulator's autopilot as last read, in the mode control panel's layout, and the
// synchronisation of each newly connected simulator's autopilot with the panel.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/simulation_command.h"
#include "varnel/data_mcp.h"

namespace Zel {

class SimAutopilot {
public:
    /// The panel's record (block 15) when a panel plug-in provides one, else null.
    using PanelSource = std::function<const DataMcp*()>;

    /// Copies the fields from the raw record. linkHasData: a link is up and has sent its first
    /// reply. On the first data of every link the simulator's autopilot is brought in line with
    /// the panel (its start values without one) and the last altimeter setting; block 14 reads
    /// invalid until the simulator shows the result, so nobody takes the fresh simulator's
    /// defaults for the pilot's doing.
    void Update(const FlightDataRecord& record, EventQueue& events, bool linkHasData);
    void SetPanelSource(PanelSource source) { panel = std::move(source); }
    /// The altimeter setting last sent (ID 19), hectopascals; any thread.
    void NoteAltimeter(float hectopascals) { altimeterHpa.store(hectopascals); }

    DataSimAutopilot& Block() { return block; }
    bool Synced() const { return synced; }

private:
    struct Wanted {
        float speed = 200.0f, verticalSpeed = 0.0f, heading = 0.0f, altitude = 10000.0f, course1 = 0.0f, course2 = 0.0f;
        bool master = false;
    };
    void Synchronise(EventQueue& events);
    bool ShowsWanted() const;

    DataSimAutopilot block;
    PanelSource panel;
    std::atomic<float> altimeterHpa{0.0f};
    Wanted wanted;
    bool synced = false;
    int settleSteps = 0;
};

}  // namespace Zel
