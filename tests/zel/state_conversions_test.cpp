// The conversions that turn raw simulator values into block fields.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugins/zel/state_conversions.h"

using namespace Zel;

// The cut-off lies between 5e-11 and 2e-10: NaN, subnormals and magnitudes of 5e-11 become 0,
// while 2e-10, ordinary values and both infinities pass through unchanged.
TEST(SanitizeFloat, ZeroesNaNSubnormalAndTinyValuesOnly) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in, out;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::denorm_min(), 0.0f},
        {5e-11f, 0.0f},
        {-5e-11f, 0.0f},
        {2e-10f, 2e-10f},
        {-3.5f, -3.5f},
        {inf, inf},
        {-inf, -inf},
    };
    // The comparison is exact, and the input is streamed so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(SanitizeFloat(c.in), c.out) << c.in;
}

// Rules are applied in order and the last one that matches decides. Gear in transit gives a
// maximum of 270, but adding flaps 12 replaces it with 210. Any flaps above zero, even 0.5, impose
// a flap maximum, while the minimums only move from flaps 5 onward.
TEST(SpeedLimits, FollowGearAndFlapsWithLaterRulesWinning) {
    struct Case {
        float gearHandle, noseGear, flaps;
        float minimum, maneuver, maximum;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, 160, 185, 340},   // clean, gear up
        {1.0f, 1.0f, 0.0f, 160, 185, 320},   // gear down
        {1.0f, 0.5f, 0.0f, 160, 185, 270},   // gear in transit
        {1.0f, 0.5f, 12.0f, 125, 147, 210},  // flaps 12 override the gear limit
        {0.0f, 0.0f, 0.5f, 160, 185, 250},   // barely out: speed limited, minimums unchanged
        {0.0f, 0.0f, 5.0f, 125, 147, 250},
        {0.0f, 0.0f, 15.0f, 115, 135, 200},
        {0.0f, 0.0f, 25.0f, 115, 135, 190},
        {0.0f, 0.0f, 30.0f, 112, 130, 175},
        {0.0f, 0.0f, 40.0f, 115, 135, 166},
    };
    for (const Case& c : cases) {
        SpeedLimits s = ComputeSpeedLimits(c.gearHandle, c.noseGear, c.flaps);
        EXPECT_EQ(s.minimumSpeed, c.minimum) << c.flaps;
        EXPECT_EQ(s.minimumManeuverSpeed, c.maneuver) << c.flaps;
        EXPECT_EQ(s.maximumSpeed, c.maximum) << c.flaps;
        // Holds in every case: the maneuver ceiling is the maximum less 20.
        EXPECT_EQ(s.maximumManeuverSpeed, c.maximum - 20) << c.flaps;
    }
}

TEST(Flaps, DetentAndLeadingEdgeFollowTheirThresholds) {
    struct Detent {
        float handle, detent;
    } detents[] = {{0.0f, 0}, {0.1f, 1}, {0.2f, 1}, {0.25f, 2}, {0.35f, 5}, {0.5f, 10},
                   {0.65f, 15}, {0.8f, 25}, {0.88f, 30}, {1.0f, 40}};
    // Each handle position maps to a detent: 0.1 and 0.2 both give 1, 0.25 gives 2 and 1.0 gives
    // 40.
    for (const Detent& d : detents) EXPECT_EQ(FlapDetent(d.handle), d.detent) << d.handle;

    // Indication passes 0.4 through, holds 0.5 from 1 up to 9.9, and reaches 1 at 10.
    EXPECT_EQ(LeadingEdgeIndication(0.4f), 0.4f);
    EXPECT_EQ(LeadingEdgeIndication(1.0f), 0.5f);
    EXPECT_EQ(LeadingEdgeIndication(9.9f), 0.5f);
    EXPECT_EQ(LeadingEdgeIndication(10.0f), 1.0f);
    // Selection maps 0 to 0, 1 to 0.5 and 4 to 1.
    EXPECT_EQ(LeadingEdgeSelection(0.0f), 0.0f);
    EXPECT_EQ(LeadingEdgeSelection(1.0f), 0.5f);
    EXPECT_EQ(LeadingEdgeSelection(4.0f), 1.0f);
}

TEST(FlightPath, AnglesFromBodyVelocity) {
    // Zero velocity must give zero angles, not NaN from atan of 0/0.
    FlightPathAngles still = ComputeFlightPath(0, 0, 0);
    EXPECT_EQ(still.driftAngle, 0.0f);
    EXPECT_EQ(still.flightPathAngle, 0.0f);

    // Equal forward and upward speeds of 100 give a 45 degree path.
    FlightPathAngles climb = ComputeFlightPath(0, -100, 100);  // body y down: climbing
    EXPECT_NEAR(climb.flightPathAngle, 45.0f, 1e-4);
    EXPECT_NEAR(climb.driftAngle, 0.0f, 1e-4);

    // A sideways 10 against a forward 10·√3 (about 17.32) gives atan(10/17.32), which is 30
    // degrees of drift.
    FlightPathAngles drift = ComputeFlightPath(10, 0, 10 * std::sqrt(3.0f));
    EXPECT_NEAR(drift.driftAngle, 30.0f, 1e-3);

    // An infinite component must still yield numbers, not NaN.
    FlightPathAngles infinite = ComputeFlightPath(std::numeric_limits<float>::infinity(), 0, 1);
    EXPECT_FALSE(std::isnan(infinite.driftAngle));
    EXPECT_FALSE(std::isnan(infinite.flightPathAngle));
}

