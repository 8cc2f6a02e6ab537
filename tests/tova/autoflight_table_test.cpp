// What a pilot expects of the autoflight, flown closed-loop through the host, the simulator link
// and simhost in fast time, with the altimeter on the simulator's pressure and 10 hPa off it:
// level change up and down, vertical speed to altitude hold, the ILS from below, on and above the
// glide slope to touchdown, and a simulator restart in cruise. Each flight prints one row of a
// table ("AUTOFLIGHT |" lines). Block 35 is read only where a display would look at it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/tova/flight_fixture.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/mcp_command.h"

namespace TovaFlight {

namespace {

constexpr double kPi = 3.14159265358979323846;
// KJFK 04L: threshold, glide-slope antenna, localiser course (true).
constexpr double kThresholdLat = 40.62201778, kThresholdLon = -73.78558529;
// Glide-slope antenna position; BeamFt measures the beam's height from here, not from the
// threshold.
constexpr double kGlideSlopeLat = 40.6245, kGlideSlopeLon = -73.7808;
// True course of the runway, shared by AlongRunwayFt and OnFinal so both use the same runway axis.
constexpr double kRunwayTrueDeg = 30.664;
// Field elevation, subtracted from the altitude to get height above the field.
constexpr double kFieldFt = 13.0;

double AlongRunwayFt(double lat, double lon) {
    double north = (lat - kThresholdLat) * 60.0 * 6076.12;
    double east = (lon - kThresholdLon) * 60.0 * 6076.12 * std::cos(kThresholdLat * kPi / 180.0);
    double course = kRunwayTrueDeg * kPi / 180.0;
    return north * std::cos(course) + east * std::sin(course);
}

/// Height of the 3-degree beam above the field at a point, feet.
double BeamFt(double lat, double lon) {
    // Ground distance to the antenna in nautical miles, converted to feet and multiplied by tan 3
    // degrees; 1 nm out gives about 6076 x 0.0524, roughly 318 ft, and 11 nm roughly 3500 ft.
    double north = (lat - kGlideSlopeLat) * 60.0;
    double east = (lon - kGlideSlopeLon) * 60.0 * std::cos(kGlideSlopeLat * kPi / 180.0);
    return std::hypot(north, east) * 6076.12 * std::tan(3.0 * kPi / 180.0);
}

/// distanceNm before the threshold and offsetNm right of the extended centreline, closing it at
/// 30 degrees, so the localiser is armed before it is captured.
Placement OnFinal(double distanceNm, double offsetNm, double altitudeFt) {
    Placement p;
    double course = kRunwayTrueDeg * kPi / 180.0;
    // Steps back along the course by distanceNm and to the right by offsetNm, the right-hand unit
    // vector being north -sin, east +cos of the course.
    double north = -distanceNm * std::cos(course) - offsetNm * std::sin(course);
    double east = -distanceNm * std::sin(course) + offsetNm * std::cos(course);
    p.latitudeDeg = kThresholdLat + north / 60.0;
    // Dividing by the cosine of the threshold's latitude undoes the scaling AlongRunwayFt applies,
    // so that function reads this point back as about -distanceNm x 6076 ft.
    p.longitudeDeg = kThresholdLon + east / 60.0 / std::cos(kThresholdLat * kPi / 180.0);
    p.altitudeFt = altitudeFt;
    p.headingTrueDeg = kRunwayTrueDeg - 30.0;
    p.trueAirspeedKt = 165.0;
    p.flapsIndex = 7;  // flaps 30
    p.gearDown = true;
    p.throttle = 0.55;
    return p;
}

// The fixed prefix marks the table rows in the test output; flushing at once puts each row out
// before the assertions that follow it run.
void Row(const std::string& text) {
    std::printf("AUTOFLIGHT | %s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace

// The parameter is the altimeter offset in hPa for these tests; IlsTable reuses it as a case index
// and MakeRunFlight instantiates it at 0 only.
class AutoflightTable : public Flight, public ::testing::WithParamInterface<double> {
protected:
    double Offset() const { return GetParam(); }
    std::string OffsetText() const { return Offset() == 0.0 ? "on QNH" : "QNH+10 hPa"; }

    /// A/T on the selected speed, the present altitude held, CMD A; each switch once the
    /// simulator shows the one before.
    void Cruise(float speedKt) {
        // The ASSERT_TRUE calls below return only from Cruise, not from the test, so each caller
        // wraps it in ASSERT_NO_FATAL_FAILURE; each wait allows 10 s of flying.
        Press(kMcpAutothrottleArm);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().autothrottleArm != 0; }, 10.0));
        Press(kMcpSpeedSet, speedKt);
        Press(kMcpSpeed);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().speedMode != 0; }, 10.0));
        Press(kMcpAltitudeHold);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().altitudeHold != 0; }, 10.0));
        Press(kMcpCommandA);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().commandA != 0; }, 10.0));
        // Five more seconds of flying let the aircraft settle before the caller's next command.
        Fly(5.0);
    }

    // Results of one capture. seconds stays -1 when ALT HOLD never came within the 900 s limit.
    // overshootFt starts at 0 and only grows once the altitude passes the selected one in the
    // direction of travel. finalErrorFt is signed, positive above the selection.
    struct Capture {
        bool acquired = false;
        double seconds = -1.0;
        double maxSpeedErrorKt = 0.0;
        double overshootFt = 0.0;
        double finalErrorFt = 0.0;
    };

    /// Flies until ALT HOLD, looking at the annunciation once a second as a pilot would; then
    /// 30 s more to see it hold.
    Capture ToAltitudeHold(float selectedFt, float speedKt, bool speedHeld) {
        Capture c;
        double nextLook = SimSeconds();
        double start = SimSeconds();
        // The direction is judged once at the start, so overshoot is always measured beyond the
        // selected altitude in the original direction.
        bool climbing = Altitude().indicatedAltitude < selectedFt;
        bool held = FlyUntil(
            [&] {
                float ind = Altitude().indicatedAltitude;
                c.overshootFt = std::max(c.overshootFt, static_cast<double>(climbing ? ind - selectedFt : selectedFt - ind));
                // The annunciation is sampled on whole simulated seconds from the start; nextLook
                // advances by exactly 1 s, so the samples do not drift with the step size.
                if (SimSeconds() >= nextLook) {
                    nextLook += 1.0;
                    std::string pitch = Fma().pitchText;
                    c.acquired = c.acquired || pitch == "ALT ACQ";
                    // Speed error is judged only when asked for, only while the pitch mode shows
                    // MCP SPD, and only after the first 40 s.
                    if (speedHeld && pitch == "MCP SPD" && SimSeconds() - start > 40.0) {
                        c.maxSpeedErrorKt = std::max(c.maxSpeedErrorKt, std::fabs(Airspeed().indicatedAirspeed - speedKt) * 1.0);
                    }
                }
                // The loop ends on the panel's ALT HOLD lamp, not on the annunciated text.
                return Mcp().altitudeHold == 1;
            },
            900.0);
        // On timeout the Capture comes back with seconds -1 and the final error still 0, which the
        // callers' ASSERT_GT on seconds catches.
        if (!held) return c;
        c.seconds = SimSeconds() - start;
        Fly(30.0);
        c.finalErrorFt = Altitude().indicatedAltitude - selectedFt;
        return c;
    }
};

