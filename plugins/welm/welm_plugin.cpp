// The plug-in WELM: one WelmModule between OnLoad and OnUnload. Provides the traffic picture
// (42) from ZEL's traffic query and plays its advisories through the host; accepts no block.
// Draws nothing.
#include <memory>

#include "shared/plugin/plugin_start.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"
#include "plugins/welm/welm_module.h"

namespace {

std::unique_ptr<Welm::WelmModule> module;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    module = std::make_unique<Welm::WelmModule>(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    module.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (module) module->Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    return module && module->GetData(id, out);
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
