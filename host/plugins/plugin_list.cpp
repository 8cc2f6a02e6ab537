/*
 * Loads plug-in shared libraries, resolves their optional callbacks, and routes data between the
 * loaded plug-ins. The plug-ins live in an immutable record list behind a shared pointer. Writers
 * build a new list under the exclusive lock and swap it in, while readers take a snapshot under
 * the shared lock and walk it with no lock held, so callbacks can run while loading or unloading
 * goes on. A capability table maps each data id to the list position of the plug-in that provides
 * it, with that plug-in's GetData pointer cached beside it for routed reads. Unload leaves every
 * table empty.
 */
#include "host/plugins/plugin_list.h"

#include <strings.h>

#include <mutex>

#include "platform/library.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace Plugins {

namespace {

// Shared objects on this platform; the test ignores case like the file systems it came from.
constexpr const char* kLibraryExtension = "so";

// Compares the suffix after the last dot, ignoring case: "a.so" and "b.SO" pass, and a name with
// no dot fails.
bool HasLibraryExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    return strcasecmp(path.c_str() + dot + 1, kLibraryExtension) == 0;
}

// A missing export is logged and yields a null pointer; every callback is optional, and each
// caller tests the pointer before calling it.
template <typename Fn>
Fn Resolve(void* module, const char* name, const char* missingMessage) {
    void* symbol = Platform::FindSymbol(module, name);
    if (!symbol) Log(kLogInfo, "Plugins", "%s", missingMessage);
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace

// Starting with an empty list means Snapshot never returns null; -1 in capabilities means no
// provider.
PluginList::PluginList() : records(std::make_shared<const RecordList>()) {
    capabilities.fill(-1);
    providers.fill(nullptr);
}

PluginList::~PluginList() = default;

std::shared_ptr<const PluginList::RecordList> PluginList::Snapshot() const {
    std::shared_lock<std::shared_mutex> guard(lock);
    return records;
}

void PluginList::Load(ISystem* system, const std::string& folder) {
    std::vector<std::string> files;
    ListFiles(folder, &files, false);
    for (const std::string& path : files) {
        if (HasLibraryExtension(path)) LoadOne(system, path);
    }
}

bool PluginList::LoadOne(ISystem* system, const std::string& path) {
    auto plugin = std::make_shared<Plugin>();
    plugin->path = path;
    Log(kLogInfo, "Plugins", "Loading plugin - %s", path.c_str());
    std::string error;
    plugin->module = Platform::OpenLibrary(path, &error);
    if (!plugin->module) {
        Log(kLogWarning, "Plugins", "Failed to load plugin - %s", path.c_str());
        Log(kLogWarning, "Plugins", "Plugin loading failed with %s\n", error.c_str());
        // A library that fails to open is dropped and never enters the list.
        return false;
    }
    void* module = plugin->module;
    plugin->onLoad = Resolve<OnLoadFn>(module, "OnLoad", "OnLoad callback not registered");
    plugin->onUnload = Resolve<OnUnloadFn>(module, "OnUnload", "OnUnload callback not registered");
    plugin->onSimulationStep =
        Resolve<OnSimulationStepFn>(module, "OnSimulationStep", "OnSimulationStep callback not registered");
    plugin->onDraw = Resolve<OnDrawFn>(module, "OnDraw", "OnDraw callback not registered");
    plugin->getData = Resolve<GetDataFn>(module, "GetData", "GetData callback not registered");
    plugin->setData = Resolve<SetDataFn>(module, "SetData", "SetData callback not registered");

    Log(kLogInfo, "Plugins", "Plugin loaded. Executing OnLoad event.");
    // OnLoad runs before the plug-in joins the list, so bus calls made from inside OnLoad never
    // reach the plug-in's own callbacks.
    if (plugin->onLoad) plugin->onLoad(system);

    size_t index;
    {
        std::unique_lock<std::shared_mutex> guard(lock);
        // Copy on write: snapshots already handed out keep the old list, and index becomes the new
        // plug-in's position in the new list.
        auto grown = std::make_shared<RecordList>(*records);
        grown->push_back(plugin);
        index = grown->size() - 1;
        records = std::move(grown);
    }
    Log(kLogInfo, "Plugins", "Reading plugin capabilities.");
    ScanCapabilities(index);
    return true;
}

void PluginList::ScanCapabilities(size_t index) {
    std::shared_ptr<const RecordList> list = Snapshot();
    const Plugin& plugin = *(*list)[index];
    if (!plugin.getData) return;
    // Each id is probed with a null output, and true means the plug-in provides it. A later
    // plug-in that claims an id already taken logs both paths and takes the id over: with A at 0
    // and B at 1 both providing id 5, capabilities[5] ends as 1.
    for (int32_t id = 0; id < kDataIdCount; ++id) {
        if (!plugin.getData(id, nullptr)) continue;
        int32_t previous;
        {
            std::shared_lock<std::shared_mutex> guard(lock);
            previous = capabilities[id];
        }
        if (previous >= 0)
            Log(kLogError, "Plugins", "Two plugins with same capability. - '%s' - '%s'", plugin.path.c_str(),
                (*list)[previous]->path.c_str());
        std::unique_lock<std::shared_mutex> guard(lock);
        capabilities[id] = static_cast<int32_t>(index);
        providers[id] = plugin.getData;
    }
}

void PluginList::Unload() {
    std::shared_ptr<const RecordList> list = Snapshot();
    for (const auto& plugin : *list) {
        if (!plugin->module) continue;
        // Take the plug-in off the bus first: a later OnUnload, or another plug-in's thread,
        // must never call into a library that is already freed.
        {
            std::unique_lock<std::shared_mutex> guard(lock);
            auto remaining = std::make_shared<RecordList>();
            int32_t removed = -1;
            for (const auto& other : *records) {
                if (other == plugin)
                    removed = static_cast<int32_t>(remaining->size());
                else
                    remaining->push_back(other);
            }
            records = std::move(remaining);
            // Capabilities hold list positions, so positions past the removed one shift down by
            // one: removing position 0 from [A, B, C] turns C's 2 into 1.
            for (int32_t id = 0; removed >= 0 && id < kDataIdCount; ++id) {
                if (capabilities[id] == removed) {
                    capabilities[id] = -1;
                    providers[id] = nullptr;
                } else if (capabilities[id] > removed) {
                    --capabilities[id];
                }
            }
        }
        if (plugin->onUnload) plugin->onUnload();
        std::string error;
        // On failure module stays set and the failure is only logged; the loop goes on to the next
        // plug-in.
        if (Platform::CloseLibrary(plugin->module, &error)) {
            plugin->module = nullptr;
            Log(kLogInfo, "Plugins", "Plugin unloaded - %s", plugin->path.c_str());
        } else {
            Log(kLogError, "Plugins", "%s", error.c_str());
            Log(kLogWarning, "Plugins", "Failed to unload plugin - %s", plugin->path.c_str());
        }
    }
    // Anything still held is dropped, so the list ends empty with no providers.
    std::unique_lock<std::shared_mutex> guard(lock);
    records = std::make_shared<const RecordList>();
    capabilities.fill(-1);
    providers.fill(nullptr);
}

bool PluginList::GetData(int32_t id, void** out) const {
    if (id < 0 || id >= kDataIdCount) return false;
    GetDataFn provider;
    {
        std::shared_lock<std::shared_mutex> guard(lock);
        // The pointer is copied under the lock, so the provider itself runs with no lock held.
        provider = providers[id];
    }
    return provider ? provider(id, out) : false;
}

bool PluginList::SetData(int32_t id, void* payload) const {
    bool accepted = false;
    // Every plug-in is offered the payload, even after one has accepted it.
    for (const auto& plugin : *Snapshot())
        if (plugin->setData && plugin->setData(id, payload)) accepted = true;
    return accepted;
}

void PluginList::SimulationStep(float dt) const {
    for (const auto& plugin : *Snapshot())
        if (plugin->onSimulationStep) plugin->onSimulationStep(dt);
}

void PluginList::Draw(DisplayInfo* info) const {
    for (const auto& plugin : *Snapshot())
        if (plugin->onDraw) plugin->onDraw(info);
}

int32_t PluginList::ProviderOf(int32_t id) const {
    if (id < 0 || id >= kDataIdCount) return -1;
    std::shared_lock<std::shared_mutex> guard(lock);
    return capabilities[id];
}

size_t PluginList::Count() const {
    return Snapshot()->size();
}

// The vector is copied, but the Plugin objects stay shared with the list.
std::vector<std::shared_ptr<Plugin>> PluginList::Records() const {
    return *Snapshot();
}

}  // namespace Plugins