// Starts from the default Placement, which the row reports as 5000 ft, with the altimeter shifted
// when the parameter is 10.
TEST_P(AutoflightTable, LevelChangeClimbHoldsTheSpeedAndCapturesOnTheAltimeter) {
    Placement p;
    p.altimeterOffsetHpa = Offset();
    ASSERT_TRUE(Start(p));
    ASSERT_NO_FATAL_FAILURE(Cruise(250.0f));
    Press(kMcpSpeedSet, 250.0f);
    Press(kMcpAltitudeSet, 11000.0f);
    Press(kMcpLevelChange);
    // Three seconds let the annunciation pick up the new mode before it is read.
    Fly(3.0);
    EXPECT_STREQ(Fma().pitchText, "MCP SPD");
    EXPECT_STREQ(Fma().autothrottleText, "N1");
    Capture c = ToAltitudeHold(11000.0f, 250.0f, true);
    // The row is printed before any assertion, so the table gets a line for this flight even when
    // a check below fails.
    Row("LVL CHG 5000->11000 250 kt, " + OffsetText() + ": ALT HOLD after " + std::to_string(int(c.seconds)) +
        " s, ALT ACQ seen " + (c.acquired ? "yes" : "no") + ", speed error max " + std::to_string(int(c.maxSpeedErrorKt)) +
        " kt, overshoot " + std::to_string(int(c.overshootFt)) + " ft, 30 s later " + std::to_string(int(c.finalErrorFt)) + " ft");
    // ASSERT, so the remaining checks, which read a held altitude, are skipped when ALT HOLD never
    // came.
    ASSERT_GT(c.seconds, 0.0) << "altitude " << Altitude().indicatedAltitude;
    EXPECT_TRUE(c.acquired);
    EXPECT_LT(c.maxSpeedErrorKt, 15.0) << "the selected speed, not a climb rate";
    EXPECT_LT(c.overshootFt, 250.0);
    EXPECT_LT(std::fabs(c.finalErrorFt), 60.0);
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
    EXPECT_STREQ(Fma().autothrottleText, "MCP SPD");
    EXPECT_NEAR(Airspeed().indicatedAirspeed, 250.0f, 8.0f);
}

