// The plug-in PEX_HW: a hardware control display unit on a serial line for each pilot side,
// showing KOV's screens (queries 10, 11) and sending its keys (writes 12, 13). Draws nothing and
// provides no block.
#include <memory>

#include "plugins/pex_hw/pex_device.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

std::unique_ptr<PexHw::PEXDevice> devices[2];

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    for (auto& device : devices) {
        if (device) device->Shutdown();
        device.reset();
    }
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    for (int side = 0; side < 2; ++side) {
        if (!devices[side]) {
            devices[side] = std::make_unique<PexHw::PEXDevice>(PluginStart::System(), side);
        } else {
            devices[side]->Step();
        }
    }
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
