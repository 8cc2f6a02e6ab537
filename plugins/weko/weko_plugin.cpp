// The plug-in WEKO: the standby flight display on displays of type WEKO, created at the first
// draw of one. Reads blocks only; provides and accepts none.
#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/weko/standby_display.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/plugin_api.h"

namespace {

ISystem* host = nullptr;
// Made by the first render thread that draws a WEKO display; the main thread steps it from then
// on. Freed in OnUnload, after the render threads have ended.
std::unique_ptr<Weko::StandbyDisplay> owned;
std::atomic<Weko::StandbyDisplay*> display{nullptr};
std::mutex creation;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    host = system;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    display.store(nullptr);
    owned.reset();
    host = nullptr;
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (Weko::StandbyDisplay* standby = display.load()) standby->Simulate();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (!info || info->type != kDisplayWEKO) return;
    Weko::StandbyDisplay* standby = display.load();
    if (!standby) {
        std::lock_guard<std::mutex> guard(creation);
        if (!owned) owned = std::make_unique<Weko::StandbyDisplay>(host);
        standby = owned.get();
        display.store(standby);
    }
    standby->Draw(*info);
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
