// The plug-in's exports: one WelmModule between OnLoad and OnUnload.
#include <dlfcn.h>

#include <memory>

#include "shared/debug/debug.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"
#include "plugins/welm/welm_module.h"

namespace {

std::unique_ptr<Welm::WelmModule> module;

const char* OwnFileName() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&OwnFileName), &info) && info.dli_fname) return info.dli_fname;
    return "WELM";
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    SetDebugSink(system->GetDebug());
    Log(kLogInfo, "Debug", "Module '%s' activated", OwnFileName());
    module = std::make_unique<Welm::WelmModule>(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    module.reset();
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
