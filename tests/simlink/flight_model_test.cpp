// simhost's flight model against the figures of a 737-800 class twin: the take-off roll at
// 136 000 lb with flaps 5, the initial climb on take-off thrust, the approach attitude at flaps 30
// and 145 kt, and a stall below the clean minimum speed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "simhost/simulation.h"

namespace {

using namespace SimHost;

// 15.0 * kRad is about 0.262 rad; dividing radians by kRad gives degrees for printing.
constexpr double kRad = 3.14159265358979323846 / 180.0;

class FlightModel : public ::testing::Test {
protected:
    FlightModel() : sim(SimulationOptions{}) {}
    void Run(double seconds) {
        // Runs whole 1/60 s steps, with the duration rounded to the nearest step: Run(0.1) is 6
        // steps and Run(60.0) is 3600.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) sim.Step(1.0 / 60.0);
    }
    Simulation sim;
};

TEST_F(FlightModel, TakeOffRollAndInitialClimb) {
    AircraftState& a = sim.Aircraft();
    ASSERT_NEAR(a.TotalWeightLb(), 136000.0, 1500.0);
    ASSERT_EQ(a.flapsIndex, 3) << "flaps 5";
    double startLat = a.latitudeRad, startLon = a.longitudeRad;
    ASSERT_TRUE(sim.PerformEvent("AP_SPD_VAR_SET", 160));
    ASSERT_TRUE(sim.PerformEvent("AUTO_THROTTLE_TO_GA", 0));
    double seconds = 0.0;
    // The check runs every 0.1 s. The 90 s cap ends a roll that never lifts off, and the
    // expectations below then fail.
    while (a.onGround && seconds < 90.0) {
        // The pilot rotates at 145 kt, about 2.5 degrees a second.
        a.elevator = a.indicatedAirspeedKt >= 145.0 ? (a.pitchRad < 15.0 * kRad ? 0.85 : 0.0) : 0.0;
        Run(0.1);
        seconds += 0.1;
    }
    // Takes the latitude difference and the cosine-scaled longitude difference, both in radians,
    // combines them as flat distances and scales the result to feet by the constant.
    double rollFt = std::hypot((a.latitudeRad - startLat), (a.longitudeRad - startLon) * std::cos(startLat)) * 20925646.0;
    std::printf("FLIGHT MODEL | take-off roll %.0f ft in %.1f s, lift-off at %.0f kt\n", rollFt, seconds, a.indicatedAirspeedKt);
    EXPECT_NEAR(rollFt, 5000.0, 700.0);
    EXPECT_NEAR(seconds, 35.0, 5.0);
    // On up to 1000 ft: gear up, the flight director's pitch for V2 + 20 flown by hand.
    ASSERT_TRUE(sim.PerformEvent("GEAR_UP", 0));
    ASSERT_TRUE(sim.PerformEvent("AP_MASTER", 0));
    // Height above the ground sets the 1000 ft mark; the 200 s cap includes the roll time already
    // counted in seconds.
    while (a.altitudeFt - a.groundAltitudeFt < 1000.0 && seconds < 200.0) {
        Run(0.1);
        seconds += 0.1;
    }
    // Feet per second times 60: 50 ft/s is 3000 fpm, the centre of the accepted 2300 to 3700.
    double climbFpm = a.verticalSpeedFps * 60.0;
    std::printf("FLIGHT MODEL | initial climb %.0f fpm at %.0f kt, pitch %.1f deg\n", climbFpm, a.indicatedAirspeedKt,
                a.pitchRad / kRad);
    EXPECT_NEAR(climbFpm, 3000.0, 700.0);
}

TEST_F(FlightModel, ApproachAttitudeAtFlapsThirty) {
    AircraftState& a = sim.Aircraft();
    a.altitudeFt = 2000.0;
    a.onGround = false;
    a.trueAirspeedKt = 150.0;
    a.flapsIndex = 7;
    a.flapsLeft = a.flapsRight = 30.0 / 40.0;
    a.slatsLeft = a.slatsRight = 1.0;
    a.pitchRad = 2.0 * kRad;
    a.flightPathRad = -3.0 * kRad;
    for (EngineState& e : a.engines) e.throttle = 0.4;
    ASSERT_TRUE(sim.PerformEvent("AP_SPD_VAR_SET", 145));
    ASSERT_TRUE(sim.PerformEvent("AUTO_THROTTLE_ARM", 0));
    ASSERT_TRUE(sim.PerformEvent("AP_AIRSPEED_ON", 0));
    // Sent as the uint32_t wrap of -770. At 145 kt, about 14 700 ft/min along the path, tan 3° ×
    // 14 700 is near 770 fpm, which matches the path set above.
    ASSERT_TRUE(sim.PerformEvent("AP_VS_VAR_SET_ENGLISH", static_cast<uint32_t>(-770)));
    ASSERT_TRUE(sim.PerformEvent("AP_ALT_VAR_SET_ENGLISH", 0));
    ASSERT_TRUE(sim.PerformEvent("AP_ALT_HOLD_ON", 0));
    ASSERT_TRUE(sim.PerformEvent("AP_MASTER", 0));
    // Raised after the autopilot is set, to 3000 ft above the 0 ft target; a minute at 770 fpm
    // loses only about 770 ft.
    a.altitudeFt = 3000.0;
    Run(60.0);
    std::printf("FLIGHT MODEL | approach at flaps 30, %.0f kt, %.0f fpm: pitch %.1f deg, N1 %.0f %%\n", a.indicatedAirspeedKt,
                a.verticalSpeedFps * 60.0, a.pitchRad / kRad, a.engines[0].n1 * 100.0);
    EXPECT_NEAR(a.indicatedAirspeedKt, 145.0, 4.0);
    EXPECT_NEAR(a.pitchRad / kRad, 2.5, 1.0);
}

TEST_F(FlightModel, StallsBelowTheCleanMinimumSpeed) {
    AircraftState& a = sim.Aircraft();
    a.altitudeFt = 10000.0;
    a.onGround = false;
    a.trueAirspeedKt = 240.0;
    a.flapsIndex = 0;
    a.flapsLeft = a.flapsRight = 0.0;
    a.slatsLeft = a.slatsRight = 0.0;
    a.gearHandleDown = false;
    a.gearCenter = a.gearLeft = a.gearRight = 0.0;
    for (EngineState& e : a.engines) e.throttle = 0.0;
    ASSERT_TRUE(sim.PerformEvent("AP_ALT_VAR_SET_ENGLISH", 10000));
    ASSERT_TRUE(sim.PerformEvent("AP_ALT_HOLD_ON", 0));
    ASSERT_TRUE(sim.PerformEvent("AP_MASTER", 0));
    // Starts high so the first reading always becomes the minimum.
    double lowest = 1e9;
    bool stalled = false;
    // Sampled once per simulated second, stopping at the first second the aircraft reports a
    // stall; 180 s is allowed for idle thrust and altitude hold to slow it.
    for (int second = 0; second < 180 && !stalled; ++second) {
        Run(1.0);
        lowest = std::min(lowest, a.indicatedAirspeedKt);
        stalled = a.stalled;
    }
    std::printf("FLIGHT MODEL | idle, holding altitude clean: stall at %.0f kt\n", lowest);
    ASSERT_TRUE(stalled) << "lowest speed " << lowest;
    EXPECT_LT(lowest, 210.0) << "below the clean minimum manoeuvring speed";
    EXPECT_GT(lowest, 120.0);
    EXPECT_FALSE(a.ap.master) << "the autopilot lets go";
    // Records pitch and altitude at the stall for the 5 s that follow: the nose must fall by more
    // than 5 degrees and height must be lost.
    double altitude = a.altitudeFt, pitch = a.pitchRad;
    Run(5.0);
    EXPECT_LT(a.pitchRad, pitch - 5.0 * kRad) << "the nose drops";
    EXPECT_LT(a.altitudeFt, altitude);
}

}  // namespace
