// The plug-in Gleanix: provides block 64 (its IGleanix) and does nothing per frame.
#include <dlfcn.h>

#include <cstdint>
#include <mutex>

#include "plugins/gleanix/gleanix.h"
#include "shared/debug/debug.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

// Created by whichever thread asks for block 64 first, deleted on the main thread at unload.
std::mutex instanceLock;
Gleanix* instance = nullptr;

const char* OwnFileName() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&OwnFileName), &info) && info.dli_fname) return info.dli_fname;
    return "Gleanix";
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    if (system) SetDebugSink(system->GetDebug());
    Log(kLogInfo, "Gleanix", "Module '%s' activated", OwnFileName());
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
