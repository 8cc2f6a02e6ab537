// The bridge plug-in: the source or the display side of the DDS bridge, as Config.txt says.
#include <memory>

#include "plugins/bridge/bridge_display.h"
#include "plugins/bridge/bridge_settings.h"
#include "plugins/bridge/bridge_source.h"
#include "shared/debug/debug.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {
std::unique_ptr<Bridge::BridgeSource> source;
std::unique_ptr<Bridge::BridgeDisplay> display;
}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    if (!system) return;
    Bridge::BridgeSettings settings = Bridge::ReadSettings(system->GetSettings());
    if (settings.role == Bridge::Role::kSource) {
        source = std::make_unique<Bridge::BridgeSource>();
        if (!source->Start(system, settings)) source.reset();
    } else if (settings.role == Bridge::Role::kDisplay) {
        display = std::make_unique<Bridge::BridgeDisplay>();
        if (!display->Start(settings)) display.reset();
    }
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    source.reset();
    display.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (source) source->Step();
    if (display) display->Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    return display && display->GetData(id, out);
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    // Only a display sends writes on; the source receives them from DDS and broadcasts them itself.
    return display && display->SetData(id, payload);
}
