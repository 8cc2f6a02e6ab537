// Mavrel loaded as the host loads it: it reaches for its line only once an "MCP" display has been
// drawn, serves it from the simulation step, and says goodbye before it closes at unload.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"
#include "tests/support/log_capture.h"
#include "varnel/display_info.h"
#include "varnel/mcp_command.h"
#include "varnel/plugin_api.h"

namespace {

class LoggingBus : public SerialTest::FakeBus {
public:
    IDebug* GetDebug() override { return &capture; }
    TestSupport::LogCapture capture;
};

class LoadedMavrel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(panel.Ok());
        bus.SetPortText("mcpComPort", panel.Path());
        library = dlopen(MAVREL_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
        onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
        onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
        onDraw = reinterpret_cast<OnDrawFn>(dlsym(library, "OnDraw"));
        getData = reinterpret_cast<GetDataFn>(dlsym(library, "GetData"));
        setData = reinterpret_cast<SetDataFn>(dlsym(library, "SetData"));
        ASSERT_TRUE(onLoad && onUnload && onStep && onDraw && getData && setData);
        onLoad(&bus);
    }
    void TearDown() override {
        if (onUnload && loaded) onUnload();
        if (library) dlclose(library);
    }
    void Draw(int32_t type) {
        DisplayInfo info{type, 0, 0, 800, 120};
        onDraw(&info);
    }
    void Unload() {
        onUnload();
        loaded = false;
    }

    SerialTest::PtyPeer panel;
    LoggingBus bus;
    void* library = nullptr;
    bool loaded = true;
    OnLoadFn onLoad = nullptr;
    OnUnloadFn onUnload = nullptr;
    OnSimulationStepFn onStep = nullptr;
    OnDrawFn onDraw = nullptr;
    GetDataFn getData = nullptr;
    SetDataFn setData = nullptr;
};

}  // namespace

TEST_F(LoadedMavrel, OpensItsLineOnceThePanelIsDrawn) {
    EXPECT_TRUE(bus.capture.Contains(std::string("Module '") + MAVREL_PLUGIN + "' activated"));
    for (int32_t id : {0, 5, 15, 16, 17, 18, 37, 66}) {
        EXPECT_FALSE(getData(id, nullptr)) << id;
        SerialTest::BusWrite payload;
        EXPECT_FALSE(setData(id, &payload)) << id;
    }
    for (int32_t type : {int32_t{kDisplayCODU}, int32_t{kDisplayCYAD}, int32_t{kDisplayCPEX}, int32_t{99}}) Draw(type);
    for (int i = 0; i < 5; ++i) onStep(0.01f);
    EXPECT_EQ(panel.ReadQuiet(), "") << "no panel display, no line";

    Draw(kDisplayMCP);
    onStep(0.01f);
    EXPECT_EQ(panel.ReadUntil("Q001"), "Q001");
    Unload();
    EXPECT_TRUE(panel.WaitForClose());
    EXPECT_EQ(panel.Take(), "K999");
}

TEST_F(LoadedMavrel, RunsThePanelAfterItsLampTest) {
    Draw(kDisplayMCP);
    // Frames at the host's pace until the lamp test is over: the step never sleeps it away.
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (got.find("V06000") == std::string::npos && std::chrono::steady_clock::now() < end) {
        onStep(0.01f);
        got += panel.Take();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, "Q001QL0198L0097V02200V03000V041000V01000V06000");
    panel.Send("K025V020250");
    std::vector<SerialTest::BusWrite> writes;
    for (int i = 0; i < 3000 && writes.size() < 2; ++i) {
        onStep(0.01f);
        auto more = bus.TakeWrites();
        writes.insert(writes.end(), more.begin(), more.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], SerialTest::McpWrite(kMcpHeadingSelect));
    EXPECT_EQ(writes[1], SerialTest::McpWrite(kMcpSpeedSet, 250));
}

TEST(MavrelWithoutHost, StartsStepsAndUnloadsWithNoSystem) {
    void* library = dlopen(MAVREL_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto onLoad = reinterpret_cast<OnLoadFn>(dlsym(library, "OnLoad"));
    auto onUnload = reinterpret_cast<OnUnloadFn>(dlsym(library, "OnUnload"));
    auto onStep = reinterpret_cast<OnSimulationStepFn>(dlsym(library, "OnSimulationStep"));
    auto onDraw = reinterpret_cast<OnDrawFn>(dlsym(library, "OnDraw"));
    ASSERT_TRUE(onLoad && onUnload && onStep && onDraw);
    onLoad(nullptr);
    DisplayInfo info{kDisplayMCP, 0, 0, 800, 120};
    onDraw(&info);
    onDraw(nullptr);
    for (int i = 0; i < 3; ++i) onStep(0.01f);
    onUnload();
    // Not closed: with no host the plug-in logs through its own sink, which is never freed (lines
    // may come from other threads while a process exits) and would show as a leak once unmapped.
}
