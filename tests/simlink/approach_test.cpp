// The autopilot's approach mode in-process: from an intercept heading below the glide slope,
// the aircraft captures the localiser and the glide slope of KJFK 04L and follows both down.
// Also engine start and shutdown, pushback and slew.
#include <gtest/gtest.h>

#include <cmath>

#include "simhost/radios.h"
#include "simhost/simulation.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace SimHost;

// Multiplying by it turns degrees into radians; dividing by it turns radians back, as the distance
// check does.
constexpr double kRad = 3.14159265358979323846 / 180.0;

// One airport with runway 04L/22R and an ILS for 04L with a 3 degree glide slope and an outer
// marker, written to a file for each test.
const char* const kAirports = R"({"airports": [{
    "ident": "KJFK", "latitude": 40.64244691, "longitude": -73.78112251, "elevation_ft": 13, "magvar_deg": -13.1,
    "runways": [{"ends": [
        {"designator": "04L", "latitude": 40.62201778, "longitude": -73.78558529, "heading_true_deg": 30.66},
        {"designator": "22R", "latitude": 40.64879083, "longitude": -73.76466723, "heading_true_deg": 210.67}]}],
    "ils": [{"runway": "04L", "ident": "IHIQ", "frequency_mhz": 110.9, "localizer_heading_true_deg": 30.664,
             "latitude": 40.651, "longitude": -73.7627, "elevation_ft": 13, "range_nm": 18,
             "glideslope": {"angle_deg": 3.0, "latitude": 40.6245, "longitude": -73.7808, "elevation_ft": 13},
             "markers": [{"type": "OM", "latitude": 40.5398, "longitude": -73.8487}]}]}]})";

class SimHostFlight : public ::testing::Test {
protected:
    SimHostFlight() {
        TestSupport::WriteTextFile(folder / "airports.json", kAirports);
        SimulationOptions options;
        options.airportsFile = folder / "airports.json";
        sim = std::make_unique<Simulation>(options);
    }
    // Steps of 1/60 s; the count truncates, so 1.0 second is 60 steps.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) sim->Step(1.0 / 60.0);
    }
    TestSupport::TempFolder folder;
    std::unique_ptr<Simulation> sim;
};

TEST_F(SimHostFlight, ApproachModeFollowsLocaliserAndGlideSlope) {
    AircraftState& a = sim->Aircraft();
    // 10 NM out on the extended centreline, 1500 ft below the glide slope, 40 degrees off course.
    a.latitudeRad = 40.4786 * kRad;
    a.longitudeRad = -73.8978 * kRad;
    a.altitudeFt = 2000.0;
    a.onGround = false;
    a.headingTrueRad = 70.0 * kRad;
    a.pitchRad = 2.0 * kRad;
    a.trueAirspeedKt = 180.0;
    a.flapsIndex = 5;
    a.flapsLeft = a.flapsRight = 15.0 / 40.0;
    for (EngineState& e : a.engines) e.throttle = 0.5;
    // Altitude target 2000 ft with hold, speed 160 kt on the autothrottle, then the approach mode
    // and the master.
    ASSERT_TRUE(sim->PerformEvent("AP_ALT_VAR_SET_ENGLISH", 2000));
    ASSERT_TRUE(sim->PerformEvent("AP_ALT_HOLD_ON", 0));
    ASSERT_TRUE(sim->PerformEvent("AP_SPD_VAR_SET", 160));
    ASSERT_TRUE(sim->PerformEvent("AUTO_THROTTLE_ARM", 0));
    ASSERT_TRUE(sim->PerformEvent("AP_AIRSPEED_ON", 0));
    ASSERT_TRUE(sim->PerformEvent("AP_APR_HOLD_ON", 0));
    ASSERT_TRUE(sim->PerformEvent("AP_MASTER", 0));
    Run(1.0);
    // After one second nav[0] must already show the IHIQ localiser, or the approach has nothing to
    // capture.
    ASSERT_TRUE(a.nav[0].hasLocalizer);
    ASSERT_EQ(a.nav[0].ident, "IHIQ");

    bool outerMarker = false;
    double threshold = 1e9;
    // Flies second by second, up to 600 s, until within 3 NM of the 04L threshold; touching down
    // on the way fails at once.
    for (int second = 0; second < 600 && threshold > 3.0; ++second) {
        Run(1.0);
        outerMarker = outerMarker || a.outerMarker;
        threshold = DistanceNm(a.latitudeRad / kRad, a.longitudeRad / kRad, 40.62201778, -73.78558529);
        ASSERT_FALSE(a.onGround) << "landed short at " << threshold << " NM";
    }
    ASSERT_LE(threshold, 3.0);
    EXPECT_TRUE(a.ap.glideslopeHold);
    EXPECT_LT(std::fabs(a.nav[0].cdi), 20.0) << "on the localiser";
    EXPECT_LT(std::fabs(a.nav[0].gsi), 30.0) << "on the glide slope";
    // Height on a 3 degree slope over the 13 ft threshold: at 3 NM, 13 + 3 × 6076.12 × tan 3° ≈
    // 968 ft.
    double onSlopeFt = 13.0 + threshold * 6076.12 * std::tan(3.0 * kRad);
    EXPECT_NEAR(a.altitudeFt, onSlopeFt, 150.0);
    EXPECT_NEAR(a.indicatedAirspeedKt, 160.0, 12.0);
    EXPECT_TRUE(outerMarker) << "passed over the outer marker";
}

