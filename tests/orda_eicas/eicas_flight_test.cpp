// The engine display on blocks from the real simulator link: ZEL loaded by the host against
// simhost in fast time at KJFK 04L. The engines are shut down, started and set to take-off
// thrust; one step of the page per host step (ahead of ZEL, as in the plug-in order) and one
// frame per step. With EICAS_PICTURES set to a folder, a picture of each phase is saved there.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "host/resources/screenshot.h"
#include "host/system/system.h"
#include "plugins/orda/eicas/eicas_screen.h"
#include "shared/draw/palette.h"
#include "tests/orda_eicas/eicas_fake_system.h"
#include "tests/orda_eicas/eicas_window_setup.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_engines.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTimeScale = 30;
constexpr auto kWallLimit = std::chrono::seconds(90);
constexpr float kStepSeconds = 0.01f;

// Blocks from the host's bus; fonts from the test's own builder (the host's font set needs its
// windows).
class LinkedSystem final : public TestSupport::NullSystem {
public:
    explicit LinkedSystem(System* host) : host(host) {}
    std::shared_ptr<Font> GetFont(int32_t index) override { return index == 0 ? font : nullptr; }
    bool GetData(int32_t id, void** out) override { return host->GetData(id, out); }
    System* host;
    std::shared_ptr<Font> font;
};

void IgnoreMessage(SIMCONNECT_RECV*, DWORD, void*) {}

class EicasFlight : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        EicasTest::SetUpWindowState();
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(std::vector<std::string>{
            "--rate", std::to_string(kTimeScale), "--airports", SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);
        const std::string plugins = folder / "Plugins";
        TestSupport::MakeFolders(plugins);
        TestSupport::CopyFile(ZEL_PLUGIN, plugins + "/ZEL.so");
        host = std::make_unique<System>();
        host->LoadPlugins(plugins);
        linked = std::make_unique<LinkedSystem>(host.get());
        linked->font = EicasTest::BuildTextFont();
        ASSERT_TRUE(linked->font);
        screen = std::make_unique<EicasScreen>(linked.get());
        ASSERT_EQ(SimConnect_Open(&handle, "EicasFlight", nullptr, 0, nullptr, 0), 0);
    }
    void TearDown() override {
        screen.reset();
        if (linked) linked->font.reset();
        if (host) host->GetPlugins().Unload();
        host.reset();
        if (handle) SimConnect_Close(handle);
        simhost.reset();
    }

    // One host step with the page ahead of ZEL, then one frame.
    void Step() {
        // Our own client sends its events as it dispatches.
        if (handle) SimConnect_CallDispatch(handle, &IgnoreMessage, nullptr);
        screen->Simulate(kStepSeconds);
        host->SimulationStep(kStepSeconds);
        EicasTest::ClearWindow(kWidth, kHeight);
        EicasTest::DrawInRegion(*screen, kRegion, kDisplay);
    }
    bool RunUntil(const std::function<bool(const DataEngines&)>& predicate) {
        const auto deadline = std::chrono::steady_clock::now() + kWallLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            void* block = nullptr;
            if (host->GetData(kDataEngines, &block)) {
                const auto* engines = static_cast<const DataEngines*>(block);
                if (engines->valid && predicate(*engines)) {
                    Step();  // the page has copied what the predicate saw
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Transmit(const char* event, int32_t data, DWORD id) {
        SimConnect_MapClientEventToSimEvent(handle, id, event);
        SimConnect_TransmitClientEvent(handle, SIMCONNECT_OBJECT_ID_USER, id, static_cast<DWORD>(data), 1900000000,
                                       SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
    }
    void EngineCommand(int32_t command) {
        DataEngineAutoStart c;
        c.command = command;
        host->SetData(kDataEngineAutoStart, &c);
    }
    // Whether the low oil pressure box of the engine (0 or 1) is lit, from a pixel inside it.
    bool LowOilLit(int engine) {
        glFinish();
        const std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
        const float r = 0.5f * kWidth / kHeight;
        const float x = r / 2 + 0.31f * 0.75f * ((engine == 0 ? 0.42f : 1.04f) - 0.2f);
        const float y = 0.01f + 0.31f * 0.75f * (0.1337f + 2 * 0.19f + 0.095f);
        const int px = kRegion.x + static_cast<int>(x * kHeight);
        const int row = static_cast<int>(y * kHeight);
        const unsigned char* p = &rgb[(static_cast<size_t>(row) * kWidth + px) * 3];
        return p[0] > 200 && p[1] > 150 && p[2] < 50;
    }
    void Picture(const char* name) {
        const char* dir = std::getenv("EICAS_PICTURES");
        if (!dir) return;
        glFinish();
        Resources::WriteScreenshot(std::string(dir) + "/" + name, 0, 0, kWidth, kHeight);
    }

    static constexpr EicasTest::PixelRect kDisplay = {0, 0, kWidth, kHeight};
    static constexpr EicasTest::PixelRect kRegion = {kWidth / 2, 0, kWidth / 2, kHeight};
    TestSupport::GlTestContext gl{kWidth, kHeight};
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
    std::unique_ptr<System> host;
    std::unique_ptr<LinkedSystem> linked;
    std::unique_ptr<EicasScreen> screen;
    HANDLE handle = nullptr;
};

TEST_F(EicasFlight, EngineStartAndTakeOff) {
    // Running engines at the start: the link delivers the blocks.
    ASSERT_TRUE(RunUntil([](const DataEngines& e) {
        return e.engine[0].n2 > 0.5f && e.engine[1].n2 > 0.5f && e.engine[0].oilPressure > 20.0f &&
               e.engine[1].oilPressure > 20.0f;
    }));
    EXPECT_FALSE(LowOilLit(0));
    EXPECT_FALSE(LowOilLit(1));

    EngineCommand(2);  // shut down
    // Oil pressure arrives with its own data request and may trail N2 by a few steps.
    ASSERT_TRUE(RunUntil([](const DataEngines& e) {
        return e.engine[0].n2 < 0.05f && e.engine[1].n2 < 0.05f && e.engine[0].oilPressure < 12.0f &&
               e.engine[1].oilPressure < 12.0f;
    }));
    EXPECT_TRUE(LowOilLit(0));
    EXPECT_TRUE(LowOilLit(1));
    Picture("flight-engines-off.png");

    EngineCommand(1);  // auto start
    ASSERT_TRUE(RunUntil([](const DataEngines& e) { return e.engine[0].n2 > 0.3f; }));
    Picture("flight-engine-start.png");
    ASSERT_TRUE(RunUntil([](const DataEngines& e) {
        return e.engine[0].n2 > 0.58f && e.engine[1].n2 > 0.58f && e.engine[0].oilPressure > 20.0f &&
               e.engine[1].oilPressure > 20.0f;
    }));
    EXPECT_FALSE(LowOilLit(0));
    EXPECT_FALSE(LowOilLit(1));
    Picture("flight-idle.png");

    Transmit("FLAPS_SET", 3 * 16383 / 8, 101);  // flaps 5
    Transmit("AUTO_THROTTLE_TO_GA", 0, 102);  // the autothrottle sets take-off thrust
    ASSERT_TRUE(RunUntil([](const DataEngines& e) { return e.engine[0].n1 > 0.9f && e.engine[1].n1 > 0.9f; }));
    EXPECT_FALSE(LowOilLit(0));
    EXPECT_FALSE(LowOilLit(1));
    Picture("flight-takeoff.png");
}

}  // namespace
