// The real plug-ins KOV and Gleanix loaded by the host from a Plugins folder, with the sample
// region built into the tree: blocks 1, 6 and 7, and an unload after the scenery reader's
// library has gone while its airports are still in KOV's database.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/config/config_data.h"
#include "host/system/system.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_ids.h"
#include "varnel/data_routes.h"
#if KOV_HAS_UNITS
#include "varnel/data_pex_screen_request.h"
#include "varnel/pex_unit.h"
#endif

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;

class KovPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        Config::ClearRegistry();
        TestSupport::MakeFolders(folder / "Plugins");
        TestSupport::MakeFolders(folder / "navdata/LEVELD_PROC");
        TestSupport::CopyFile(VARNEL_GLEANIX_PLUGIN, folder / "Plugins/Gleanix.so");
        TestSupport::CopyFile(VARNEL_KOV_PLUGIN, folder / "Plugins/KOV.so");
        // The text files in a writable copy: the first load writes its cache beside them.
        std::string sample = VARNEL_BUILD_DATA_DIR;
        for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt", "LEVELD_PROC/KJFK.xml"})
            TestSupport::CopyFile(sample + "/navdata/" + name, folder / ("navdata/" + std::string(name)));
    }
    void TearDown() override { Config::ClearRegistry(); }

    void Configure(const std::string& extra = "") {
        std::string text = "class Settings\n{\n  navDataPathPrimary = \"" + std::string(VARNEL_BUILD_DATA_DIR) +
                           "/scenery/\";\n  navDataPath = \"" + folder / "navdata/" + "\";\n" + extra + "}\n";
        Config::Data data("Config.txt");
        ASSERT_EQ(data.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size()), Config::kLoadOk);
    }

    /// Polls block 1; the bound only keeps a broken build from hanging.
    NavigationDatabase* WaitForDatabase(System& system) {
        void* database = nullptr;
        for (int i = 0; i < 120000 && !system.GetData(kDataNavDatabase, &database); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return static_cast<NavigationDatabase*>(database);
    }

    TempFolder folder;
};

TEST_F(KovPlugin, ProvidesItsBlocksOnceTheDatabaseIsLoaded) {
    Configure();
    LogCapture capture;
    System system;
    system.LoadPlugins(folder / "Plugins");
    EXPECT_TRUE(capture.Contains("Module '" + folder / "Plugins/KOV.so" + "' activated"));
    auto& plugins = system.GetPlugins();
    for (int32_t id : {kDataNavDatabase, kDataFlightManagement, kDataRoutes}) EXPECT_EQ(plugins.ProviderOf(id), 1) << id;
    EXPECT_EQ(plugins.ProviderOf(kDataGleanix), 0);
#if KOV_HAS_UNITS
    for (int32_t id : {kDataPEXUnitCaptain, kDataPEXUnitFirstOfficer, kDataPEXScreenCaptain, kDataPEXScreenFirstOfficer})
        EXPECT_EQ(plugins.ProviderOf(id), 1) << id;
#else
    for (int32_t id : {kDataPEXUnitCaptain, kDataPEXScreenCaptain}) EXPECT_EQ(plugins.ProviderOf(id), -1) << id;
#endif

    NavigationDatabase* database = WaitForDatabase(system);
    ASSERT_NE(database, nullptr);
    Airport* kjfk = database->FindAirport("KJFK");
    ASSERT_NE(kjfk, nullptr) << "airports come from the scenery reader";
    EXPECT_FALSE(kjfk->runways.empty());
    EXPECT_EQ(database->databaseId, "AIRAC 1310");
    EXPECT_FALSE(database->GetAirways().empty());

    void* block = nullptr;
    ASSERT_TRUE(system.GetData(kDataFlightManagement, &block));
    auto* state = static_cast<DataFlightManagement*>(block);
    EXPECT_EQ(state->valid, 1);
    EXPECT_EQ(state->phase, kPhaseStarted);
    EXPECT_EQ(state->navDatabase, database);

    RouteImage modified, active;
    modified.flightNumber = "stale";
    DataRoutes routes{0, &modified, &active};
    ASSERT_TRUE(system.GetData(kDataRoutes, reinterpret_cast<void**>(&routes)));
    EXPECT_EQ(routes.result, 1u);
    EXPECT_TRUE(modified.flightNumber.empty());
    EXPECT_EQ(modified.status, kRouteNotActivated);

    system.SimulationStep(0.01f);  // no simulator link: the step has nothing to read
    int32_t key = 65;
#if KOV_HAS_UNITS
    // A key for the captain's unit reaches its scratchpad only; the first officer's stays empty.
    EXPECT_TRUE(system.SetData(kDataPEXKeyCaptain, &key));
    system.SimulationStep(0.01f);
    DataPEX captain, firstOfficer;
    DataPEXScreenRequest request{0, &captain};
    ASSERT_TRUE(system.GetData(kDataPEXScreenCaptain, reinterpret_cast<void**>(&request)));
    EXPECT_EQ(request.result, 1u);
    EXPECT_EQ(captain.titleLine.text, "IDENT");
    EXPECT_EQ(captain.scratchpad, "A");
    request = DataPEXScreenRequest{0, &firstOfficer};
    ASSERT_TRUE(system.GetData(kDataPEXScreenFirstOfficer, reinterpret_cast<void**>(&request)));
    EXPECT_EQ(request.result, 1u);
    EXPECT_EQ(firstOfficer.scratchpad, "");
    void* unit = nullptr;
    ASSERT_TRUE(system.GetData(kDataPEXUnitFirstOfficer, &unit));
    EXPECT_EQ(static_cast<PEXUnit*>(unit)->side, 1);
    // Keys sent faster than steps take them: once the queue is full a key is refused, not
    // reported as taken and then dropped.
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) accepted += system.SetData(kDataPEXKeyCaptain, &key) ? 1 : 0;
    EXPECT_EQ(accepted, 4096);
    EXPECT_TRUE(capture.Contains("Key queue full, key 65 dropped"));
#else
    EXPECT_FALSE(system.SetData(kDataPEXKeyCaptain, &key));
#endif

    // Gleanix goes first; KOV's unload then frees airports whose code lived in Gleanix.so.
    system.GetPlugins().Unload();
    EXPECT_TRUE(capture.Contains("Waiting for KOV."));
    EXPECT_TRUE(capture.Contains("Plugin unloaded - " + folder / "Plugins/KOV.so"));
}

TEST_F(KovPlugin, SecondStartReadsTheCacheItWrote) {
    Configure("  KOVinitialized = 1;\n");
    {
        LogCapture capture;
        System system;
        system.LoadPlugins(folder / "Plugins");
        ASSERT_NE(WaitForDatabase(system), nullptr);
        EXPECT_TRUE(capture.Contains("Generating binary version"));
        void* block = nullptr;
        ASSERT_TRUE(system.GetData(kDataFlightManagement, &block));
        EXPECT_EQ(static_cast<DataFlightManagement*>(block)->speedV1, 137);
        system.GetPlugins().Unload();
    }
    LogCapture capture;
    System system;
    system.LoadPlugins(folder / "Plugins");
    NavigationDatabase* database = WaitForDatabase(system);
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(capture.Contains("Loading binary version"));
    EXPECT_NE(database->FindAirport("KJFK"), nullptr);
    system.GetPlugins().Unload();
}

}  // namespace