// The shutdown and start events each get a fixed time to finish: 30 s to spool down fully, 60 s to
// settle near 0.21 N1.
TEST_F(SimHostFlight, EnginesStartAndShutDown) {
    ASSERT_TRUE(sim->PerformEvent("ENGINE_AUTO_SHUTDOWN", 1));
    Run(30.0);
    for (const EngineState& e : sim->Aircraft().engines) {
        EXPECT_FALSE(e.running);
        EXPECT_LT(e.n2, 0.1);
        EXPECT_EQ(e.fuelFlowPph, 0.0);
    }
    ASSERT_TRUE(sim->PerformEvent("ENGINE_AUTO_START", 1));
    Run(60.0);
    for (const EngineState& e : sim->Aircraft().engines) {
        EXPECT_TRUE(e.running);
        EXPECT_NEAR(e.n1, 0.21, 0.02);
        EXPECT_GT(e.fuelFlowPph, 500.0);
    }
}

TEST_F(SimHostFlight, PushbackMovesBackwardsAndSlewMovesAhead) {
    AircraftState& a = sim->Aircraft();
    double lat0 = a.latitudeRad, heading = a.headingTrueRad;
    ASSERT_TRUE(sim->PerformEvent("TOGGLE_PUSHBACK", 1));
    ASSERT_TRUE(sim->PerformEvent("SELECT_1", 1));
    Run(20.0);
    EXPECT_LT(a.latitudeRad, lat0) << "facing north-east, backing up goes south";
    // remainder wraps the heading change into -π to π, so a turn across north still counts; the
    // change must exceed 0.1 rad.
    EXPECT_GT(std::remainder(a.headingTrueRad - heading, 2 * M_PI), 0.1) << "the tail swings left: the nose right";
    ASSERT_TRUE(sim->PerformEvent("TUG_DISABLE", 1));
    double lat1 = a.latitudeRad;
    Run(5.0);
    // With the tug off, the aircraft keeps exactly the same latitude.
    EXPECT_EQ(a.latitudeRad, lat1);

    ASSERT_TRUE(sim->PerformEvent("SLEW_ON", 1));
    ASSERT_TRUE(sim->PerformEvent("AXIS_SLEW_AHEAD_SET", 16383));
    double lon1 = a.longitudeRad, heading1 = a.headingTrueRad;
    Run(10.0);
    // Movement projected on the heading: the north part by its cosine, and the east part, scaled
    // by cos(latitude) for shrinking longitude, by its sine.
    double aheadRad = (a.latitudeRad - lat1) * std::cos(heading1) +
                      (a.longitudeRad - lon1) * std::cos(a.latitudeRad) * std::sin(heading1);
    // The threshold is half a minute of arc, expressed in radians.
    EXPECT_GT(aheadRad, 0.5 / 60.0 * kRad) << "ten seconds of full slew ahead covers over a mile";
    ASSERT_TRUE(sim->PerformEvent("AXIS_SLEW_AHEAD_SET", 0));
    ASSERT_TRUE(sim->PerformEvent("SLEW_OFF", 1));
    // Turning slew off leaves the aircraft on the ground.
    EXPECT_TRUE(a.onGround);
}

}  // namespace
