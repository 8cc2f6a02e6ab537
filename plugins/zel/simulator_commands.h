// Every command other plug-ins send the simulator through SetData (IDs 19, 21 to 30, 32 and 34):
// queued events for the receiver thread, or direct writes on the caller's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/simulation_command.h"
#include "plugins/zel/simulator_writer.h"
#include "varnel/data_fuel.h"
#include "varnel/data_mcp.h"

namespace Zel {

class SimulatorCommands {
public:
    struct Inputs {
        EventQueue& events;
        SimulatorWriter& writer;
        /// SIMULATION RATE is read and replaced by the rate command.
        FlightDataRecord& record;
        /// Block 14, the simulator's autopilot as last read.
        const DataSimAutopilot& autopilot;
        std::function<bool()> connected;
    };
    explicit SimulatorCommands(Inputs inputs) : in(std::move(inputs)) {}

    /// Whether the ID is one of these commands (31 is the failure table's).
    static bool Handles(int32_t id);
    /// Carries the command out while connected, drops it otherwise. Any thread.
    void Execute(int32_t id, const void* payload);
    /// Main thread, each step: the tank capacities of block 53 (pounds) the fuel command divides
    /// by, kept apart so a command on another thread never reads the block while it is rewritten.
    void NoteTankCapacities(const DataFuel& fuel);

    /// The events of the rate command: from the current rate c to r, by truncated base-2 logarithms.
    /// False (nothing queued) when either is not a positive finite rate.
    static bool QueueSimulationRate(float current, int32_t requested, EventQueue& events);

private:
    void Pushback(int32_t mode);
    void Slew(int32_t direction);
    void Traffic(const DataSetTraffic& traffic);
    void Fuel(const DataSetFuel& fuel);
    void Payload(const DataSetPayload& payload);
    void Simulation(const DataSimulationCommand& command);

    Inputs in;
    std::atomic<float> centreCapacity{0.0f};
    std::atomic<float> leftCapacity{0.0f};
    std::atomic<float> rightCapacity{0.0f};
};

}  // namespace Zel
