// The plug-in ZEL: one ZelModule between OnLoad and OnUnload, the suite's only link to the
// simulator. Provides the aircraft state blocks (2 to 5, 14, 37, 38, 43 to 58, 60, 66), the
// failure table (65) and the terrain, traffic and weather queries (61 to 63); accepts the
// commands to the simulator (19, 21 to 32, 34). Draws nothing.
#include <memory>

#include "shared/plugin/plugin_start.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"
#include "plugins/zel/zel.h"

namespace {

std::unique_ptr<Zel::ZelModule> module;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    module = std::make_unique<Zel::ZelModule>();
    module->ReadPanelFrom(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    module.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float dt) {
    if (module) module->Step(dt);
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    return module && module->GetData(id, out);
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    return module && module->SetData(id, payload);
}
