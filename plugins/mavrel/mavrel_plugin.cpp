// The plug-in Mavrel: the hardware mode control panel (and the display control panels sharing its
// line). The panel's link starts once an "MCP" display has been drawn; the line itself is served
// only from the simulation step, on the main thread. Draws nothing, provides no block.
#include <atomic>
#include <memory>

#include "platform/program_clock.h"
#include "plugins/mavrel/mavrel_device.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

std::atomic<bool> panelDrawn{false};
std::unique_ptr<Mavrel::MavrelDevice> device;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    panelDrawn = false;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    if (device) device->Shutdown();
    device.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (!device) {
        if (panelDrawn) device = std::make_unique<Mavrel::MavrelDevice>(PluginStart::System(), &Platform::Now);
        return;
    }
    device->Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (info && info->type == kDisplayMCP) panelDrawn = true;
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
