// The plug-in start-up: the host's log sink, the "activated" line and the main thread.
#include "shared/plugin/plugin_start.h"

#include <dlfcn.h>

#include <atomic>

#include "shared/debug/debug.h"
#include "varnel/i_system.h"

namespace PluginStart {

namespace {

// Set on the main thread in OnLoad, read from any thread the plug-in starts afterwards.
std::atomic<ISystem*> host{nullptr};
std::atomic<std::thread::id> mainThread{};

}  // namespace

void Begin(ISystem* system) {
    host.store(system);
    // Without a host sink the lines keep going where they went.
    if (IDebug* hostSink = system ? system->GetDebug() : nullptr) SetDebugSink(hostSink);
    Log(kLogInfo, "Debug", "Module '%s' activated", OwnPath());
    mainThread.store(std::this_thread::get_id());
}

void End() {
    host.store(nullptr);
}

ISystem* System() {
    return host.load();
}

std::thread::id MainThread() {
    return mainThread.load();
}

bool OnMainThread() {
    return std::this_thread::get_id() == mainThread.load();
}

const char* OwnPath() {
    // This function's own code lies in the library that linked it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnPath), &info) && info.dli_fname) return info.dli_fname;
    return "?";
}

}  // namespace PluginStart
