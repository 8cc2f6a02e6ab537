// The plug-in TOVA: one Autoflight between OnLoad and OnUnload; provides blocks 15, 35 and 36 and
// accepts panel commands (ID 16). It draws nothing.
#include <dlfcn.h>

#include <memory>

#include "plugins/tova/autoflight.h"
#include "shared/debug/debug.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace {

std::unique_ptr<Tova::Autoflight> autoflight;

const char* OwnFileName() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&OwnFileName), &info) && info.dli_fname) return info.dli_fname;
    return "TOVA";
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    if (system) SetDebugSink(system->GetDebug());
    Log(kLogInfo, "TOVA", "Module '%s' activated", OwnFileName());
    autoflight = std::make_unique<Tova::Autoflight>(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    autoflight.reset();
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
