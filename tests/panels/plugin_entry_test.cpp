// WEKO and DUV through their six entry points, loaded as the host loads them: nothing is stepped
// before the first draw of the item's display type, then each step fetches the item's blocks;
// neither plug-in provides or accepts a block.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/panels/panel_fixture.h"
#include "varnel/data_ids.h"
#include "varnel/plugin_api.h"

using namespace PanelTest;

namespace {

struct Plugin {
    explicit Plugin(const char* path) {
        // Never closed: a plug-in handed no log sink keeps its own, which outlives it.
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        onLoad = reinterpret_cast<OnLoadFn>(dlsym(handle, "OnLoad"));
        onUnload = reinterpret_cast<OnUnloadFn>(dlsym(handle, "OnUnload"));
        onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(handle, "OnSimulationStep"));
        onDraw = reinterpret_cast<OnDrawFn>(dlsym(handle, "OnDraw"));
        getData = reinterpret_cast<GetDataFn>(dlsym(handle, "GetData"));
        setData = reinterpret_cast<SetDataFn>(dlsym(handle, "SetData"));
    }
    bool Ok() const { return onLoad && onUnload && onStep && onDraw && getData && setData; }

    void* handle = nullptr;
    OnLoadFn onLoad = nullptr;
    OnUnloadFn onUnload = nullptr;
    OnSimulationStepFn onStep = nullptr;
    OnDrawFn onDraw = nullptr;
    GetDataFn getData = nullptr;
    SetDataFn setData = nullptr;
};

class PluginEntries : public PanelCanvas {
protected:
    PluginEntries() : PanelCanvas(320, 320) {}

    // The host's start: load, the capability scan (nothing may be claimed), the first step.
    void Start(Plugin& plugin) {
        ASSERT_TRUE(plugin.Ok()) << dlerror();
        plugin.onLoad(&host);
        for (int32_t id = 0; id < kDataIdCount; ++id) EXPECT_FALSE(plugin.getData(id, nullptr)) << id;
        int32_t payload = 0;
        for (int32_t id = 0; id < kDataIdCount; ++id) EXPECT_FALSE(plugin.setData(id, &payload)) << id;
        plugin.onStep(0.0f);
    }

    // What one step asks the bus for.
    std::vector<int32_t> Step(Plugin& plugin) {
        host.asked.clear();
        plugin.onStep(0.01f);
        return host.asked;
    }

    void Draw(Plugin& plugin, int32_t type) {
        DisplayInfo info{type, 0, 0, 128, 320};
        plugin.onDraw(&info);
    }
};

TEST_F(PluginEntries, StandbyDisplayStepsOnlyOnceDrawn) {
    Plugin weko(WEKO_PLUGIN);
    Start(weko);
    EXPECT_TRUE(host.asked.empty()) << "the first step before any draw";
    EXPECT_TRUE(Step(weko).empty());
    for (int32_t other : {kDisplayEmpty, kDisplayCODU, kDisplayGEAR, kDisplaySTAB_TRIM, kDisplayDSP}) Draw(weko, other);
    EXPECT_TRUE(Step(weko).empty()) << "other display types make nothing";
    Draw(weko, kDisplayWEKO);
    EXPECT_EQ(Step(weko), (std::vector<int32_t>{4, 5, 37, 45, 41, 56}));
    weko.onUnload();
}

TEST_F(PluginEntries, GearAndTrimEachStepOnlyOnceDrawn) {
    Plugin duv(DUV_PLUGIN);
    Start(duv);
    EXPECT_TRUE(host.asked.empty());
    for (int32_t other : {kDisplayEmpty, kDisplayWEKO, kDisplayDSP, kDisplayCYAD}) Draw(duv, other);
    EXPECT_TRUE(Step(duv).empty());
    Draw(duv, kDisplaySTAB_TRIM);
    EXPECT_EQ(Step(duv), (std::vector<int32_t>{51}));
    Draw(duv, kDisplayGEAR);
    EXPECT_EQ(Step(duv), (std::vector<int32_t>{55, 38, 49, 51}));
    duv.onUnload();
    // Unloaded, it starts again from nothing.
    Start(duv);
    EXPECT_TRUE(Step(duv).empty());
    duv.onUnload();
}

}  // namespace
