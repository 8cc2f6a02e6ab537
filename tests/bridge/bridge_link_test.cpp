// Two hosts joined by the bridge on loopback with unicast discovery: the source in a child
// process with the simulator link, flight management and scenery reader against simhost; the
// display here with nothing but the bridge. Keys go one per display step, as a pilot types them.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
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
#include "varnel/data_air_data.h"
#include "varnel/data_attitude.h"
#include "varnel/data_failures.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_irs_position.h"
#include "varnel/data_payload.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_routes.h"
#include "varnel/navigation_database.h"
#include "varnel/procedures.h"
#include "varnel/runway.h"

namespace {

using Lines = std::vector<std::string>;

// Bound of every wait: only keeps a broken build from hanging.
constexpr auto kWaitLimit = std::chrono::seconds(90);

// Builds the Bridge class of a config file; both peers point at loopback and share the domain, and
// extra lets the source add its journal path.
std::string BridgeClass(const char* role, int domain, const std::string& extra = std::string()) {
    return std::string("  class Bridge\n  {\n    role = \"") + role + "\";\n    domain = " + std::to_string(domain) +
           ";\n    peers = \"127.0.0.1\";\n    interface = \"127.0.0.1\";\n    timeout = 1;\n" + extra + "  }\n";
}

class BridgeLink : public ::testing::Test {
protected:
    void SetUp() override {
        // Gives each test process its own domain from 1 to 200 so runs on one machine keep apart;
        // pid 4321 gives 4321 % 200 = 121, domain 122.
        domain = 1 + static_cast<int>(getpid() % 200);
        simhost = std::make_unique<SimLinkTest::SimhostProcess>(
            std::vector<std::string>{"--airports", VARNEL_SAMPLE_AIRPORTS, "--start", "KJFK/04L"});
        ASSERT_NE(simhost->Port(), 0);

        // The source gets the simulator link, flight management, scenery reader, key recorder and
        // bridge plug-ins plus sample nav data; the display gets the bridge alone.
        const std::string sample = VARNEL_BUILD_DATA_DIR;
        TestSupport::MakeFolders(sourceFolder / "Plugins");
        TestSupport::MakeFolders(sourceFolder / "navdata/LEVELD_PROC");
        TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, sourceFolder / "Plugins/Gleanix.so");
        TestSupport::CopyFile(VARNEL_KOV_PLUGIN, sourceFolder / "Plugins/KOV.so");
        TestSupport::CopyFile(VARNEL_ZEL_PLUGIN, sourceFolder / "Plugins/ZEL.so");
        TestSupport::CopyFile(VARNEL_BRIDGE_PLUGIN, sourceFolder / "Plugins/Bridge.so");
        TestSupport::CopyFile(KEY_RECORDER_PLUGIN, sourceFolder / "Plugins/KeyRecorder.so");
        for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
            TestSupport::CopyFile(sample + "/navdata/" + name, sourceFolder / ("navdata/" + std::string(name)));
        // The source's journal sits in its own folder, so it outlives SIGKILL and is read again on
        // each restart.
        TestSupport::WriteTextFile(
            sourceFolder / "Config.txt",
            "class Settings\n{\n  navDataPathPrimary = \"" + sample + "/scenery/\";\n  navDataPath = \"" +
                sourceFolder / "navdata/" + "\";\n" +
                BridgeClass("source", domain, "    journal = \"" + sourceFolder / "writes.txt" + "\";\n") + "}\n");
        TestSupport::MakeFolders(displayFolder / "Plugins");
        TestSupport::CopyFile(VARNEL_BRIDGE_PLUGIN, displayFolder / "Plugins/Bridge.so");

        // The source starts before the display, and the display is built in this process so the
        // tests can step it directly.
        ASSERT_TRUE(source.Start(sourceFolder.Path()));
        StartDisplay();
    }

    void TearDown() override {
        // The display goes first so it is not stepping while the source ends; simhost is reset
        // last because the source's link talks to it.
        StopDisplay();
        // The source ends cleanly on request: no hang in its DDS threads, nothing the sanitizers flag.
        EXPECT_TRUE(source.Stop(SIGTERM));
        // The source runs in a child process, so its log is shown only when something failed.
        if (HasFailure())
            std::printf("source log:\n%s\n", TestSupport::ReadTextFile(sourceFolder / "peer.log").c_str());
        simhost.reset();
        Config::ClearRegistry();
    }

    void StartDisplay() {
        // Clears the registry first so a restarted display reads only its own settings, then
        // parses the text through the registry with no file on disk.
        Config::ClearRegistry();
        const std::string text = "class Settings\n{\n" + BridgeClass("display", domain) + "}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
        display = std::make_unique<System>();
        display->LoadPlugins(displayFolder / "Plugins");
    }

    void StopDisplay() {
        // Plug-ins are unloaded before the System is destroyed.
        if (display) display->GetPlugins().Unload();
        display.reset();
    }

    void Step() {
        // A simulated step of 0.01 plus 10 ms of wall time, so the bridge's threads and the source
        // can do work between steps.
        display->SimulationStep(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Checks the condition after each step and gives up at kWaitLimit, so a condition already true
    // still costs one step.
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
                // Each code goes in with its own step, so the display sends at most one key per
                // step.
                display->SetData(kDataPEXKeyCaptain, &code);
                Step();
            }
    }

