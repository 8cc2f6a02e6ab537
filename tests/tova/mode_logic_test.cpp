// The step: what the simulator's autopilot is told in each mode, the disengagements it follows,
// level change thrust by annunciated mode, take-off/go-around, and when it does nothing at all.
#include <functional>

#include "tests/tova/tova_fixture.h"

namespace TovaTest {

namespace {

// One step's expectation: setup edits the panel and the bus, and sends is the exact ordered list
// that must appear in bus.sent.
struct StepCase {
    const char* name;
    std::function<void(DataMcp& panel, FakeSystem& bus)> setup;
    std::vector<Sent> sends;
};

}  // namespace

// Each case checks what one Step sends. APP sends only the approach hold and no vertical setting;
// VOR LOC replaces the heading hold. Items the simulator already matches are not sent, such as
// altitude hold with APP armed or a speed hold already at 200. ALT HOLD 10 ft high sends -30 feet
// per minute, 3 per foot.
TEST_F(AutoflightTest, EachModeSendsItsSettingsEveryStep) {
    const std::vector<StepCase> cases = {
        {"nothing selected", [](DataMcp&, FakeSystem&) {},
         {{kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"HDG SEL", [](DataMcp& p, FakeSystem&) { p.headingSelect = 1; },
         {{kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOn, 0}}},
        {"VOR LOC with HDG SEL", [](DataMcp& p, FakeSystem&) { p.vorLoc = 1; p.headingSelect = 1; },
         {{kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOn, 0}}},
        // The simulator's approach mode owns its vertical hold: nothing vertical is sent.
        {"APP", [](DataMcp& p, FakeSystem&) { p.approach = 1; p.headingSelect = 1; }, {{kMcpApproachHoldOn, 0}}},
        {"ALT HOLD 10 ft high", [](DataMcp& p, FakeSystem& b) { p.altitudeHold = 1; b.sim.altitude = 4990; },
         {{kMcpAltitudeHoldOn, 0}, {kMcpVerticalSpeedSet, -30}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0},
          {kMcpHeadingHoldOff, 0}}},
        {"ALT HOLD with APP armed", [](DataMcp& p, FakeSystem& b) { p.altitudeHold = 1; p.approach = 1; b.sim.altitude = 5000; b.sim.altitudeHold = 1; },
         {{kMcpVerticalSpeedSet, 0}, {kMcpApproachHoldOn, 0}}},
        {"V/S", [](DataMcp& p, FakeSystem&) { p.verticalSpeedMode = 1; },
         {{kMcpAltitudeHoldOn, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"SPEED, simulator not holding", [](DataMcp& p, FakeSystem&) { p.speedMode = 1; },
         {{kMcpSpeedHoldOn, 0}, {kMcpSpeedSet, 200}, {kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0},
          {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"SPEED, simulator holding the same speed",
         [](DataMcp& p, FakeSystem& b) { p.speedMode = 1; b.sim.speedMode = 1; b.sim.speed = 200; },
         {{kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"N1 flies the simulator's speed hold", [](DataMcp& p, FakeSystem& b) { p.n1Mode = 1; b.sim.speedMode = 1; b.sim.speed = 180; },
         {{kMcpSpeedSet, 200}, {kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0},
          {kMcpHeadingHoldOff, 0}}},
        {"no speed mode, simulator holding", [](DataMcp&, FakeSystem& b) { b.sim.speedMode = 1; },
         {{kMcpSpeedHoldOff, 0}, {kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0},
          {kMcpHeadingHoldOff, 0}}},
        {"ALT HOLD and A/T arm bring the speed mode on",
         [](DataMcp& p, FakeSystem& b) { p.altitudeHold = 1; p.autothrottleArm = 1; b.sim.autothrottleArm = 1; b.sim.altitude = 5000; },
         {{kMcpSpeedHoldOn, 0}, {kMcpSpeedSet, 200}, {kMcpAltitudeHoldOn, 0}, {kMcpVerticalSpeedSet, 0},
          {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"take-off power releases the speed hold",
         [](DataMcp& p, FakeSystem& b) { p.speedMode = 1; b.sim.toga = 1; b.sim.speedMode = 1; },
         {{kMcpSpeedHoldOff, 0}, {kMcpAltitudeHoldOff, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0},
          {kMcpHeadingHoldOff, 0}}},
        {"LVL CHG not armed drops the thrust modes",
         [](DataMcp& p, FakeSystem& b) { p.levelChange = 1; p.n1Mode = 1; b.sim.speedMode = 1; },
         {{kMcpSpeedHoldOff, 0}, {kMcpAltitudeHoldOff, 0}, {kMcpLevelChangeOn, 0}, {kMcpApproachHoldOff, 0},
          {kMcpNavHoldOff, 0}, {kMcpHeadingHoldOff, 0}}},
        {"LVL CHG acquiring flies the altitude hold",
         [](DataMcp& p, FakeSystem& b) { p.levelChange = 1; b.altitude.indicatedAltitude = 9900; b.sim.levelChange = 1; },
         {{kMcpLevelChangeOff, 0}, {kMcpAltitudeHoldOn, 0}, {kMcpApproachHoldOff, 0}, {kMcpNavHoldOff, 0},
          {kMcpHeadingHoldOff, 0}}},
    };
    // Only bus.sim is reset between cases; the other blocks keep the fixture's state.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem fresh;
        bus.sim = fresh.sim;
        Tova::Autoflight logic(&bus, [this] { return now; });
        c.setup(*logic.Mcp(), bus);
        // Two steps, with the fake simulator unchanged by what was sent, must give the same list
        // both times, so settings are sent each step and not only on a change.
        for (int step = 0; step < 2; ++step) {
            // Clearing before each step makes each check cover a single step's sends.
            bus.sent.clear();
            logic.Step();
            EXPECT_EQ(bus.sent, c.sends) << "step " << step;
        }
    }
}

// Each step copies toga and bankLimit from the simulator to the panel, including toga going back
// to 0.
TEST_F(AutoflightTest, StepFollowsTheSimulatorsSwitches) {
    Sim().toga = 1;
    Sim().bankLimit = 20;
    StepSends();
    EXPECT_EQ(Mcp().toga, 1);
    EXPECT_EQ(Mcp().bankLimit, 20);
    Sim().toga = 0;
    StepSends();
    EXPECT_EQ(Mcp().toga, 0);
}

// Only a change from armed to disarmed in the simulator disarms the panel; a simulator that was
// never armed leaves the panel armed.
TEST_F(AutoflightTest, AutothrottleDisarmedInTheSimulatorDisarmsThePanel) {
    Mcp().autothrottleArm = 1;
    StepSends();
    EXPECT_EQ(Mcp().autothrottleArm, 1) << "the simulator was never armed: nothing fell";
    Sim().autothrottleArm = 1;
    StepSends();
    EXPECT_EQ(Mcp().autothrottleArm, 1);
    Sim().autothrottleArm = 0;
    StepSends();
    EXPECT_EQ(Mcp().autothrottleArm, 0);
}

// Command A follows the simulator's autopilot going off.
TEST_F(AutoflightTest, AutopilotDisengagedInTheSimulatorClearsCommandA) {
    Mcp().commandA = 1;
    Sim().commandA = 1;
    StepSends();
    EXPECT_EQ(Mcp().commandA, 1);
    Sim().commandA = 0;
    StepSends();
    EXPECT_EQ(Mcp().commandA, 0);
}

// The thrust mode follows the aircraft's position against the selected altitude: N1 below it and
// RETARD above it. The speed of 230 and level change are sent in both cases.
TEST_F(AutoflightTest, LevelChangeHoldsTheSelectedSpeedInEveryThrustMode) {
    Mcp().autothrottleArm = 1;
    Sim().autothrottleArm = 1;
    Mcp().speed = 230;
    Command(kMcpLevelChange);  // below the selected altitude: climb thrust
    // The speed hold is the first thing sent when the simulator is not yet holding speed.
    EXPECT_EQ(StepSends().front(), Sent(kMcpSpeedHoldOn, 0));
    EXPECT_STREQ(autoflight.Published()->autothrottleText, "N1");
    EXPECT_TRUE(WasSent(kMcpSpeedSet, 230));
    EXPECT_TRUE(WasSent(kMcpLevelChangeOn));

    bus.altitude.indicatedAltitude = 12000;  // above: idle
    // The simulator now shows the speed hold, as after the first step.
    Sim().speedMode = 1;
    StepSends();
    EXPECT_STREQ(autoflight.Published()->autothrottleText, "RETARD");
    EXPECT_TRUE(WasSent(kMcpSpeedSet, 230));
    EXPECT_TRUE(WasSent(kMcpLevelChangeOn));
}

// Going up the table: N1 on the roll, off in the thrust-reduction band at 900 ft, on again at 1200
// ft, and off below the selected altitude. At 9800 ft TO/GA ends with a go-around, altitude hold,
// speed mode and an altitude of 10000 sent.
TEST_F(AutoflightTest, TakeoffGoAroundSequence) {
    struct Case {
        const char* name;
        float airspeedKt;
        float radioFt;
        float indicatedFt;
        uint8_t n1Mode;
        uint8_t toga;
        uint8_t altitudeHold;
        bool goAroundSent;
    };
    const Case cases[] = {
        {"take-off roll", 60, 0, 20, 1, 1, 0, false},
        {"thrust reduction band", 160, 900, 900, 0, 1, 0, false},
        {"climb thrust band", 170, 1200, 1200, 1, 1, 0, false},
        {"below the selected altitude", 200, 3000, 3000, 0, 1, 0, false},
        {"reaching the selected altitude", 220, 9800, 9800, 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new Autoflight, with the simulator's toga and autothrottle arm set
        // again on the shared bus.
        Tova::Autoflight logic(&bus, [this] { return now; });
        logic.Mcp()->autothrottleArm = 1;
        Sim().autothrottleArm = 1;
        Sim().toga = 1;
        bus.airspeed.indicatedAirspeed = c.airspeedKt;
        bus.radioAltitude.radioAltitude = c.radioFt;
        bus.altitude.indicatedAltitude = c.indicatedFt;
        bus.sent.clear();
        logic.Step();
        EXPECT_EQ(logic.Mcp()->n1Mode, c.n1Mode);
        EXPECT_EQ(logic.Mcp()->toga, c.toga);
        EXPECT_EQ(logic.Mcp()->altitudeHold, c.altitudeHold);
        EXPECT_EQ(WasSent(kMcpTakeoffGoAround), c.goAroundSent);
        if (c.goAroundSent) {
            EXPECT_TRUE(WasSent(kMcpAltitudeSet, 10000));
            EXPECT_EQ(logic.Mcp()->speedMode, 1);
        }
    }
}

// At 45 kt on the take-off roll, TO/GA selects heading hold and N1.
TEST_F(AutoflightTest, TakeoffRollSelectsHeadingHold) {
    Mcp().autothrottleArm = 1;
    Sim().toga = 1;
    bus.airspeed.indicatedAirspeed = 45;
    StepSends();
    EXPECT_EQ(Mcp().headingSelect, 1);
    EXPECT_EQ(Mcp().n1Mode, 1);
}

TEST_F(AutoflightTest, NothingHappensUntilTheSimulatorLinkHasData) {
    using Invalidate = std::function<void(FakeSystem&)>;
    const std::pair<const char*, Invalidate> cases[] = {
        {"no link", [](FakeSystem& b) { b.linkPresent = false; }},
        {"attitude", [](FakeSystem& b) { b.attitude.valid = 0; }},
        {"simulator autopilot", [](FakeSystem& b) { b.sim.valid = 0; }},
        {"heading", [](FakeSystem& b) { b.heading.valid = 0; }},
        {"altitude", [](FakeSystem& b) { b.altitude.valid = 0; }},
        {"airspeed", [](FakeSystem& b) { b.airspeed.valid = 0; }},
        {"vertical speed", [](FakeSystem& b) { b.verticalSpeed.valid = 0; }},
        {"navigation receiver", [](FakeSystem& b) { b.nav.valid = 0; }},
    };
    for (const auto& [name, invalidate] : cases) {
        SCOPED_TRACE(name);
        // Each case uses its own FakeSystem, so an invalid block never reaches the fixture's bus.
        FakeSystem local;
        invalidate(local);
        // The simulator's bank limit of 10 differs from the panel's 30, so any copy from the
        // simulator would show in the check below.
        local.sim.bankLimit = 10;
        Tova::Autoflight logic(&local, [this] { return now; });
        logic.Step();
        // With the link missing or any one required block invalid, nothing is sent, the bank limit
        // is not copied, and the flight director is not computed.
        EXPECT_TRUE(local.sent.empty());
        EXPECT_EQ(logic.Mcp()->bankLimit, 30);
        EXPECT_EQ(logic.FlightDirector()->computed, 0);
    }
}

TEST_F(AutoflightTest, PositionAndRadioAltitudeAreOptional) {
    bus.position.valid = 0;
    bus.radioAltitude.valid = 0;
    // With position and radio altitude both invalid, the step still sends its settings.
    EXPECT_FALSE(StepSends().empty());
}

// computed stays at 1 once the left switch has been on, while flightDirectorOn follows the switch
// each step.
TEST_F(AutoflightTest, FlightDirectorIsComputedOnceTheLeftSwitchIsOn) {
    Command(kMcpFlightDirectorLeftOff);
    StepSends();
    EXPECT_EQ(autoflight.FlightDirector()->computed, 0);
    EXPECT_EQ(autoflight.FlightDirector()->flightDirectorOn, 0);
    Command(kMcpFlightDirectorLeftOn);
    StepSends();
    EXPECT_EQ(autoflight.FlightDirector()->computed, 1);
    EXPECT_EQ(autoflight.FlightDirector()->flightDirectorOn, 1);
    Command(kMcpFlightDirectorLeftOff);
    StepSends();
    EXPECT_EQ(autoflight.FlightDirector()->computed, 1) << "stays computed";
    EXPECT_EQ(autoflight.FlightDirector()->flightDirectorOn, 0);
}

}  // namespace TovaTest
