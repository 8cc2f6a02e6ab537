// The plug-in PEX: the captain's and first officer's on-screen control display units (display
// types CPEX and FOPEX). Each unit is made at its first draw; it reads screens 10/11 from KOV and
// sends keys 12/13. It provides no blocks.
#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/pex/pex_screen.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/display_info.h"
#include "varnel/plugin_api.h"

namespace {

std::mutex creating;  // two windows may draw their first frames at once
std::unique_ptr<Pex::PEXScreen> units[2];
std::atomic<Pex::PEXScreen*> made[2] = {nullptr, nullptr};

Pex::PEXScreen* Unit(int side) {
    std::lock_guard<std::mutex> guard(creating);
    if (!units[side]) {
        units[side] = std::make_unique<Pex::PEXScreen>(PluginStart::System(), side);
        made[side] = units[side].get();
    }
    return units[side].get();
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    std::lock_guard<std::mutex> guard(creating);
    for (int side = 0; side < 2; ++side) {
        made[side] = nullptr;
        units[side].reset();
    }
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    for (int side = 0; side < 2; ++side)
        if (Pex::PEXScreen* unit = made[side]) unit->Step();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (!info || !PluginStart::System()) return;
    if (info->type == kDisplayCPEX || info->type == kDisplayFOPEX)
        Unit(info->type == kDisplayCPEX ? 0 : 1)->Draw(*info);
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