    bool Screen(Lines* lines) {
        DataPEX screen;
        DataPEXScreenRequest request;
        request.screen = &screen;
        // The request struct travels through the void** argument; the screen is filled only when
        // the call succeeds and the result is 1.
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

    // Compares within 0.1 degree of 40.63 north and 73.77 west; west longitudes are negative,
    // hence the sum.
    bool PositionAtKennedy() {
        const DataPosition* position = Position();
        return position && position->valid == 1 && std::fabs(position->latitude - 40.63) < 0.1 &&
               std::fabs(position->longitude + 73.77) < 0.1;
    }

    // Returns null when the display does not provide the block, which the tests use to check that
    // a block is absent.
    template <typename T>
    T* Block(int32_t id) {
        void* block = nullptr;
        return display->GetData(id, &block) ? static_cast<T*>(block) : nullptr;
    }

    bool Routes(RouteImage* modified, RouteImage* active) {
        DataRoutes request;
        request.modified = modified;
        request.active = active;
        return display->GetData(kDataRoutes, reinterpret_cast<void**>(&request)) && request.result == 1;
    }

    /// The first-officer keys the source's bus received, across every run of the source.
    std::vector<int32_t> RecordedKeys() {
        std::vector<int32_t> keys;
        std::istringstream lines(TestSupport::ReadTextFile(sourceFolder / "keys.txt"));
        // Reads whitespace-separated numbers and stops at the first token that is not one.
        for (int32_t key = 0; lines >> key;) keys.push_back(key);
        return keys;
    }

    std::string Scratchpad() {
        Lines lines;
        // The scratchpad is the screen's last line; the fallback text makes failure messages
        // readable.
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
    // Position at Kennedy only arrives once the source, simhost and the bridge are all up, so it
    // serves as the readiness gate.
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
    // GetData is called directly so the wait ends only once the flight number typed above is in
    // the modified route.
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
    // Nothing has been activated, so the active route stays empty.
    EXPECT_EQ(active.legs.size(), 0u);
    // The route page as the source's flight management shows it, on this machine's unit.
    const Lines routePage = {
        "          RTE",
        " ORIGIN             DEST",
        "KJFK                KJFK",
        " CO ROUTE        FLT NO.",
        "-----             VRN101",
        " RUNWAY         FLT PLAN",
        "-----           REQUEST>",
        "",
        "",
        "",
        "",
        "------------------------",
        "               ACTIVATE>",
        "",
    };
    Lines shown;
    // The whole page, compared line by line, with the lines shown printed on failure.
    ASSERT_TRUE(StepUntil([&] { return Screen(&shown) && shown == routePage; })) << ::testing::PrintToString(shown);
}

TEST_F(BridgeLink, TextBlocksDatabaseAndFlightManagementComeAcross) {
    NavigationDatabase* database = nullptr;
    // Block 1 gives a database built on this machine, not a pointer copied from the source.
    ASSERT_TRUE(StepUntil([&] { return (database = Block<NavigationDatabase>(kDataNavDatabase)) != nullptr; }));
    // A database of this machine's own, with the lookups the source's has.
    Airport* kennedy = database->FindAirport("kjfk");
    ASSERT_NE(kennedy, nullptr);
    EXPECT_NEAR(kennedy->latitude, 40.64, 0.05);
    ASSERT_FALSE(kennedy->runways.empty());
    EXPECT_NE(database->FindRunway(kennedy, "31L"), nullptr);
    EXPECT_FALSE(database->GetAirways().empty());

    ASSERT_TRUE(StepUntil([&] {
        auto* management = Block<DataFlightManagement>(kDataFlightManagement);
        return management && management->valid == 1 && management->phase != kPhaseNone;
    }));
    // The database pointer the display fills into block 6 is the one block 1 gives here.
    EXPECT_EQ(Block<DataFlightManagement>(kDataFlightManagement)->navDatabase, database)
        << "block 6 points at the database block 1 gives here";

    ASSERT_TRUE(StepUntil([&] {
        auto* ident = Block<DataFlightIdent>(kDataFlightIdent);
        auto* receiver = Block<DataNavReceiver>(kDataNavReceiver);
        auto* air = Block<DataAirData>(kDataAirData);
        return ident && ident->valid == 1 && receiver && receiver->valid == 1 && air && air->valid == 1;
    }));
    auto* ident = Block<DataFlightIdent>(kDataFlightIdent);
    ASSERT_NE(ident->textLock, nullptr);
    {
        // Copies under the block's lock as readers on other threads do; a text longer than 127
        // characters would mean it was not ended where expected.
        std::lock_guard<std::mutex> hold(*ident->textLock);
        std::string copy = ident->atcId;  // what readers on other threads do
        EXPECT_LE(copy.size(), 127u);
    }
    EXPECT_NE(Block<DataPayload>(kDataPayload), nullptr);
    EXPECT_NE(Block<DataRadioNav>(kDataRadioNav), nullptr);
    EXPECT_NE(Block<DataTransponder>(kDataTransponder), nullptr);
    EXPECT_NE(Block<DataIrsPosition>(kDataIrsPosition), nullptr);
    auto* failures = Block<DataFailures>(kDataFailures);
    ASSERT_NE(failures, nullptr);
    ASSERT_FALSE(failures->all.empty());
    EXPECT_FALSE(failures->all[0]->name.empty());
    // No autoflight plug-in on the source: its block is not made up here.
    EXPECT_EQ(Block<void>(kDataFma), nullptr);
}

TEST_F(BridgeLink, DepartureChosenHereReachesTheSourceAndComesBack) {
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));
    // The words choose origin and destination, runway 31L and then the departures page.
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L", "DEP ARR", "1L"});
    // The procedures load in the background on the source; the page lists them once they are in.
    ASSERT_TRUE(StepUntil([&] {
        return ScreenShows([](const Lines& l) { return l[0] == "    KJFK DEPARTURES" && l[4].find("SKORR6") == 0; });
    }));
    Keys({"2L"});
    ASSERT_TRUE(StepUntil([&] {
        // Either line counts: the wait is for the transition to be listed, whether or not it is
        // already marked selected.
        return ScreenShows(
            [](const Lines& l) { return l[8] == "             <SEL> YNKEE" || l[8] == "                   YNKEE"; });
    }));
    Keys({"4R"});
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[8] == "             <SEL> YNKEE"; }); }));
    RouteImage modified, active;
    ASSERT_TRUE(StepUntil([&] { return Routes(&modified, &active) && modified.departure.sidTransition != nullptr; }));
    ASSERT_NE(modified.departure.departureRunway, nullptr);
    EXPECT_EQ(modified.departure.departureRunway->ident, "31L");
    ASSERT_NE(modified.departure.sid, nullptr);
    EXPECT_EQ(modified.departure.sid->name, "SKORR6");
    EXPECT_EQ(modified.departure.sidTransition->name, "YNKEE");
    EXPECT_EQ(modified.departure.star, nullptr);
    EXPECT_EQ(modified.arrival.departureRunway, nullptr);
    // The SID's legs follow the runway in the route the source built.
    ASSERT_GT(modified.legs.size(), 2u);
    // The route ends at the transition's fix, YNKEE.
    EXPECT_EQ(modified.legs.back().fix ? modified.legs.back().fix->ident : std::string(), "YNKEE");
}