TEST(Conversions, SpeedsDegreesGearAndNumbers) {
    EXPECT_EQ(PublishedIndicatedAirspeed(30.0f), 45.0f);
    EXPECT_EQ(PublishedIndicatedAirspeed(145.5f), 145.5f);
    // The ground-speed gate is strict: exactly 1.0 already passes, so 2 per second becomes 120.
    EXPECT_EQ(PublishedVerticalSpeed(2.0f, 0.5f), 0.0f);
    EXPECT_EQ(PublishedVerticalSpeed(2.0f, 1.0f), 120.0f);
    EXPECT_NEAR(Deg(3.1415927f), 180.0f, 1e-5);
    EXPECT_NEAR(Deg(-0.5f), -28.647888f, 1e-4);
    EXPECT_NEAR(ThrottleN1(1.0f), 1.17f, 1e-6);
    EXPECT_EQ(ThrottleN1(0.0f), 0.23f);

    // Only the exact endpoints are settled states, so one float step below 1 still counts as in
    // between.
    EXPECT_EQ(GearLegState(0.0f), 0);
    EXPECT_EQ(GearLegState(1.0f), 2);
    EXPECT_EQ(GearLegState(std::nextafter(1.0f, 0.0f)), 1);
    EXPECT_EQ(GearLegState(0.5f), 1);

    // Reads leading digits only. It gives 0 when the text starts with a letter or is empty, and
    // saturates at INT32_MAX on overflow.
    EXPECT_EQ(LeadingNumber("AB123"), 0);
    EXPECT_EQ(LeadingNumber("123AB"), 123);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("99999999999999"), INT32_MAX);

    // Truncates toward zero, maps NaN to 0 and saturates at both int32 limits.
    EXPECT_EQ(TruncateToInt(7700.9f), 7700);
    EXPECT_EQ(TruncateToInt(-3.7f), -3);
    EXPECT_EQ(TruncateToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TruncateToInt(1e20f), INT32_MAX);
    EXPECT_EQ(TruncateToInt(-1e20f), INT32_MIN);
}

// The simulated world's clock as the simulator reports it, turned into a date and time of day.
TEST(Conversions, ClockFromTheSimulatorsZuluTimeDayAndYear) {
    // An empty expected value means the input must be rejected as invalid.
    struct Case {
        const char* why;
        float seconds, dayOfYear, year;
        SimulatorUtc expected;
    } cases[] = {
        {"first second of the year", 0.0f, 1.0f, 2026.0f, {true, 1, 1, 0, 0, 0}},
        {"03 h on day 210, summer", 3 * 3600.0f + 17 * 60 + 5, 210.0f, 2026.0f, {true, 29, 7, 3, 17, 5}},
        {"last day of February", 86399.0f, 59.0f, 2026.0f, {true, 28, 2, 23, 59, 59}},
        {"day 60 in a common year", 43200.0f, 60.0f, 2026.0f, {true, 1, 3, 12, 0, 0}},
        {"day 60 in a leap year", 43200.0f, 60.0f, 2024.0f, {true, 29, 2, 12, 0, 0}},
        {"day 366 of a leap year", 0.5f, 366.0f, 2000.0f, {true, 31, 12, 0, 0, 0}},
        {"a century is no leap year", 0.0f, 366.0f, 1900.0f, {}},
        {"no clock reported yet", 0.0f, 0.0f, 0.0f, {}},
        {"a whole day of seconds", 86400.0f, 100.0f, 2026.0f, {}},
        {"negative seconds", -1.0f, 100.0f, 2026.0f, {}},
        {"not a number", NAN, 100.0f, 2026.0f, {}},
        {"a day beyond the year", 0.0f, 400.0f, 2026.0f, {}},
    };
    // Fields of a rejected clock are not checked. For the valid cases, day 210 of a common year is
    // 29 July (181 days precede July), and day 60 is 1 March in a common year but 29 February in a
    // leap year.
    for (const Case& c : cases) {
        SimulatorUtc got = ClockFromSimulator(c.seconds, c.dayOfYear, c.year);
        EXPECT_EQ(got.valid, c.expected.valid) << c.why;
        if (!c.expected.valid) continue;
        EXPECT_EQ(got.day, c.expected.day) << c.why;
        EXPECT_EQ(got.month, c.expected.month) << c.why;
        EXPECT_EQ(got.hour, c.expected.hour) << c.why;
        EXPECT_EQ(got.minute, c.expected.minute) << c.why;
        EXPECT_EQ(got.second, c.expected.second) << c.why;
    }
}
