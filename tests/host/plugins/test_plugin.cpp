// A plug-in for the host's tests, built in several variants (TEST_PLUGIN_VARIANT):
//   1 provides blocks 2 and 5, accepts writes 21 and 30;
//   2 provides blocks 5 and 7 (taking 5 over), accepts write 21 too;
//   3 exports only OnLoad and SetData (accepts nothing);
//   4 dies of a segmentation fault in its third simulation step.
// It reports what happens to it through the host's log.
#include <dlfcn.h>
#include <signal.h>

#include <cstdint>

#include "shared/debug/debug.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

#ifndef TEST_PLUGIN_VARIANT
#error "TEST_PLUGIN_VARIANT must be set"
#endif

namespace {

/// The block every provided ID answers with; writes land in lastWrite.
struct TestBlock {
    int32_t variant = TEST_PLUGIN_VARIANT;
    int32_t lastWrite = 0;
    int32_t writes = 0;
};

ISystem* host = nullptr;
TestBlock block;
[[maybe_unused]] int steps = 0;

[[maybe_unused]] bool Provides(int32_t id) {
#if TEST_PLUGIN_VARIANT == 1
    return id == 2 || id == 5;
#elif TEST_PLUGIN_VARIANT == 2
    return id == 5 || id == 7;
#else
    (void)id;
    return false;
#endif
}

bool Accepts(int32_t id) {
#if TEST_PLUGIN_VARIANT == 1
    return id == 21 || id == 30;
#elif TEST_PLUGIN_VARIANT == 2
    return id == 21;
#else
    (void)id;
    return false;
#endif
}

const char* OwnFileName() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&OwnFileName), &info) && info.dli_fname) return info.dli_fname;
    return "?";
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    host = system;
    SetDebugSink(system->GetDebug());
    Log(kLogInfo, "Test", "Module '%s' activated", OwnFileName());
    Log(kLogInfo, "Test", "variant %d loaded", TEST_PLUGIN_VARIANT);
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (!Accepts(id)) return false;
    block.lastWrite = payload ? *static_cast<int32_t*>(payload) : -1;
    ++block.writes;
    return true;
}

#if TEST_PLUGIN_VARIANT != 3

VARNEL_PLUGIN_EXPORT void OnUnload() {
    // A plug-in unloaded earlier must no longer be reachable through the bus.
    void* out = nullptr;
    bool reached = host->GetData(2, &out);
    Log(kLogInfo, "Test", "variant %d unloading, block 2 %s", TEST_PLUGIN_VARIANT,
        reached ? "reachable" : "gone");
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float dt) {
    ++steps;
#if TEST_PLUGIN_VARIANT == 4
    if (steps == 3) raise(SIGSEGV);
#endif
    if (steps <= 2) Log(kLogInfo, "Test", "variant %d step %d dt %s", TEST_PLUGIN_VARIANT, steps,
                        dt == 0.0f ? "zero" : "positive");
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (!Provides(id)) return false;
    if (out) *out = &block;
    return true;
}

#endif
