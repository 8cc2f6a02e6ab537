// The core as the control display units see it: when the EXEC lamp is due, executing, the map
// centre fix with its bounds, the display control panel of each side, and the IDENT page's
// database values.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "plugins/kov/core/pex_core_adapter.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/kov_core/fake_system.h"
#include "tests/support/log_capture.h"
#include "varnel/data_yad.h"
#include "varnel/pex_unit.h"

namespace {

// Exercises PexCoreAdapter over a real KOVCore on a fake system. Members are built in declaration
// order, so the log capture exists before the core starts, the core gets the fake system and the
// adapter gets the core; reordering them would pass unbuilt objects. SetUp waits for the core to
// finish initialising, then places two fixes, ALPHA and BRAVO, that differ only in latitude. Each
// test builds routes through the core, then checks what the adapter reports for the EXEC lamp, the
// map centre, the display panels or the IDENT page.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Up to 60000 one-millisecond sleeps, about a minute; the assert below fails the test
        // instead of hanging it.
        for (int i = 0; i < 60000 && !core.IsInitialised(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(core.IsInitialised());
        // ALPHA at 40 and BRAVO at 41, both at -73, so latitude alone tells which fix a lookup
        // returned.
        for (Waypoint* fix : {&alpha, &bravo}) {
            fix->latitude = fix == &alpha ? 40.0 : 41.0;
            fix->longitude = -73.0;
        }
        alpha.ident = "ALPHA";
        bravo.ident = "BRAVO";
    }

    TestSupport::LogCapture capture;
    KovTest::FakeSystem system;
    KOVCore core{&system};
    PexCoreAdapter adapter{&core};
    Waypoint alpha, bravo;
};

TEST_F(AdapterTest, ExecLampFollowsStatusesAndDifferences) {
    Route& modified = core.ModifiedRoute();
    Route& active = core.ActiveRoute();
    modified.AppendEntry("", &alpha);
    modified.AppendEntry("", &bravo);
    modified.Rebuild(nullptr);
    // The lamp needs an activated modified route that differs from the active one: off before
    // Activate, on while nothing is executed, off once ExecuteRoute makes them equal, on again
    // after an edit.
    EXPECT_FALSE(adapter.RouteAwaitsExec()) << "not activated";
    modified.Activate();
    modified.Rebuild(nullptr);
    EXPECT_TRUE(adapter.RouteAwaitsExec()) << "activated, nothing active yet";
    adapter.ExecuteRoute();
    EXPECT_EQ(active.status, kRouteExecuted);
    EXPECT_FALSE(adapter.RouteAwaitsExec()) << "executed and equal";
    ASSERT_TRUE(modified.DeleteEntry(0));
    modified.Rebuild(nullptr);
    EXPECT_TRUE(adapter.RouteAwaitsExec()) << "modified after EXEC";
    Erase(&modified, &active);
    EXPECT_FALSE(adapter.RouteAwaitsExec());
}

TEST_F(AdapterTest, MapCentreFixCountsFromTheActiveLeg) {
    Route& route = core.ModifiedRoute();
    double latitude = 0.0, longitude = 0.0;
    // The lookup fails on a route without legs.
    EXPECT_FALSE(adapter.MapCentreFix(0, &latitude, &longitude)) << "no legs";
    route.AppendEntry("", &alpha);
    route.AppendEntry("", &bravo);
    route.Rebuild(nullptr);
    ASSERT_EQ(route.legs.size(), 2u);
    // With leg 1 (BRAVO) active, step 0 gives 41 and step -1 steps back to ALPHA at 40; steps past
    // either end (1, -2, 1000) find nothing.
    route.activeLegIndex = 1;
    struct Case {
        int32_t step;
        bool found;
        double latitude;
    };
    const Case cases[] = {{0, true, 41.0}, {-1, true, 40.0}, {1, false, 0}, {-2, false, 0}, {1000, false, 0}};
    for (const Case& c : cases) {
        // Reset so a failed lookup, which leaves the output alone, reads as 0.
        latitude = 0.0;
        EXPECT_EQ(adapter.MapCentreFix(c.step, &latitude, &longitude), c.found) << c.step;
        EXPECT_EQ(latitude, c.latitude) << c.step;
    }
}

TEST_F(AdapterTest, DatabasesOfTheIdentPage) {
    EXPECT_EQ(adapter.PerformanceModel(), "VR-2");
    EXPECT_EQ(adapter.PerformanceEngineRating(), 27);
    EXPECT_STREQ(adapter.SupplementalDate(), "OCT 21/16");
    EXPECT_EQ(adapter.GetNavDatabase(), static_cast<NavigationDatabase*>(core.GetDatabase()));
    // The fake system offers no panel until provideDisplayPanels is set.
    EXPECT_EQ(adapter.FetchDisplayPanel(0), nullptr) << "no display control panel plug-in";
}

TEST_F(AdapterTest, DisplayPanelOfEachSideGivesItsMode) {
    system.provideDisplayPanels = true;
    EXPECT_EQ(adapter.FetchDisplayPanel(0), &system.displayPanels[0]);
    EXPECT_EQ(adapter.FetchDisplayPanel(1), &system.displayPanels[1]);
    for (int32_t mode : {kYADModeApp, kYADModeVor, kYADModeMap, kYADModePln}) {
        system.displayPanels[0].mode = mode;
        // Side 1 stays in map mode each round, so side 0's mode leaking into side 1 would show.
        system.displayPanels[1].mode = kYADModeMap;
        EXPECT_EQ(adapter.DisplayPanelMode(*adapter.FetchDisplayPanel(0)), mode);
        EXPECT_EQ(adapter.DisplayPanelMode(*adapter.FetchDisplayPanel(1)), kYADModeMap) << mode;
    }
}

TEST_F(AdapterTest, PlanModeOnOneSideCentresOnlyThatSidesMap) {
    Route& route = core.ModifiedRoute();
    route.AppendEntry("", &alpha);
    route.AppendEntry("", &bravo);
    route.Rebuild(nullptr);
    route.activeLegIndex = 1;
    system.provideDisplayPanels = true;
    system.displayPanels[0].mode = kYADModePln;
    system.displayPanels[1].mode = kYADModeMap;
    // Both units share one adapter; each step reads only its own side's panel.
    PEXUnit captain(0, &adapter);
    PEXUnit firstOfficer(1, &adapter);
    captain.Step();
    firstOfficer.Step();
    EXPECT_EQ(captain.mapCentreLatitude, 41.0) << "the active leg's fix";
    EXPECT_EQ(firstOfficer.mapCentreLatitude, 0.0) << "map mode leaves the centre alone";
}

}  // namespace
