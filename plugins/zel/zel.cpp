// The step: blocks from the raw record while connected; otherwise a connection attempt at once
// after a loss and every 5 s after that, each made on the session's own thread.
#include "plugins/zel/zel.h"

#include "varnel/data_ids.h"
#include "plugins/zel/world_queries.h"

namespace Zel {

namespace {

constexpr double kReconnectPeriod = 5.0;

}  // namespace

ZelModule::ZelModule() {
    session.RequestConnect();
}

ZelModule::~ZelModule() {
    session.Shutdown();
}

void ZelModule::Step(float dt) {
    if (session.Connected()) {
        wasConnected = true;
        // Until this link's first reply the record holds nothing new to publish.
        if (record.userObjectId.load() != -1) {
            StepInputs inputs{record, session.State(), session.Caches().WeatherText()};
            FillStateBlocks(blocks, inputs);
            session.Caches().CopyDensities(blocks.trafficDensity);
        }
    } else {
        sinceAttempt += dt;
        // A simulator that went away may be back already (a restart): try at once, then wait.
        if (wasConnected || sinceAttempt > kReconnectPeriod) {
            wasConnected = false;
            sinceAttempt = 0.0;
            session.RequestConnect();
        }
        blocks.Invalidate();
    }
    autopilot.Update(record, events, session.Connected() && record.userObjectId.load() != -1);
    commands.NoteTankCapacities(blocks.fuel);
    failures.Step(dt);
}

void ZelModule::ReadPanelFrom(ISystem* system) {
    if (system == nullptr) return;
    autopilot.SetPanelSource([system]() -> const DataMcp* {
        void* out = nullptr;
        return system->GetData(kDataMcp, &out) ? static_cast<const DataMcp*>(out) : nullptr;
    });
}

bool ZelModule::GetData(int32_t id, void** out) {
    if (id < 2 || id >= kDataIdCount) return false;
    if (id == kDataTerrainQuery || id == kDataTrafficQuery || id == kDataWeatherQuery) {
        return AnswerWorldQuery(id, out, session.Connected(), session.Caches(), record);
    }
    void* block = nullptr;
    if (id == kDataSimAutopilot) {
        block = &autopilot.Block();
    } else if (id == kDataFailures) {
        block = &failures.Block();
    } else {
        block = blocks.Block(id);
    }
    if (block == nullptr) return false;
    if (out != nullptr) *out = block;
    return true;
}

bool ZelModule::SetData(int32_t id, void* payload) {
    if (id == kDataSetFailures) {
        // The table changes only while a simulator can take the failure's effect.
        if (payload != nullptr && session.Connected()) failures.Set(*static_cast<const DataSetFailures*>(payload));
        return true;
    }
    if (!SimulatorCommands::Handles(id)) return false;
    if (id == kDataBaroSet && payload != nullptr) {
        autopilot.NoteAltimeter(static_cast<const DataBaroSet*>(payload)->hectopascals);
    }
    commands.Execute(id, payload);
    return true;
}

}  // namespace Zel
