// The flight-management core driven directly: start-up gating of blocks 1, 6 and 7, the
// settings and their messages, phase, flight time, reference elevation and the route rebuild.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "plugins/kov/core/kov_core.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/kov_core/fake_system.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using KovTest::FakeSystem;
using TestSupport::LogCapture;

/// Waits for the start-up thread; the bound only keeps a broken build from hanging.
bool WaitForStartup(KOVCore& core) {
    // Up to 60000 sleeps of 1 ms, roughly a minute, before the test reports failure.
    for (int i = 0; i < 60000 && !core.IsInitialised(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return core.IsInitialised();
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both paths point into this test's temporary folder and end in "/".
        system.SetString("navDataPath", folder.Path() + "/");
        system.SetString("navDataPathPrimary", folder.Path() + "/scenery/");
    }
    std::unique_ptr<KOVCore> Make() {
        // The clock reads system.now each time it is called, so a test moves time forward by
        // setting that field.
        return std::make_unique<KOVCore>(&system, [this] { return system.now; });
    }

    LogCapture capture;
    TestSupport::TempFolder folder;
    FakeSystem system;
};

TEST_F(CoreTest, BlocksWaitForTheStartupThread) {
    // Holding makes the start-up thread wait inside its request in FakeSystem::GetData, so the
    // core stays uninitialised through the checks below.
    system.HoldStartup();
    auto core = Make();
    EXPECT_FALSE(core->IsInitialised());
    EXPECT_EQ(core->GetFlightManagement(), nullptr);
    EXPECT_EQ(core->GetDatabase(), nullptr);
    RouteImage modified, active;
    DataRoutes request{0, &modified, &active};
    // Before start-up the copy fails and leaves result at 0.
    EXPECT_FALSE(core->CopyRoutes(&request));
    EXPECT_EQ(request.result, 0u);
    EXPECT_TRUE(core->CopyRoutes(nullptr)) << "asking whether the block is provided";
    core->Step();  // steps before start-up do no harm

    system.ReleaseStartup();
    // Once released, the request returns false, the load stops, and start-up finishes.
    ASSERT_TRUE(WaitForStartup(*core));
    DataFlightManagement* block = core->GetFlightManagement();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->valid, 1);
    EXPECT_EQ(block->phase, kPhaseStarted);
    EXPECT_EQ(block->navDatabase, static_cast<NavigationDatabase*>(core->GetDatabase()));
    EXPECT_NE(core->GetSupplementalDatabase(), nullptr);
    EXPECT_EQ(block->speedV1, -1);
    EXPECT_EQ(block->speedVref, -1.0f);
    EXPECT_EQ(block->transitionAltitude, 18000.0f);
    EXPECT_TRUE(core->CopyRoutes(&request));
    EXPECT_EQ(request.result, 1u);
    // Without the scenery reader the load stops with the database's own message.
    EXPECT_TRUE(capture.Contains("Gleanix not available."));
}

TEST_F(CoreTest, DestructionWaitsForAStartupInProgress) {
    system.HoldStartup();
    auto core = Make();
    // The release comes 20 ms later, while the reset below is already under way, so destruction
    // has to wait for the held start-up.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        system.ReleaseStartup();
    });
    core.reset();
    releaser.join();
    EXPECT_TRUE(capture.Contains("Waiting for KOV."));
    EXPECT_TRUE(capture.Contains("Unloading KOV database"));
}

TEST(CoreSettings, MissingPathsAreLoggedAndStartupStillFinishes) {
    LogCapture capture;
    FakeSystem system;
    // No paths were set: both are reported missing, and start-up still finishes with an empty nav
    // data path.
    KOVCore core(&system);
    EXPECT_TRUE(capture.Contains("Missing \"navDataPathPrimary\" config entry."));
    EXPECT_TRUE(capture.Contains("Missing \"navDataPath\" config entry."));
    ASSERT_TRUE(WaitForStartup(core));
    EXPECT_TRUE(core.NavDataPath().empty());
}

