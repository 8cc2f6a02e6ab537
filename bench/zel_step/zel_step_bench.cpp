// Benchmarks of the link's simulation step. BM_StepWork runs the step's parts on a raw record whose
// every value (texts too) changes each step, with every failure active; BM_ZelModuleStep runs the
// whole ZelModule::Step while an in-process simhost flies a climbing turn as fast as ZEL reads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "plugins/zel/aircraft_state_blocks.h"
#include "plugins/zel/failure_table.h"
#include "simhost/server.h"
#include "shared/debug/debug.h"
#include "plugins/zel/sim_autopilot.h"
#include "simhost/simulation.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "plugins/zel/zel.h"

namespace {

/// Takes every write and sends nothing, so only the failure logic is measured.
class DiscardingWriter : public Zel::SimulatorWriter {
public:
    // Each write reports success and does nothing; only WriteSurface keeps its value.
    bool WritePosition(const DataSetPosition&) override { return true; }
    bool WriteFuelLevels(float, float, float) override { return true; }
    bool WriteEngineFire(int, int32_t) override { return true; }
    bool WriteSurface(Zel::SurfaceVariable, float value) override {
        sink = value;
        return true;
    }
    bool WritePayload(const float*, int) override { return true; }
    bool SetWeatherTheme(const std::string&) override { return true; }
    bool SetWeatherObservation(int32_t, const std::string&) override { return true; }
    bool SetTrafficDensity(const uint32_t[5], uint32_t) override { return true; }
    // Volatile, so storing each surface value cannot be optimized away.
    volatile float sink = 0.0f;
};

void BM_StepWork(benchmark::State& state) {
    SilenceLog();
    Zel::FlightDataRecord record;
    Zel::SimState simState;
    Zel::AircraftStateBlocks blocks;
    Zel::SimAutopilot autopilot;
    Zel::EventQueue events;
    DiscardingWriter writer;
    Zel::FailureTable failures({events, writer, record, blocks.flightControls});
    // Sets every entry of every failure category through the table, so each step handles all
    // failures active.
    for (int c = 0; c < DataFailures::kCategories; ++c) {
        for (size_t i = 0; i < failures.Block().categories[c].size(); ++i) {
            failures.Set({c, static_cast<int32_t>(i), 0, 0.0f, 1, 0});
        }
    }
    // Takes the events those Set calls produced before timing starts.
    events.Take();
    uint64_t step = 0;
    for (auto _ : state) {
        ++step;
        // Runs from 0 to 0.999 over 1000 steps, so each numeric row gets a new value every step;
        // text rows cycle through 97 texts, "TEXT0" to "TEXT96".
        float wobble = static_cast<float>(step % 1000) * 0.001f;
        for (int row = 0; row < Zel::kFlightVariableCount; ++row) {
            if (Zel::kFlightVariables[row].text) {
                record.SetText(row, "TEXT" + std::to_string(step % 97));
            } else {
                record.Set(row, static_cast<float>(row) * 0.01f + wobble);
            }
        }
        // Each iteration runs the parts in order: state blocks from the record, the autopilot
        // update, then one failure step of a sixtieth of a second.
        Zel::StepInputs inputs{record, simState, "GLOB METAR 000000Z 24008KT"};
        Zel::FillStateBlocks(blocks, inputs);
        autopilot.Update(record, events, true);
        failures.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(blocks.airspeed.maximumSpeed);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StepWork);

void BM_ZelModuleStep(benchmark::State& state) {
    SilenceLog();
    SimHost::Simulation sim(SimHost::SimulationOptions{});
    sim.PerformEvent("AUTO_THROTTLE_TO_GA", 0);
    // 2400 steps of 1/60 s are 40 simulated seconds at go-around thrust, followed by 15 seconds
    // with the elevator at 0.5 before it is centred.
    for (int i = 0; i < 60 * 40; ++i) sim.Step(1.0 / 60.0);
    sim.Aircraft().elevator = 0.5;
    for (int i = 0; i < 60 * 15; ++i) sim.Step(1.0 / 60.0);
    sim.Aircraft().elevator = 0.0;
    // Heading 270 with heading hold and the autopilot master on turns the aircraft while it
    // climbs.
    sim.PerformEvent("HEADING_BUG_SET", 270);
    sim.PerformEvent("AP_HDG_HOLD_ON", 0);
    sim.PerformEvent("AP_MASTER", 0);
    SimHost::ServerOptions options;
    // Port 0 lets the server take any free port, which server.Port() reads back for
    // SIMCONNECT_ADDR.
    options.port = 0;
    options.timeScale = 0.0;
    SimHost::Server server(options, sim);
    if (!server.Start()) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::thread serving([&] { server.Run(); });
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    {
        // The inner scope destroys the module before the server is stopped and its thread joined.
        Zel::ZelModule module;
        void* out = nullptr;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool ready = false;
        // Steps with zero time every 5 ms until the position block is valid, giving up with a skip
        // after 20 seconds.
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            module.Step(0.0f);
            ready = module.GetData(kDataPosition, &out) && static_cast<DataPosition*>(out)->valid == 1;
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!ready) {
            state.SkipWithError("no data from simhost");
        } else {
            // Every failure active, so the step also holds every frozen surface.
            module.GetData(kDataFailures, &out);
            const DataFailures& table = *static_cast<DataFailures*>(out);
            for (int c = 0; c < DataFailures::kCategories; ++c) {
                for (size_t i = 0; i < table.categories[c].size(); ++i) {
                    DataSetFailures f{c, static_cast<int32_t>(i), 0, 0.0f, 1, 0};
                    module.SetData(kDataSetFailures, &f);
                }
            }
            // Only steps after the position is valid and every failure is set are timed.
            for (auto _ : state) module.Step(1.0f / 60.0f);
            state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
        }
    }
    server.Stop();
    serving.join();
}
// Wall-clock time is measured, since the work spans the server thread and the connection.
BENCHMARK(BM_ZelModuleStep)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
