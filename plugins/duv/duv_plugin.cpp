// The plug-in DUV: the gear lights on displays of type GEAR and the stabiliser trim indicator on
// displays of type STAB_TRIM, each made at the first draw of its type. Reads blocks only.
#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/duv/gear_indicator.h"
#include "plugins/duv/trim_indicator.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/plugin_api.h"

namespace {

ISystem* host = nullptr;
// Made by the first render thread that draws their type; the main thread steps them from then
// on. Freed in OnUnload, after the render threads have ended.
std::mutex creation;
std::unique_ptr<Duv::GearIndicator> ownedGear;
std::unique_ptr<Duv::TrimIndicator> ownedTrim;
std::atomic<Duv::GearIndicator*> gear{nullptr};
std::atomic<Duv::TrimIndicator*> trim{nullptr};

template <typename Item>
Item* made(std::atomic<Item*>& item, std::unique_ptr<Item>& owned) {
    Item* existing = item.load();
    if (existing) return existing;
    std::lock_guard<std::mutex> guard(creation);
    if (!owned) owned = std::make_unique<Item>(host);
    item.store(owned.get());
    return owned.get();
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    host = system;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    gear.store(nullptr);
    trim.store(nullptr);
    ownedGear.reset();
    ownedTrim.reset();
    host = nullptr;
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    if (Duv::GearIndicator* item = gear.load()) item->Simulate();
    if (Duv::TrimIndicator* item = trim.load()) item->Simulate();
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (!info) return;
    if (info->type == kDisplayGEAR) made(gear, ownedGear)->Draw(*info);
    if (info->type == kDisplaySTAB_TRIM) made(trim, ownedTrim)->Draw(*info);
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
