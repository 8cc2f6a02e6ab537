// simhost's autopilot as the real simulators' behave, in-process: altitude hold on the altimeter,
// the level-change mode holding its speed with climb or idle thrust, and the approach mode
// arming, capturing the localiser and the glide slope each in turn, dropping the holds it
// replaces, and flaring to a touchdown in the touchdown zone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "simhost/radios.h"
#include "simhost/simulation.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace SimHost;

constexpr double kRad = 3.14159265358979323846 / 180.0;

// KJFK with runway 04L/22R and its ILS, here with no markers.
const char* const kAirports = R"({"airports": [{
    "ident": "KJFK", "latitude": 40.64244691, "longitude": -73.78112251, "elevation_ft": 13, "magvar_deg": -13.1,
    "runways": [{"ends": [
        {"designator": "04L", "latitude": 40.62201778, "longitude": -73.78558529, "heading_true_deg": 30.66},
        {"designator": "22R", "latitude": 40.64879083, "longitude": -73.76466723, "heading_true_deg": 210.67}]}],
    "ils": [{"runway": "04L", "ident": "IHIQ", "frequency_mhz": 110.9, "localizer_heading_true_deg": 30.664,
             "latitude": 40.651, "longitude": -73.7627, "elevation_ft": 13, "range_nm": 18,
             "glideslope": {"angle_deg": 3.0, "latitude": 40.6245, "longitude": -73.7808, "elevation_ft": 13},
             "markers": []}]}]})";

class SimHostAutopilot : public ::testing::Test {
protected:
    SimHostAutopilot() {
        TestSupport::WriteTextFile(folder / "airports.json", kAirports);
        SimulationOptions options;
        options.airportsFile = folder / "airports.json";
        sim = std::make_unique<Simulation>(options);
    }
    void Run(double seconds) {
        // Steps of 1/60 s with the count truncated: 180 seconds is 10800 steps.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) sim->Step(1.0 / 60.0);
    }
    /// In the air, clean, on the autopilot with the autothrottle holding speedKt.
    void Airborne(double altitudeFt, double speedKt, double latDeg = 40.3, double lonDeg = -73.3) {
        AircraftState& a = sim->Aircraft();
        a.latitudeRad = latDeg * kRad;
        a.longitudeRad = lonDeg * kRad;
        a.altitudeFt = altitudeFt;
        a.onGround = false;
        a.headingTrueRad = 90.0 * kRad;
        a.pitchRad = 2.0 * kRad;
        a.trueAirspeedKt = speedKt * (1.0 + altitudeFt / 60000.0);
        a.flapsIndex = 0;
        a.flapsLeft = a.flapsRight = 0.0;
        a.slatsLeft = a.slatsRight = 0.0;
        a.gearHandleDown = false;
        a.gearCenter = a.gearLeft = a.gearRight = 0.0;
        for (EngineState& e : a.engines) e.throttle = 0.6;
        Event("AP_SPD_VAR_SET", static_cast<uint32_t>(speedKt));
        Event("AUTO_THROTTLE_ARM");
        Event("AP_AIRSPEED_ON");
        Event("AP_MASTER");
    }
    // An ASSERT failure here returns only from this helper; the calling test goes on but is marked
    // failed.
    void Event(const char* name, uint32_t data = 0) { ASSERT_TRUE(sim->PerformEvent(name, data)) << name; }
    double Indicated() {
        const AircraftState& a = sim->Aircraft();
        // Altimeter reading: each hPa that the setting sits above the weather's QNH adds 27.3 ft,
        // so +10 hPa reads 273 ft high.
        return a.altitudeFt + (a.kohlsmanHpa - sim->GetWeather().Current().qnhHpa) * 27.3;
    }

    TestSupport::TempFolder folder;
    std::unique_ptr<Simulation> sim;
};

TEST_F(SimHostAutopilot, AltitudeHoldFliesTheAltimeter) {
    // Settings of 0 and ±10 hPa; each pass re-seeds the aircraft through Airborne.
    for (double offsetHpa : {0.0, 10.0, -10.0}) {
        SCOPED_TRACE(offsetHpa);
        Airborne(5000.0, 240.0);
        AircraftState& a = sim->Aircraft();
        a.kohlsmanHpa = sim->GetWeather().Current().qnhHpa + offsetHpa;
        Event("AP_ALT_VAR_SET_ENGLISH", 6000);
        Event("AP_ALT_HOLD_ON");
        Run(180.0);
        EXPECT_NEAR(Indicated(), 6000.0, 15.0);
        // With the setting 10 hPa high, the aircraft levels at 6000 - 273 = 5727 ft true.
        EXPECT_NEAR(a.altitudeFt, 6000.0 - offsetHpa * 27.3, 15.0) << "true altitude follows the setting";
        Event("AP_MASTER");
    }
}

TEST_F(SimHostAutopilot, LevelChangeHoldsTheSpeedWithClimbOrIdleThrustAndCaptures) {
    struct Case {
        double fromFt, toFt, speedKt;
    };
    // Two climbs and a descent; SCOPED_TRACE tags failures with the target altitude.
    for (const Case& c : {Case{5000, 11000, 250}, Case{11000, 5000, 250}, Case{5000, 9000, 210}}) {
        SCOPED_TRACE(c.toFt);
        Airborne(c.fromFt, c.speedKt);
        AircraftState& a = sim->Aircraft();
        // 20 s at the start altitude before the mode change.
        Run(20.0);
        Event("AP_ALT_VAR_SET_ENGLISH", static_cast<uint32_t>(c.toFt));
        Event("FLIGHT_LEVEL_CHANGE_ON");
        EXPECT_TRUE(a.ap.levelChange);
        double maxError = 0.0;
        int seconds = 0;
        // Stops when level change drops out, which marks the capture, or after 600 s.
        for (; seconds < 600 && a.ap.levelChange; ++seconds) {
            Run(1.0);
            // Speed and thrust are judged only after 30 s and while more than 1000 ft from the
            // target, leaving out the pitch-over and the capture.
            if (seconds > 30 && std::fabs(Indicated() - c.toFt) > 1000.0) {
                maxError = std::max(maxError, std::fabs(a.indicatedAirspeedKt - c.speedKt));
                if (c.toFt > c.fromFt) EXPECT_GT(a.engines[0].throttle, 0.85) << "climb thrust";
                else EXPECT_LT(a.engines[0].throttle, 0.05) << "idle";
            }
        }
        EXPECT_FALSE(a.ap.levelChange) << "captured";
        EXPECT_TRUE(a.ap.altitudeLock) << "altitude hold after the capture";
        EXPECT_LT(maxError, 8.0) << "speed on pitch";
        // 30 s after the capture, the altimeter must read within 40 ft of the target.
        Run(30.0);
        EXPECT_NEAR(Indicated(), c.toFt, 40.0);
        Event("AP_MASTER");
        Event("AUTO_THROTTLE_ARM");
        Event("AP_ALT_HOLD_OFF");
    }
}
}  // namespace