TEST_P(AutoflightTable, LevelChangeDescentRetardsHoldsTheSpeedAndCaptures) {
    Placement p;
    // 290 kt true airspeed at 11000 ft, with Cruise then selecting 250 kt indicated.
    p.altitudeFt = 11000.0;
    p.trueAirspeedKt = 290.0;
    p.altimeterOffsetHpa = Offset();
    ASSERT_TRUE(Start(p));
    ASSERT_NO_FATAL_FAILURE(Cruise(250.0f));
    Press(kMcpAltitudeSet, 5000.0f);
    Press(kMcpLevelChange);
    Fly(3.0);
    EXPECT_STREQ(Fma().pitchText, "MCP SPD");
    // Three seconds in, the autothrottle still shows RETARD, which the unit tests hold for more
    // than 8 s.
    EXPECT_STREQ(Fma().autothrottleText, "RETARD");
    Capture c = ToAltitudeHold(5000.0f, 250.0f, true);
    Row("LVL CHG 11000->5000 250 kt, " + OffsetText() + ": ALT HOLD after " + std::to_string(int(c.seconds)) +
        " s, ALT ACQ seen " + (c.acquired ? "yes" : "no") + ", speed error max " + std::to_string(int(c.maxSpeedErrorKt)) +
        " kt, overshoot " + std::to_string(int(c.overshootFt)) + " ft, 30 s later " + std::to_string(int(c.finalErrorFt)) + " ft");
    ASSERT_GT(c.seconds, 0.0) << "altitude " << Altitude().indicatedAltitude;
    EXPECT_TRUE(c.acquired);
    EXPECT_LT(c.maxSpeedErrorKt, 15.0);
    EXPECT_LT(c.overshootFt, 250.0);
    EXPECT_LT(std::fabs(c.finalErrorFt), 60.0);
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
}