TEST_F(CoreTest, InitializedSettingPresetsTheSpeeds) {
    system.SetNumber("KOVinitialized", 1);
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    DataFlightManagement* block = core->GetFlightManagement();
    EXPECT_EQ(block->speedV1, 137);
    EXPECT_EQ(block->speedVR, 139);
    EXPECT_EQ(block->speedV2, 149);
    EXPECT_EQ(block->speedVref, 141.0f);
    EXPECT_EQ(block->landingFlaps, 30.0f);
    const float flapSpeeds[7] = {215, 199, 189, 179, 179, 169, 159};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block->flapSpeeds[i], flapSpeeds[i]) << i;
    EXPECT_EQ(block->flapSpeedsValid, 1);
    // The fixture sets both paths, so no "Missing" line appears.
    EXPECT_FALSE(capture.Contains("Missing", true));
}

TEST_F(CoreTest, OtherInitializedValuesChangeNothing) {
    // Only the value 1 presets the speeds; with 2 they keep their defaults.
    system.SetNumber("KOVinitialized", 2);
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    EXPECT_EQ(core->GetFlightManagement()->speedV1, -1);
    EXPECT_EQ(core->GetFlightManagement()->flapSpeedsValid, 0);
}

TEST_F(CoreTest, PhaseFollowsGroundAndLeadingEdge) {
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    DataFlightManagement* block = core->GetFlightManagement();
    struct Step {
        const char* name;
        uint8_t valid;
        uint8_t onGround;
        bool flapsProvided;
        float leadingEdge;
        int32_t phase;
    };
    // Traced through the table: an invalid position keeps kPhaseStarted, and being on the ground
    // gives kPhaseGround. Airborne with the leading edge at 1.0 stays ground, at 0.5 it becomes
    // airborne flaps up, and without the flaps block it stays ground.
    const Step steps[] = {
        {"position not valid yet", 0, 1, true, 1.0f, kPhaseStarted},
        {"on the ground", 1, 1, true, 1.0f, kPhaseGround},
        {"airborne, leading edge full", 1, 0, true, 1.0f, kPhaseGround},
        {"airborne, leading edge half", 1, 0, true, 0.5f, kPhaseAirborneFlapsUp},
        {"back on the ground", 1, 1, true, 0.5f, kPhaseGround},
        {"airborne without a flaps block", 1, 0, false, 0.0f, kPhaseGround},
    };
    for (const Step& s : steps) {
        system.position.valid = s.valid;
        system.position.onGround = s.onGround;
        system.provideFlaps = s.flapsProvided;
        system.flaps.leadingEdgeIndication = s.leadingEdge;
        core->Step();
        EXPECT_EQ(block->phase, s.phase) << s.name;
    }
}

TEST_F(CoreTest, FlightTimeCountsFromLiftOffAndStops30sAfterTouchdown) {
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    DataFlightManagement* block = core->GetFlightManagement();
    system.position.valid = 1;
    struct Step {
        double now;
        uint8_t onGround;
        float flightTime;
    };
    // Lift-off at 1100 gives 60 at 1160. Touchdown at 1200 keeps the count running (129.5 at
    // 1229.5). At 1230, 30 s after touchdown, it drops to 0, and the lift-off at 1300 starts again
    // from there, giving 1 at 1301.
    const Step steps[] = {
        {1000, 1, 0},     // on the ground since start
        {1100, 0, 0},     // lift-off
        {1160, 0, 60},
        {1200, 1, 100},   // touchdown: keeps counting
        {1229.5, 1, 129.5f},
        {1230, 1, 0},     // 30 s on the ground
        {1300, 0, 0},     // next lift-off
        {1301, 0, 1},
    };
    for (const Step& s : steps) {
        system.now = s.now;
        system.position.onGround = s.onGround;
        core->Step();
        EXPECT_FLOAT_EQ(block->flightTime, s.flightTime) << "at " << s.now;
    }
}

