// Two hosts joined by the bridge on loopback with unicast discovery: the source in a child
// process with the simulator link, flight management and scenery reader against simhost; the
// display here with nothing but the bridge. Keys go one per display step, as a pilot types them.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "tests/bridge/peer_process.h"
#include "tests/support/pex_script.h"
#include "tests/support/simhost_process.h"
#include "tests/support/temp_folder.h"
#include "varnel/airport.h"
#include "varnel/data_attitude.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_position.h"
#include "varnel/data_routes.h"

namespace {

using Lines = std::vector<std::string>;

// Bound of every wait: only keeps a broken build from hanging.
constexpr auto kWaitLimit = std::chrono::seconds(90);

std::string BridgeClass(const char* role, int domain) {
    return std::string("  class Bridge\n  {\n    role = \"") + role + "\";\n    domain = " + std::to_string(domain) +
           ";\n    peers = \"127.0.0.1\";\n    interface = \"127.0.0.1\";\n    timeout = 1;\n  }\n";
}

class BridgeLink : public ::testing::Test {
protected:
    void SetUp() override {
        domain = 1 + static_cast<int>(getpid() % 200);
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(
            std::vector<std::string>{"--airports", VARNEL_SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);

        const std::string sample = VARNEL_BUILD_DATA_DIR;
        TestSupport::MakeFolders(sourceFolder / "Plugins");
        TestSupport::MakeFolders(sourceFolder / "navdata/LEVELD_PROC");
        TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, sourceFolder / "Plugins/Gleanix.so");
        TestSupport::CopyFile(VARNEL_KOV_PLUGIN, sourceFolder / "Plugins/KOV.so");
        TestSupport::CopyFile(VARNEL_ZEL_PLUGIN, sourceFolder / "Plugins/ZEL.so");
        TestSupport::CopyFile(VARNEL_BRIDGE_PLUGIN, sourceFolder / "Plugins/Bridge.so");
        for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
            TestSupport::CopyFile(sample + "/navdata/" + name, sourceFolder / ("navdata/" + std::string(name)));
        TestSupport::WriteTextFile(sourceFolder / "Config.txt", "class Settings\n{\n  navDataPathPrimary = \"" +
                                                                    sample + "/scenery/\";\n  navDataPath = \"" +
                                                                    sourceFolder / "navdata/" + "\";\n" +
                                                                    BridgeClass("source", domain) + "}\n");
        TestSupport::MakeFolders(displayFolder / "Plugins");
        TestSupport::CopyFile(VARNEL_BRIDGE_PLUGIN, displayFolder / "Plugins/Bridge.so");

        ASSERT_TRUE(source.Start(sourceFolder.Path()));
        StartDisplay();
    }

    void TearDown() override {
        StopDisplay();
        // The source ends cleanly on request: no hang in its DDS threads, nothing the sanitizers flag.
        EXPECT_TRUE(source.Stop(SIGTERM));
        if (HasFailure())
            std::printf("source log:\n%s\n", TestSupport::ReadTextFile(sourceFolder / "peer.log").c_str());
        simhost.reset();
        Config::ClearRegistry();
    }

    void StartDisplay() {
        Config::ClearRegistry();
        const std::string text = "class Settings\n{\n" + BridgeClass("display", domain) + "}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
        display = std::make_unique<System>();
        display->LoadPlugins(displayFolder / "Plugins");
    }

    void StopDisplay() {
        if (display) display->GetPlugins().Unload();
        display.reset();
    }

    void Step() {
        display->SimulationStep(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    bool StepUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            if (condition()) return true;
        }
        return false;
    }

    /// One key per display step, as the control unit sends them.
    void Keys(const std::vector<std::string>& script) {
        for (const std::string& word : script)
            for (int32_t code : TestSupport::PexKeyCodes(word)) {
                display->SetData(kDataPEXKeyCaptain, &code);
                Step();
            }
    }

    bool Screen(Lines* lines) {
        DataPEX screen;
        DataPEXScreenRequest request;
        request.screen = &screen;
        if (!display->GetData(kDataPEXScreenCaptain, reinterpret_cast<void**>(&request)) || request.result != 1)
            return false;
        *lines = TestSupport::PexScreenLines(screen);
        return true;
    }

    bool ScreenShows(const std::function<bool(const Lines&)>& test) {
        Lines lines;
        return Screen(&lines) && test(lines);
    }