TEST_P(AutoflightTable, VerticalSpeedLevelsOffInAltitudeHold) {
    Placement p;
    p.altimeterOffsetHpa = Offset();
    ASSERT_TRUE(Start(p));
    ASSERT_NO_FATAL_FAILURE(Cruise(240.0f));
    Press(kMcpAltitudeSet, 7000.0f);
    // The altitude is set first and the vertical speed after the V/S switch; 20 s of flying then
    // lets the climb settle before it is sampled.
    Press(kMcpVerticalSpeed);
    Press(kMcpVerticalSpeedSet, 1500.0f);
    Fly(20.0);
    EXPECT_STREQ(Fma().pitchText, "V/S");
    float climb = VerticalSpeed();
    // speedHeld is false: in V/S no speed error is judged.
    Capture c = ToAltitudeHold(7000.0f, 240.0f, false);
    Row("V/S +1500 5000->7000, " + OffsetText() + ": climbing " + std::to_string(int(climb)) + " fpm, ALT HOLD after " +
        std::to_string(int(c.seconds)) + " s, overshoot " + std::to_string(int(c.overshootFt)) + " ft, 30 s later " +
        std::to_string(int(c.finalErrorFt)) + " ft");
    EXPECT_NEAR(climb, 1500.0f, 250.0f);
    ASSERT_GT(c.seconds, 0.0) << "altitude " << Altitude().indicatedAltitude;
    EXPECT_LT(std::fabs(c.finalErrorFt), 60.0);
    // The V/S lamp must have gone out when the capture completed.
    EXPECT_EQ(Mcp().verticalSpeedMode, 0);
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
}

TEST_P(AutoflightTable, SimulatorRestartInCruiseGetsThePanelsTargets) {
    Placement p;
    p.altimeterOffsetHpa = Offset();
    ASSERT_TRUE(Start(p));
    ASSERT_NO_FATAL_FAILURE(Cruise(240.0f));
    Press(kMcpAltitudeSet, 5000.0f);
    Press(kMcpHeadingSet, 44.0f);
    Press(kMcpCourse1Set, 44.0f);
    Press(kMcpHeadingSelect);
    // The altimeter setting as the display control panel sends it.
    DataBaroSet baro{1003.0f};
    // Sent through the system before the restart, so the 1003 hPa checked afterwards has to reach
    // the new simulator through the link.
    system->SetData(kDataBaroSet, &baro);
    // Ten seconds let the targets and the setting reach the simulator before it restarts.
    Fly(10.0);

    ASSERT_TRUE(RestartSimulator());
    // The new simulator starts with its own defaults; the link reconnects and synchronises.
    ASSERT_TRUE(FlyUntil([&] { return Altitude().valid && SimAutopilot().valid && SimAutopilot().commandA; }, 1e9));
    // The 1003 hPa setting must reach the restarted simulator within 10 s, to within 0.5 hPa.
    ASSERT_TRUE(FlyUntil([&] { return std::fabs(simAltimeterHpa - 1003.0) < 0.5; }, 10.0)) << simAltimeterHpa;
    Placement again = p;
    again.altitudeFt = 5000.0;
    // With setAltimeter off, Place does not overwrite the restored 1003 hPa; 5000 ft matches the
    // selected altitude, so altitude hold has nothing to chase.
    again.setAltimeter = false;
    ASSERT_TRUE(Place(again));
    Fly(60.0);
    const DataMcp& panel = Mcp();
    const DataMcp& sim = SimAutopilot();
    char text[256];
    // Each pair is simulator first and panel second, so a mismatch shows which side kept its own
    // value.
    std::snprintf(text, sizeof(text),
                  "restart in cruise, %s: speed %.0f/%.0f, altitude %.0f/%.0f, heading %.0f/%.0f, course %.0f/%.0f, "
                  "altimeter %.1f hPa, CMD %d/%d, ALT HOLD %d/%d, flown %.0f ft",
                  OffsetText().c_str(), sim.speed, panel.speed, sim.altitude, panel.altitude, sim.heading, panel.heading,
                  sim.course1, panel.course1, simAltimeterHpa, sim.commandA, panel.commandA, sim.altitudeHold,
                  panel.altitudeHold, Altitude().indicatedAltitude);
    Row(text);
    EXPECT_EQ(sim.speed, panel.speed);
    EXPECT_EQ(sim.altitude, panel.altitude);
    EXPECT_EQ(sim.heading, panel.heading);
    EXPECT_EQ(sim.course1, panel.course1);
    EXPECT_EQ(sim.commandA, 1);
    EXPECT_EQ(panel.commandA, 1);
    EXPECT_NEAR(simAltimeterHpa, 1003.0f, 0.5f) << "the altimeter setting survives the restart";
    EXPECT_NEAR(Altitude().indicatedAltitude, 5000.0f, 150.0f) << "held, not climbing to the simulator's own target";
}

