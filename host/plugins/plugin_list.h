// The plug-in libraries: loading them from a folder, the capability table of which plug-in
// provides which data block, routed reads, broadcast writes, and unloading.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

namespace Plugins {

struct Plugin {
    /// The folder, a separator and the file name, as listed.
    std::string path;
    /// Null when the library is not loaded.
    void* module = nullptr;
    OnLoadFn onLoad = nullptr;
    OnUnloadFn onUnload = nullptr;
    OnSimulationStepFn onSimulationStep = nullptr;
    OnDrawFn onDraw = nullptr;
    GetDataFn getData = nullptr;
    SetDataFn setData = nullptr;
};

/// Every method runs on the main thread except GetData, SetData and Draw, which any thread
/// may call at any time, also while plug-ins are being loaded or unloaded.
class PluginList {
public:
    PluginList();
    PluginList(const PluginList&) = delete;
    PluginList& operator=(const PluginList&) = delete;
    ~PluginList();

    /// Loads every library of the folder in name order and hands each the system.
    void Load(ISystem* system, const std::string& folder = "Plugins");
    /// Calls OnUnload of each plug-in in load order and frees its library.
    void Unload();

    /// Routed read: the provider of id, or false.
    bool GetData(int32_t id, void** out) const;
    /// Broadcast write to every plug-in, the sender included; true if any accepted.
    bool SetData(int32_t id, void* payload) const;
    void SimulationStep(float dt) const;
    void Draw(DisplayInfo* info) const;

    /// Index of the plug-in providing id, or -1.
    int32_t ProviderOf(int32_t id) const;
    size_t Count() const;
    /// Copy of the records, in load order.
    std::vector<std::shared_ptr<Plugin>> Records() const;

private:
    using RecordList = std::vector<std::shared_ptr<Plugin>>;

    bool LoadOne(ISystem* system, const std::string& path);
    void ScanCapabilities(size_t index);
    std::shared_ptr<const RecordList> Snapshot() const;

    // Guards the pointers below, never held while a plug-in runs, so a plug-in may call the bus
    // from its own threads and from inside OnLoad while loading goes on.
    mutable std::shared_mutex lock;
    std::shared_ptr<const RecordList> records;
    std::array<int32_t, kDataIdCount> capabilities;
    std::array<GetDataFn, kDataIdCount> providers;
};

}  // namespace Plugins
