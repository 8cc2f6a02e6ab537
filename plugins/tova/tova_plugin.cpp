// The plug-in TOVA: one Autoflight between OnLoad and OnUnload. Provides the mode control panel
// (15), the flight mode annunciations (35) and the flight director (36); accepts panel commands
// (16) and drives the simulator's autopilot through ZEL (21). Draws nothing.
#include <memory>

#include "plugins/tova/autoflight.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {

std::unique_ptr<Tova::Autoflight> autoflight;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    autoflight = std::make_unique<Tova::Autoflight>(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    autoflight.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (autoflight) autoflight->Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (id != kDataMcp && id != kDataFma && id != kDataFlightDirector) return false;
    if (out == nullptr) return true;
    if (!autoflight) return false;
    if (id == kDataMcp) *out = autoflight->Mcp();
    if (id == kDataFma) *out = autoflight->Published();
    if (id == kDataFlightDirector) *out = autoflight->FlightDirector();
    return true;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != kDataMcpCommand || !autoflight) return false;
    if (payload) autoflight->HandleCommand(*static_cast<const DataMcpCommand*>(payload));
    return true;
}
