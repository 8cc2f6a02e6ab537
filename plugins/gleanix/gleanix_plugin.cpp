// The plug-in Gleanix: provides block 64 (its IGleanix, which KOV calls to read the scenery);
// accepts no block, does nothing per step and draws nothing.
#include <cstdint>
#include <mutex>

#include "plugins/gleanix/gleanix.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

// Created by whichever thread asks for block 64 first, deleted on the main thread at unload.
std::mutex instanceLock;
Gleanix* instance = nullptr;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    std::lock_guard<std::mutex> guard(instanceLock);
    if (instance) {
        // An extraction still running on another plug-in's thread stops at its next file or
        // record block; it finishes before the object goes.
        instance->unloading.store(true);
        { std::lock_guard<std::mutex> waitForExtraction(instance->extracting); }
        delete instance;
        instance = nullptr;
    }
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (id != kDataGleanix) return false;
    if (out) {
        std::lock_guard<std::mutex> guard(instanceLock);
        if (!instance) instance = new Gleanix();
        *out = static_cast<IGleanix*>(instance);
    }
    return true;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
