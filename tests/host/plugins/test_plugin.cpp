// A plug-in for the host's tests, built in several variants (TEST_PLUGIN_VARIANT):
//   1 provides blocks 2 and 5, accepts writes 21 and 30;
//   2 provides blocks 5 and 7 (taking 5 over), accepts write 21 too;
//   3 exports only OnLoad and SetData (accepts nothing);
//   4 dies of a segmentation fault in its third simulation step, while another thread holds the
//     lock of standard error.
// It reports what happens to it through the host's log.
#include <dlfcn.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <GL/gl.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "shared/debug/debug.h"
#include "tests/host/plugins/test_block.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

#ifndef TEST_PLUGIN_VARIANT
#error "TEST_PLUGIN_VARIANT must be set"
#endif

namespace {

ISystem* host = nullptr;
TestBlock block(TEST_PLUGIN_VARIANT);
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
    if (steps == 3) {
        // Another thread holds standard error's stream lock, as a thread caught mid-message
        // would: a crash path that formats through stdio waits for it for ever.
        static std::atomic<bool> locked{false};
        std::thread([] {
            flockfile(stderr);
            locked = true;
            for (;;) pause();
        }).detach();
        while (!locked) sched_yield();
        raise(SIGSEGV);
    }
#endif
    if (steps <= 2) Log(kLogInfo, "Test", "variant %d step %d dt %s", TEST_PLUGIN_VARIANT, steps,
                        dt == 0.0f ? "zero" : "positive");
}

// Fills the display with a colour of its type: red for 1, green for 2, blue for 3, white else.
VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (info->type >= 0 && info->type < 16) ++block.draws[info->type];
    int32_t x = 0, y = 0;
    host->GetInput()->GetMousePosition(&x, &y);
    block.mouseX = x;
    block.mouseY = y;
    glEnable(GL_SCISSOR_TEST);
    glViewport(info->x, info->y, info->width, info->height);
    glScissor(info->x, info->y, info->width, info->height);
    glClearColor(info->type == 1 || info->type > 3 ? 1.0f : 0.0f, info->type == 2 || info->type > 3 ? 1.0f : 0.0f,
                 info->type == 3 || info->type > 3 ? 1.0f : 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (!Provides(id)) return false;
    if (out) *out = &block;
    return true;
}

#endif