TEST_F(BridgeLink, WritesAcrossSourceRestartsAreAppliedOnceInOrder) {
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
    std::vector<int32_t> typed;
    auto type = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Letters cycle A to Z by count typed: the 27th key, with 26 already typed, is A
            // again; the five calls type 80 keys in all.
            int32_t code = 'A' + static_cast<int32_t>(typed.size() % 26);
            display->SetData(kDataPEXKeyFirstOfficer, &code);
            typed.push_back(code);
            Step();
        }
    };
    // Killed mid-stream: some writes applied, some on the way, their acknowledgements lost.
    type(25);
    // Waits until at least 10 keys are recorded, so the kill lands after some writes are applied
    // and others are still on the way.
    ASSERT_TRUE(StepUntil([&] { return RecordedKeys().size() >= 10; })) << ::testing::PrintToString(RecordedKeys());
    type(5);
    source.Stop(SIGKILL);
    type(20);
    ASSERT_TRUE(source.Start(sourceFolder.Path()));
    type(20);
    source.Stop(SIGKILL);
    ASSERT_TRUE(source.Start(sourceFolder.Path()));
    type(10);
    // Writes arrive in order: once the last is in, a write sent twice would be in too.
    // Letters, shown as text when they differ.
    auto text = [](const std::vector<int32_t>& keys) { return std::string(keys.begin(), keys.end()); };
    ASSERT_TRUE(StepUntil([&] { return RecordedKeys().size() >= typed.size(); })) << text(RecordedKeys()) << "\n"
                                                                                  << text(typed);
    // Equal strings prove no key was lost or repeated and none came out of order, across two kills
    // and restarts.
    EXPECT_EQ(text(RecordedKeys()), text(typed));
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
    // KLGA typed while the source was away reaches the new run of the source and shows in its
    // scratchpad.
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
    // The source is still running after a display went away and another came.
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
    // The second display runs in its own process so it can be killed with SIGKILL while it is
    // matched.
    ASSERT_TRUE(other.Start(otherFolder.Path()));
    ASSERT_TRUE(
        StepUntil([&] { return ScreenShows([](const Lines& l) { return l[0].find("IDENT") != std::string::npos; }); }));
    Keys({"XY"});
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "XY"; })) << Scratchpad();
    other.Stop(SIGKILL);
    // The source goes on: keys from this display still arrive and the aircraft state still flows.
    Keys({"Z"});
    // Keys from this display still arrive after the other is killed, so the dead display does not
    // block the source.
    ASSERT_TRUE(StepUntil([&] { return Scratchpad() == "XYZ"; })) << Scratchpad();
    ASSERT_TRUE(StepUntil([&] { return PositionAtKennedy(); }));
}

}  // namespace