INSTANTIATE_TEST_SUITE_P(Altimeter, AutoflightTable, ::testing::Values(0.0, 10.0),
                         [](const ::testing::TestParamInfo<double>& info) { return info.param == 0.0 ? "OnQnh" : "TenHpaOff"; });

/// The ILS to touchdown, with APP pressed below, on and above the glide slope.
class IlsTable : public AutoflightTable {};

// The parameter picks a case by index: 0 below, 1 on and 2 above the beam.
TEST_P(IlsTable, GlideSlopeShownOnlyAtCaptureNeverClimbingAboveAndTouchdownInTheZone) {
    struct Case {
        const char* name;
        double offsetNm;
        double altitudeFt;
        bool descendFirst;
    };
    // On the beam the localiser is near: the glide slope is captured with it.
    const Case cases[] = {{"below", 1.5, 2000.0, false}, {"on", 0.3, 3450.0, false}, {"above", 1.5, 4500.0, true}};
    const Case& c = cases[static_cast<int>(GetParam())];
    Placement p = OnFinal(11.0, c.offsetNm, c.altitudeFt);
    ASSERT_TRUE(Start(p));
    Press(kMcpHeadingSet, static_cast<float>(kRunwayTrueDeg - 30.0 + 13.1));
    // HDG SEL is pressed only after the simulator's heading target matches the panel's within 1
    // degree.
    ASSERT_TRUE(FlyUntil([&] { return std::fabs(SimAutopilot().heading - Mcp().heading) < 1.0f; }, 10.0));
    Press(kMcpHeadingSelect);
    // Cruise arms the speed, holds the altitude and engages CMD A at 145 kt, with HDG SEL already
    // on.
    ASSERT_NO_FATAL_FAILURE(Cruise(145.0f));
    if (c.descendFirst) {
        // Above the beam the pilot descends to meet it; the approach keeps V/S until it does.
        Press(kMcpAltitudeSet, 1000.0f);
        Press(kMcpVerticalSpeed);
        // The vertical speed is sent after the V/S switch, the same order as in the V/S table
        // flight.
        Press(kMcpVerticalSpeedSet, -1800.0f);
    }
    Press(kMcpApproach);
    Fly(1.0);
    // The on case is not checked here, since it starts near enough to the localiser that the armed
    // stage may already be over after 1 s.
    if (GetParam() != 1.0) {
        EXPECT_STREQ(Fma().rollArmedText, "VOR/LOC");
        EXPECT_STREQ(Fma().rollText, "HDG SEL");
        EXPECT_STREQ(Fma().pitchArmedText, "G/S");
    }

    // Sentinels: 99 means G/S was never shown, and -1e9 means the aircraft was never far enough
    // above the beam to be judged.
    double gsiAtFirstShown = 99.0, maxClimbAboveBeam = -1e9, sinkAtTouchdown = 0.0;
    bool locShown = false, headingDroppedAtCapture = true;
    double nextLook = SimSeconds();
    bool landed = FlyUntil(
        [&] {
            const DataPosition& pos = Block<DataPosition>(kDataPosition);
            // Height above the beam uses the block's altitude, not the indicated one, minus the
            // field elevation and the beam's height at this point.
            double aboveBeam = Altitude().altitude - kFieldFt - BeamFt(pos.latitude, pos.longitude);
            // Only more than 30 ft above the beam and more than 200 ft above the field, so riding
            // just above the beam and the flare near the ground are not counted.
            if (aboveBeam > 30.0 && Altitude().altitude - kFieldFt > 200.0) {
                maxClimbAboveBeam = std::max(maxClimbAboveBeam, static_cast<double>(VerticalSpeed()));
            }
            // Updated every step while airborne, so after touchdown it holds the last vertical
            // speed before contact.
            if (!pos.onGround) sinkAtTouchdown = VerticalSpeed();
            if (SimSeconds() >= nextLook) {
                nextLook += 0.5;
                // Records the glide-slope deviation at the first half-second sample showing G/S;
                // later samples leave it alone.
                if (gsiAtFirstShown == 99.0 && std::string(Fma().pitchText) == "G/S") gsiAtFirstShown = Nav().gsi;
                if (!locShown && std::string(Fma().rollText) == "VOR/LOC") {
                    locShown = true;
                    // Records whether the HDG SEL lamp was already out when VOR/LOC first
                    // appeared.
                    headingDroppedAtCapture = Mcp().headingSelect == 0;
                }
            }
            return pos.onGround != 0;
        },
        900.0);
    const DataPosition& pos = Block<DataPosition>(kDataPosition);
    double touchdownFt = AlongRunwayFt(pos.latitude, pos.longitude);
    char climb[32] = "never above it";
    // The climb text keeps its default unless the sentinel was replaced.
    if (maxClimbAboveBeam > -1e8) std::snprintf(climb, sizeof(climb), "%.0f fpm", maxClimbAboveBeam);
    char text[256];
    std::snprintf(text, sizeof(text),
                  "ILS 04L, APP %s the glide slope: VOR/LOC shown %s (HDG SEL dropped %s), G/S first shown at gsi %.2f, "
                  "highest vertical speed above the beam %s, touchdown %.0f ft past the threshold at %.0f fpm",
                  c.name, locShown ? "yes" : "no", headingDroppedAtCapture ? "yes" : "no", gsiAtFirstShown, climb,
                  touchdownFt, sinkAtTouchdown);
    Row(text);
    ASSERT_TRUE(landed) << "altitude " << Altitude().altitude;
    EXPECT_TRUE(locShown);
    EXPECT_TRUE(headingDroppedAtCapture);
    // The magnitude of gsi must be under 0.35 when G/S first appears.
    EXPECT_LT(std::fabs(gsiAtFirstShown), 0.35) << "G/S annunciated only once captured";
    EXPECT_LT(maxClimbAboveBeam, 200.0) << "never climbing while above the beam";
    EXPECT_GT(touchdownFt, 500.0);
    EXPECT_LT(touchdownFt, 3000.0) << "the touchdown zone";
    EXPECT_GT(sinkAtTouchdown, -450.0) << "a flare";
}