    const DataPosition* Position() {
        void* block = nullptr;
        if (!display->GetData(kDataPosition, &block)) return nullptr;
        return static_cast<const DataPosition*>(block);
    }

    bool PositionAtKennedy() {
        const DataPosition* position = Position();
        return position && position->valid == 1 && std::fabs(position->latitude - 40.63) < 0.1 &&
               std::fabs(position->longitude + 73.77) < 0.1;
    }

    std::string Scratchpad() {
        Lines lines;
        return Screen(&lines) ? lines.back() : std::string("(no screen)");
    }

    int domain = 0;
    std::unique_ptr<SimLinkTest::SimhostProcess> simhost;
    TestSupport::TempFolder sourceFolder;
    TestSupport::TempFolder displayFolder;
    BridgeTest::PeerProcess source;
    std::unique_ptr<System> display;
};

TEST_F(BridgeLink, DisplayWithoutSimulatorSeesStateRoutesAndDrivesTheFlightManagement) {
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
    void* block = nullptr;
    ASSERT_TRUE(display->GetData(kDataAttitude, &block));
    EXPECT_EQ(static_cast<const DataAttitude*>(block)->valid, 1);

    // The screen the source's flight management shows comes across; a key typed here changes it.
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));
    Keys({"RTE"});
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("RTE") != std::string::npos; }); }));
    Keys({"KJFK", "1L", "KJFK", "1R", "VRN101", "2R"});
    RouteImage modified, active;
    DataRoutes request;
    request.modified = &modified;
    request.active = &active;
    ASSERT_TRUE(StepUntil([&] {
        return display->GetData(kDataRoutes, reinterpret_cast<void**>(&request)) && modified.flightNumber == "VRN101";
    }));
    ASSERT_NE(modified.departure.airport, nullptr);
    EXPECT_EQ(modified.departure.airport->ident, "KJFK");
    ASSERT_NE(modified.arrival.airport, nullptr);
    EXPECT_EQ(modified.arrival.airport->ident, "KJFK");
    ASSERT_EQ(modified.legs.size(), 1u);
    ASSERT_NE(modified.legs[0].fix, nullptr);
    EXPECT_EQ(modified.legs[0].fix->ident, "KJFK");
    EXPECT_EQ(active.legs.size(), 0u);
}

TEST_F(BridgeLink, SourceKilledAndRestartedLosesNoKey) {
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));

    source.Stop(SIGKILL);
    // After the time-out the display provides nothing: its units show their missing-data states.
    ASSERT_TRUE(StepUntil([&] { return Position() == nullptr && !ScreenShows([](const Lines&) { return true; }); }));
    // Typed while the source is away: kept, and applied by the next run of it, in order.
    Keys({"KLGA"});
    ASSERT_TRUE(source.Start(sourceFolder.Path()));
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "KLGA"; })) << Scratchpad();
    Keys({"/"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "KLGA/"; })) << Scratchpad();
}

TEST_F(BridgeLink, DisplayRestartedSeesTheLatestValuesAndTypesOn) {
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));
    Keys({"AB"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "AB"; })) << Scratchpad();

    StopDisplay();
    // The source goes on stepping with no display at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    StartDisplay();
    // Values that have not changed since arrive as they are (latest value per block).
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "AB"; })) << Scratchpad();
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
    Keys({"C"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "ABC"; })) << Scratchpad();
    EXPECT_TRUE(source.Running());
}

TEST_F(BridgeLink, KilledDisplayNeverHoldsTheSource) {
    // A second display machine in its own process, killed while it is matched.
    TestSupport::TempFolder otherFolder;
    TestSupport::MakeFolders(otherFolder / "Plugins");
    TestSupport::CopyFile(VARNEL_BRIDGE_PLUGIN, otherFolder / "Plugins/Bridge.so");
    TestSupport::WriteTextFile(otherFolder / "Config.txt",
                               "class Settings\n{\n" + BridgeClass("display", domain) + "}\n");
    BridgeTest::PeerProcess other;
    ASSERT_TRUE(other.Start(otherFolder.Path()));
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));
    Keys({"XY"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "XY"; })) << Scratchpad();
    other.Stop(SIGKILL);
    // The source goes on: keys from this display still arrive and the aircraft state still flows.
    Keys({"Z"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "XYZ"; })) << Scratchpad();
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
}

}  // namespace