TEST_F(CoreTest, PositionAndReferenceElevationFromTheActiveRoute) {
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    Airport origin, destination;
    origin.latitude = 40.0;
    origin.longitude = -73.0;
    origin.elevation = 13.0f;
    destination.latitude = 42.0;
    destination.longitude = -73.0;
    destination.elevation = 18.0f;
    core->ActiveRoute().departure.airport = &origin;
    core->ActiveRoute().arrival.airport = &destination;
    system.position.valid = 1;
    system.position.latitude = 41.8;
    system.position.longitude = -73.0;
    // At 41.8 the aircraft is 0.2° from the arrival and 1.8° from the departure, and the reference
    // elevation comes out as the arrival's 18.
    core->Step();
    DataFlightManagement* block = core->GetFlightManagement();
    EXPECT_EQ(block->latitude, 41.8);
    EXPECT_EQ(block->longitude, -73.0);
    EXPECT_EQ(block->referenceElevation, 18.0f);
    system.providePosition = false;
    system.position.latitude = 40.1;
    core->Step();
    EXPECT_EQ(block->referenceElevation, 18.0f) << "no position block: nothing changes";
    // The core is destroyed after these local airports, so the route must not keep pointing at
    // them.
    core->ActiveRoute().departure.airport = nullptr;
    core->ActiveRoute().arrival.airport = nullptr;
}

TEST_F(CoreTest, StepRebuildsTheModifiedRoute) {
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    Waypoint a, b;
    a.ident = "ALPHA";
    a.latitude = 40.0;
    a.longitude = -73.0;
    b.ident = "BRAVO";
    b.latitude = 40.5;
    b.longitude = -73.0;
    Route& route = core->ModifiedRoute();
    route.AppendEntry("", &a);
    route.AppendEntry("", &b);
    // Appending entries leaves the route unbuilt until the next Step.
    EXPECT_EQ(route.built, 0);
    core->Step();
    EXPECT_EQ(route.built, 1);
    ASSERT_EQ(route.legs.size(), 2u);
    EXPECT_EQ(route.legs[1].fix, &b);
    // BRAVO lies due north of ALPHA on the same longitude, so the leg's course is 0.
    EXPECT_NEAR(route.legs[1].course, 0.0, 1e-6);
}

TEST_F(CoreTest, StepDerivesPerformanceFromTheFuelAndAirDataBlocks) {
    system.provideFuel = true;
    system.provideAirData = true;
    system.fuel.leftQuantity = 12000.0f;
    system.fuel.rightQuantity = 12000.0f;
    system.fuel.centreQuantity = 10000.0f;
    system.airData.totalAirTemperature = 15.0f;
    auto core = Make();
    ASSERT_TRUE(WaitForStartup(*core));
    DataFlightManagement* block = core->GetFlightManagement();
    // Both entries are marked kPerfEntered before the step that derives the figures from them.
    block->perfModified.zeroFuelWeight = {110000.0f, kPerfEntered};
    block->takeoff.takeoffFlaps = {5, kPerfEntered};
    core->Step();
    // Gross weight is zero fuel weight plus all three tanks: 110000 + 12000 + 12000 + 10000 =
    // 144000.
    EXPECT_EQ(block->perfModified.grossWeight.value, 144000.0f);
    EXPECT_EQ(block->takeoff.computedV1.value, 133);
    EXPECT_EQ(block->speedVref, 139.0f);
    // The computed V1 goes into the takeoff data, and speedV1 stays at -1.
    EXPECT_EQ(block->speedV1, -1);

    // Without block 53 the weight is left as it was.
    system.provideFuel = false;
    system.airData.totalAirTemperature = 45.0f;
    core->Step();
    EXPECT_EQ(block->perfModified.grossWeight.value, 144000.0f);
    // The outside air temperature keeps 15 even though the air data now reads 45.
    EXPECT_EQ(block->takeoff.outsideAirTemperature.value, 15.0f);
}

}  // namespace