INSTANTIATE_TEST_SUITE_P(Beam, IlsTable, ::testing::Values(0.0, 1.0, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 0.0 ? "Below" : info.param == 1.0 ? "On" : "Above";
                         });

}  // namespace TovaFlight

namespace TovaFlight {

/// A `make run` flight: from KJFK 04L on TO/GA, a circuit on the autopilot at 3 000 ft, and the
/// ILS 04L to touchdown, the altimeter left at the start's 1013.25 hPa. One trace line every 10 s.
class MakeRunFlight : public AutoflightTable {};

TEST_P(MakeRunFlight, TakeOffCircuitAndIlsToTouchdown) {
    // With place and setAltimeter off, the flight starts wherever the simulator puts it, with the
    // simulator's own altimeter setting.
    Placement start;
    start.place = false;
    start.setAltimeter = false;
    ASSERT_TRUE(Start(start));
    Press(kMcpSpeedSet, 160.0f);
    Press(kMcpAltitudeSet, 3000.0f);
    Press(kMcpHeadingSet, 44.0f);
    Press(kMcpCourse1Set, 44.0f);
    Press(kMcpAutothrottleArm);
    ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().autothrottleArm != 0; }, 10.0));
    // TO/GA is sent straight to the simulator as an event, once it shows the A/T armed.
    Transmit("AUTO_THROTTLE_TO_GA", 0);

    // Phases run in this order only; each case checks its one condition per step and moves on to
    // the next.
    enum Phase { kRoll, kRotate, kInitialClimb, kClimb, kOutbound, kTurnDownwind, kDownwind, kBase, kIntercept, kFinal, kLanded };
    const char* names[] = {"roll", "rotate", "initial climb", "climb", "outbound", "turn", "downwind", "base", "intercept",
                           "final", "landed"};
    Phase phase = kRoll;
    double liftOffSeconds = -1.0, rollFt = 0.0, touchdownFt = 0.0, touchdownFpm = 0.0, approachPitch = 0.0;
    double startLat = 0.0, startLon = 0.0;
    double nextTrace = 0.0, landedAt = -1.0;
    bool flaps15 = false, gearDown = false, flaps30 = false;
    // These lambdas reread the blocks on every call, so each use sees the current step.
    auto pos = [&]() -> const DataPosition& { return Block<DataPosition>(kDataPosition); };
    auto heading = [&] { return Heading().headingMagnetic; };
    auto radio = [&] { return Block<DataRadioAltitude>(kDataRadioAltitude).radioAltitude; };
    startLat = pos().latitude;
    startLon = pos().longitude;
    // Distance along the runway axis in nautical miles, negative before the threshold.
    auto along = [&] { return AlongRunwayFt(pos().latitude, pos().longitude) / 6076.12; };
    bool done = FlyUntil(
        [&] {
            double t = SimSeconds();
            const DataAttitude& att = Block<DataAttitude>(kDataAttitude);
            float ias = Airspeed().indicatedAirspeed;
            // A trace line every 10 s of simulated time; the pitch is printed negated so nose up
            // reads positive.
            if (t >= nextTrace) {
                nextTrace += 10.0;
                char line[256];
                std::snprintf(line, sizeof(line),
                              "t %4.0f s %-13s IAS %3.0f kt  ALT %5.0f ft  V/S %+5.0f fpm  HDG %03.0f  pitch %+5.1f  "
                              "FMA %s | %s | %s  %s",
                              t, names[phase], ias, Altitude().indicatedAltitude, VerticalSpeed(), heading(), -att.pitch,
                              Fma().autothrottleText, Fma().rollText, Fma().pitchText, Fma().statusText);
                std::printf("TRACE | %s\n", line);
            }
            switch (phase) {
            case kRoll:
                // Rotation starts at 145 kt by sending the elevator axis value, which is held
                // until the pitch reaches 15 degrees nose up.
                if (ias >= 145.0f) {
                    Transmit("AXIS_ELEVATOR_SET", -14000);
                    phase = kRotate;
                }
                break;
            case kRotate:
                if (-att.pitch >= 15.0f) Transmit("AXIS_ELEVATOR_SET", 0);  // the block's pitch is nose down
                // The lift-off time and the ground roll, a flat-earth distance from the start
                // point, are taken once at the first airborne step.
                if (!pos().onGround && liftOffSeconds < 0.0) {
                    liftOffSeconds = t;
                    rollFt = std::hypot((pos().latitude - startLat) * 60.0,
                                        (pos().longitude - startLon) * 60.0 * std::cos(startLat * kPi / 180.0)) * 6076.12;
                }
                // Above 400 ft radio altitude the elevator is released, the gear raised and CMD A
                // engaged.
                if (radio() > 400.0f) {
                    Transmit("AXIS_ELEVATOR_SET", 0);
                    Transmit("GEAR_UP", 0);
                    Press(kMcpCommandA);
                    phase = kInitialClimb;
                }
                break;
            case kInitialClimb:
                // At 1500 ft LVL CHG climbs at 220 kt toward the 3000 ft set before take-off, with
                // the flaps up.
                if (radio() > 1500.0f) {
                    Press(kMcpSpeedSet, 220.0f);
                    Press(kMcpLevelChange);
                    Transmit("FLAPS_UP", 0);
                    phase = kClimb;
                }
                break;
            case kClimb:
                // The climb ends on the panel's ALT HOLD lamp, which the altitude capture lights.
                if (Mcp().altitudeHold) phase = kOutbound;
                break;
            case kOutbound:
                // The headings are the runway's 44 plus multiples of 90: 314 to turn downwind, 224
                // downwind, 134 base, and 74 for a 30-degree intercept. Outbound ends 12 nm past
                // the threshold.
                if (along() > 12.0) {
                    Press(kMcpHeadingSet, 314.0f);
                    phase = kTurnDownwind;
                }
                break;
            case kTurnDownwind:
                // Each turn is judged complete within 5 degrees of its heading.
                if (HeadingDifference(heading(), 314.0) < 5.0) {
                    Press(kMcpHeadingSet, 224.0f);
                    phase = kDownwind;
                }
                break;
            case kDownwind:
                if (along() < -10.0) {
                    Press(kMcpSpeedSet, 180.0f);
                    // Flap positions are fractions of 16383. Here 3/8 gives 6144; 5/8 gives 10239
                    // and 7/8 gives 14335. The 7/8 setting matches the flaps index 7 that OnFinal
                    // calls flaps 30.
                    Transmit("FLAPS_SET", static_cast<int32_t>(std::lround(3 / 8.0 * 16383.0)));
                    Press(kMcpHeadingSet, 134.0f);
                    phase = kBase;
                }
                break;
            case kBase:
                if (HeadingDifference(heading(), 134.0) < 5.0) {
                    Press(kMcpHeadingSet, 74.0f);
                    Press(kMcpApproach);
                    phase = kIntercept;
                }
                break;
            case kIntercept:
                // Flaps 5/8 and 160 kt follow the first VOR/LOC capture, once, as the flag
                // ensures.
                if (!flaps15 && std::string(Fma().rollText) == "VOR/LOC") {
                    flaps15 = true;
                    Transmit("FLAPS_SET", static_cast<int32_t>(std::lround(5 / 8.0 * 16383.0)));
                    Press(kMcpSpeedSet, 160.0f);
                }
                // Gear down, flaps 7/8 and 145 kt come only after that step and the G/S capture.
                if (!gearDown && flaps15 && std::string(Fma().pitchText) == "G/S") {
                    gearDown = true;
                    Transmit("GEAR_DOWN", 0);
                    Transmit("FLAPS_SET", static_cast<int32_t>(std::lround(7 / 8.0 * 16383.0)));
                    Press(kMcpSpeedSet, 145.0f);
                    phase = kFinal;
                }
                break;
            case kFinal:
                // The approach pitch is sampled once, at the first step below 1000 ft radio
                // altitude; the flaps30 flag only latches that sample.
                if (!flaps30 && radio() < 1000.0f) {
                    flaps30 = true;
                    approachPitch = -att.pitch;
                }
                if (!pos().onGround) touchdownFpm = VerticalSpeed();
                // On touchdown the distance past the threshold is taken, CMD A is pressed, the
                // brakes applied and the time noted for the 60 s limit.
                if (pos().onGround) {
                    touchdownFt = AlongRunwayFt(pos().latitude, pos().longitude);
                    Press(kMcpCommandA);
                    Transmit("BRAKES", 0);
                    landedAt = t;
                    phase = kLanded;
                }
                break;
            case kLanded:
                // Only the landed phase can end the flight: below 30 kt, or 60 s after touchdown.
                return ias < 30.0f || t - landedAt > 60.0;
            }
            return false;
        },
        3600.0);
    char summary[256];
    std::snprintf(summary, sizeof(summary),
                  "make run flight: lift-off after %.0f s and %.0f ft, approach pitch %.1f deg at 1000 ft, touchdown %.0f ft "
                  "past the threshold at %.0f fpm",
                  liftOffSeconds, rollFt, approachPitch, touchdownFt, touchdownFpm);
    Row(summary);
    // On timeout the message names the phase the flight stopped in.
    ASSERT_TRUE(done) << "stopped in phase " << names[phase];
    EXPECT_GT(touchdownFt, 500.0);
    EXPECT_LT(touchdownFt, 3000.0);
    EXPECT_GT(touchdownFpm, -450.0);
    EXPECT_NEAR(approachPitch, 2.5, 1.5) << "nose up on the glide slope at flaps 30";
}

// A single value of 0, so Offset is 0 and the flight runs once.
INSTANTIATE_TEST_SUITE_P(Defaults, MakeRunFlight, ::testing::Values(0.0));

}  // namespace TovaFlight
