// The panel flies the aircraft: heading select, level change with altitude capture, vertical
// speed and speed by autothrottle, each through TOVA, ZEL and simhost (the ILS is in the table).
#include <algorithm>
#include <cmath>

#include "tests/tova/flight_fixture.h"
#include "varnel/mcp_command.h"

namespace TovaFlight {

class TovaPanelFlight : public Flight {
protected:
    /// Autothrottle on the selected speed, the present altitude held, autopilot engaged; each
    /// switch is pressed once the simulator shows the one before.
    void Cruise(float speedKt) {
        Press(kMcpAutothrottleArm);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().autothrottleArm != 0; }, 10.0));
        Press(kMcpSpeedSet, speedKt);
        Press(kMcpSpeed);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().speedMode != 0; }, 10.0));
        Press(kMcpAltitudeHold);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().altitudeHold != 0; }, 10.0));
        Press(kMcpCommandA);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().commandA != 0; }, 10.0));
        Fly(2.0);
    }
    /// Sets the bug and waits for the simulator to show it: the heading switch makes the link
    /// re-send the simulator's own bug.
    void SetHeadingBug(float degrees) {
        Press(kMcpHeadingSet, degrees);
        ASSERT_TRUE(FlyUntil([&] { return SimAutopilot().heading == degrees; }, 10.0));
    }
};

TEST_F(TovaPanelFlight, HeadingSelectTurnsToTheBugAndHoldsIt) {
    ASSERT_TRUE(Start(Placement{}));
    ASSERT_NO_FATAL_FAILURE(Cruise(240.0f));
    ASSERT_NO_FATAL_FAILURE(SetHeadingBug(120.0f));
    Press(kMcpHeadingSelect);
    float maxBank = 0.0f;
    auto onHeading = [&] {
        maxBank = std::max(maxBank, std::fabs(Block<DataAttitude>(kDataAttitude).bank));
        return HeadingDifference(Heading().headingMagnetic, 120.0) < 1.0;
    };
    ASSERT_TRUE(FlyUntil(onHeading, 120.0)) << "heading " << Heading().headingMagnetic;
    EXPECT_LE(maxBank, Mcp().bankLimit + 2.0f) << "the turn keeps to the bank limit";
    EXPECT_GT(maxBank, 10.0f) << "a real turn";
    Fly(30.0);
    EXPECT_LT(HeadingDifference(Heading().headingMagnetic, 120.0), 2.0);
    EXPECT_STREQ(Fma().rollText, "HDG SEL");
    EXPECT_STREQ(Fma().statusText, "CMD");
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
    EXPECT_NEAR(Altitude().indicatedAltitude, SimAutopilot().altitude, 100.0f) << "level through the turn";
}

TEST_F(TovaPanelFlight, LevelChangeClimbsAndCapturesTheSelectedAltitude) {
    ASSERT_TRUE(Start(Placement{}));
    ASSERT_NO_FATAL_FAILURE(Cruise(240.0f));
    Press(kMcpAltitudeSet, 8000.0f);
    Press(kMcpLevelChange);
    EXPECT_EQ(Mcp().altitudeHold, 0);
    Fly(15.0);  // pitching for the selected speed first
    EXPECT_STREQ(Fma().pitchText, "MCP SPD");
    EXPECT_STREQ(Fma().autothrottleText, "N1");
    // The pitch-for-speed loop settles at a rate that depends on how many host steps a
    // simulated second gets, so the climb is awaited rather than sampled at one instant.
    EXPECT_TRUE(FlyUntil([&] { return VerticalSpeed() > 1000.0f; }, 30.0)) << "climbing: " << VerticalSpeed();

    bool acquired = false;
    auto held = [&] {
        acquired = acquired || std::string(Fma().pitchText) == "ALT ACQ";
        return Mcp().altitudeHold == 1;
    };
    ASSERT_TRUE(FlyUntil(held, 240.0)) << "altitude " << Altitude().indicatedAltitude;
    EXPECT_TRUE(acquired) << "ALT ACQ on the way";
    EXPECT_EQ(Mcp().levelChange, 0);
    Fly(30.0);
    EXPECT_NEAR(Altitude().indicatedAltitude, 8000.0f, 100.0f);
    EXPECT_NEAR(VerticalSpeed(), 0.0f, 300.0f);
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
    EXPECT_STREQ(Fma().autothrottleText, "MCP SPD");
}

TEST_F(TovaPanelFlight, VerticalSpeedClimbsAtTheSelectedRateAndLevelsOff) {
    ASSERT_TRUE(Start(Placement{}));
    ASSERT_NO_FATAL_FAILURE(Cruise(240.0f));
    Press(kMcpAltitudeSet, 7000.0f);
    Press(kMcpVerticalSpeed);
    Press(kMcpVerticalSpeedSet, 1200.0f);
    Fly(20.0);
    EXPECT_STREQ(Fma().pitchText, "V/S");
    EXPECT_NEAR(VerticalSpeed(), 1200.0f, 250.0f);
    ASSERT_TRUE(FlyUntil([&] { return Mcp().altitudeHold == 1; }, 200.0)) << "altitude " << Altitude().indicatedAltitude;
    EXPECT_EQ(Mcp().verticalSpeedMode, 0);
    Fly(30.0);
    EXPECT_NEAR(Altitude().indicatedAltitude, 7000.0f, 100.0f);
    EXPECT_STREQ(Fma().pitchText, "ALT HOLD");
}

TEST_F(TovaPanelFlight, AutothrottleHoldsTheSelectedSpeed) {
    Placement slow;
    slow.trueAirspeedKt = 220.0;
    ASSERT_TRUE(Start(slow));
    ASSERT_NO_FATAL_FAILURE(Cruise(250.0f));
    EXPECT_STREQ(Fma().autothrottleText, "MCP SPD");
    ASSERT_TRUE(FlyUntil([&] { return std::fabs(Airspeed().indicatedAirspeed - 250.0f) < 3.0f; }, 120.0))
        << "speed " << Airspeed().indicatedAirspeed;
    Fly(30.0);
    EXPECT_NEAR(Airspeed().indicatedAirspeed, 250.0f, 5.0f);
    Press(kMcpSpeedSet, 210.0f);
    ASSERT_TRUE(FlyUntil([&] { return std::fabs(Airspeed().indicatedAirspeed - 210.0f) < 3.0f; }, 180.0))
        << "speed " << Airspeed().indicatedAirspeed;
    Fly(30.0);
    EXPECT_NEAR(Airspeed().indicatedAirspeed, 210.0f, 5.0f);
    EXPECT_NEAR(Altitude().indicatedAltitude, SimAutopilot().altitude, 100.0f);
}

}  // namespace TovaFlight
