// Panel commands: each knob and switch from the states where it matters, with the lamps and
// targets it leaves and exactly what it sends to the simulator link.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/tova/tova_fixture.h"

namespace TovaTest {

namespace {

// A lamp expectation: a pointer to one uint8_t member of DataMcp, the value that member must hold
// after the command, and the member's name for the failure message.
struct Lamp {
    uint8_t DataMcp::*field;
    uint8_t value;
    const char* name;
};
// The # operator turns the field into its own name, so LAMP(vnav, 1) yields {&DataMcp::vnav, 1,
// "vnav"} and the printed name cannot drift from the member checked.
#define LAMP(f, v) Lamp{&DataMcp::f, v, #f}

// The float counterpart of Lamp, for knob targets; the test compares it with exact equality, so
// the expected value must be the very float the logic stores.
struct Target {
    float DataMcp::*field;
    float value;
    const char* name;
};
// TARGET(speed, 250) expands likewise to {&DataMcp::speed, 250, "speed"}.
#define TARGET(f, v) Target{&DataMcp::f, v, #f}

// One row of the table: setup prepares panel and bus, then the command and value are handled once;
// only the members listed in lamps and targets are checked, all others go unchecked.
struct CommandCase {
    const char* name;
    // Receives the panel of the Autoflight built for this row and the fixture's bus, so a row can
    // light panel lamps and also set the simulator's own state, such as b.sim.altitudeHold or
    // b.altitude.indicatedAltitude, before the command.
    std::function<void(DataMcp& panel, FakeSystem& bus)> setup;
    int32_t command;
    float value;
    // The full ordered list of ID 21 records the command must produce; an empty list means it must
    // send nothing at all.
    std::vector<Sent> sends;
    std::vector<Lamp> lamps;
    std::vector<Target> targets;
};

// Setup for rows that start from the start values: panel speed 200, altitude 10000 and bank limit
// 30, with the bus defaults such as indicated altitude 5000 and the simulator's bank limit 25.
void Nothing(DataMcp&, FakeSystem&) {}

// Built once, as a function-local static on the first call, and returned by reference, so the
// table lives until the program ends.
const std::vector<CommandCase>& Cases() {
    // Expected numbers follow from the defaults: "speed up" takes 200 to 201, "altitude up" 10000
    // to 10100, and "APP on" sends altitude 5000 because that is the bus's indicated altitude.
    // Headings and courses keep both 0 and 360: up from 359 gives 360, up from 360 gives 0, down
    // from 0 gives 360, down from 1 gives 0.
    static const std::vector<CommandCase> cases = {
        // Speed.
        {"speed set", Nothing, kMcpSpeedSet, 250, {{kMcpSpeedSet, 250}}, {}, {TARGET(speed, 250)}},
        {"speed set above the top", Nothing, kMcpSpeedSet, 400, {{kMcpSpeedSet, 340}}, {}, {TARGET(speed, 340)}},
        {"speed up", Nothing, kMcpSpeedUp, 0, {{kMcpSpeedSet, 201}}, {}, {TARGET(speed, 201)}},
        {"speed up at the top", [](DataMcp& p, FakeSystem&) { p.speed = 340; }, kMcpSpeedUp, 0,
         {{kMcpSpeedSet, 340}}, {}, {TARGET(speed, 340)}},
        {"speed down at the bottom", [](DataMcp& p, FakeSystem&) { p.speed = 100; }, kMcpSpeedDown, 0,
         {{kMcpSpeedSet, 100}}, {}, {TARGET(speed, 100)}},
        {"mach up is forwarded", Nothing, kMcpMachUp, 0, {{kMcpMachUp, 0}}, {}, {TARGET(mach, 0.01f)}},
        {"mach down from 0.78", [](DataMcp& p, FakeSystem&) { p.mach = 0.78f; }, kMcpMachDown, 0,
         {{kMcpMachDown, 0}}, {}, {TARGET(mach, 0.77f)}},
        {"mach down at 0 stays 0", Nothing, kMcpMachDown, 0, {{kMcpMachDown, 0}}, {}, {TARGET(mach, 0)}},
        // Heading and courses wrap through 360 and 0.
        {"heading set", Nothing, kMcpHeadingSet, 123, {{kMcpHeadingSet, 123}}, {}, {TARGET(heading, 123)}},
        {"heading up at 359", [](DataMcp& p, FakeSystem&) { p.heading = 359; }, kMcpHeadingUp, 0,
         {{kMcpHeadingSet, 360}}, {}, {TARGET(heading, 360)}},
        {"heading up at 360", [](DataMcp& p, FakeSystem&) { p.heading = 360; }, kMcpHeadingUp, 0,
         {{kMcpHeadingSet, 0}}, {}, {TARGET(heading, 0)}},
        {"heading down at 0", Nothing, kMcpHeadingDown, 0, {{kMcpHeadingSet, 360}}, {}, {TARGET(heading, 360)}},
        {"heading down at 1", [](DataMcp& p, FakeSystem&) { p.heading = 1; }, kMcpHeadingDown, 0,
         {{kMcpHeadingSet, 0}}, {}, {TARGET(heading, 0)}},
        {"course 1 set", Nothing, kMcpCourse1Set, 44, {{kMcpCourse1Set, 44}}, {}, {TARGET(course1, 44)}},
        {"course 1 up at 360", [](DataMcp& p, FakeSystem&) { p.course1 = 360; }, kMcpCourse1Up, 0,
         {{kMcpCourse1Set, 0}}, {}, {TARGET(course1, 0)}},
        {"course 1 down", [](DataMcp& p, FakeSystem&) { p.course1 = 90; }, kMcpCourse1Down, 0,
         {{kMcpCourse1Set, 89}}, {}, {TARGET(course1, 89)}},
        {"course 2 set", Nothing, kMcpCourse2Set, 210, {{kMcpCourse2Set, 210}}, {}, {TARGET(course2, 210)}},
        {"course 2 up", Nothing, kMcpCourse2Up, 0, {{kMcpCourse2Set, 1}}, {}, {TARGET(course2, 1)}},
        {"course 2 down at 0", Nothing, kMcpCourse2Down, 0, {{kMcpCourse2Set, 360}}, {}, {TARGET(course2, 360)}},
        // Altitude: the simulator hears of it only while LVL CHG is on.
        {"altitude up", Nothing, kMcpAltitudeUp, 0, {}, {}, {TARGET(altitude, 10100)}},
        {"altitude set in level change", [](DataMcp& p, FakeSystem&) { p.levelChange = 1; }, kMcpAltitudeSet, 12000,
         {{kMcpAltitudeSet, 12000}}, {}, {TARGET(altitude, 12000)}},
        {"altitude down in level change", [](DataMcp& p, FakeSystem&) { p.levelChange = 1; }, kMcpAltitudeDown, 0,
         {{kMcpAltitudeSet, 9900}}, {}, {TARGET(altitude, 9900)}},
        {"altitude up at the top", [](DataMcp& p, FakeSystem&) { p.altitude = 50000; },
         kMcpAltitudeUp, 0, {}, {}, {TARGET(altitude, 50000)}},
        {"altitude down at 0", [](DataMcp& p, FakeSystem&) { p.altitude = 0; },
         kMcpAltitudeDown, 0, {}, {}, {TARGET(altitude, 0)}},
        // Vertical speed: without V/S mode the target is sent, then falls back to 0.
        {"vertical speed set without V/S", Nothing, kMcpVerticalSpeedSet, 1500,
         {{kMcpVerticalSpeedSet, 1500}}, {}, {TARGET(verticalSpeed, 0)}},
        {"vertical speed up in V/S, simulator altitude hold off",
         [](DataMcp& p, FakeSystem&) { p.verticalSpeedMode = 1; p.verticalSpeed = 6900; p.levelChange = 1; p.vnav = 1; p.altitudeHold = 1; },
         kMcpVerticalSpeedUp, 0,
         {{kMcpVerticalSpeedSet, 7000}, {kMcpAltitudeHold, 0}, {kMcpAltitudeSet, 10000}, {kMcpVerticalSpeedSet, 7000}},
         {LAMP(verticalSpeedMode, 1), LAMP(levelChange, 0), LAMP(vnav, 0), LAMP(altitudeHold, 0)}, {TARGET(verticalSpeed, 7000)}},
        {"vertical speed up at the top, simulator altitude hold on",
         [](DataMcp& p, FakeSystem& b) { p.verticalSpeedMode = 1; p.verticalSpeed = 7000; b.sim.altitudeHold = 1; },
         kMcpVerticalSpeedUp, 0,
         {{kMcpVerticalSpeedSet, 7000}, {kMcpAltitudeSet, 10000}, {kMcpVerticalSpeedSet, 7000}}, {},
         {TARGET(verticalSpeed, 7000)}},
        {"vertical speed down at the bottom",
         [](DataMcp& p, FakeSystem& b) { p.verticalSpeedMode = 1; p.verticalSpeed = -7000; b.sim.altitudeHold = 1; },
         kMcpVerticalSpeedDown, 0,
         {{kMcpVerticalSpeedSet, -7000}, {kMcpAltitudeSet, 10000}, {kMcpVerticalSpeedSet, -7000}}, {},
         {TARGET(verticalSpeed, -7000)}},
        // Bank selector: one step of the simulator's limit each way, nothing when unchanged.
        {"bank selector at the current limit", Nothing, kMcpBankSelector, 30, {}, {}, {}},
        {"bank selector lower", Nothing, kMcpBankSelector, 15, {{kMcpBankDown, 15}}, {}, {}},
        {"bank selector higher", [](DataMcp& p, FakeSystem&) { p.bankLimit = 20; }, kMcpBankSelector, 25,
         {{kMcpBankUp, 25}}, {}, {}},
        {"bank down is forwarded", Nothing, kMcpBankDown, 0, {{kMcpBankDown, 0}}, {}, {}},
        {"bank up is forwarded", Nothing, kMcpBankUp, 0, {{kMcpBankUp, 0}}, {}, {}},
        // Thrust and speed switches.
        {"N1", [](DataMcp& p, FakeSystem&) { p.speedMode = 1; },
         kMcpN1, 0, {}, {LAMP(n1Mode, 1), LAMP(speedMode, 0)}, {}},
        {"SPEED", [](DataMcp& p, FakeSystem&) { p.n1Mode = 1; }, kMcpSpeed, 0,
         {{kMcpSpeed, 0}}, {LAMP(speedMode, 1), LAMP(n1Mode, 0)}, {}},
        {"SPEED off", [](DataMcp& p, FakeSystem&) { p.speedMode = 1; }, kMcpSpeed, 0,
         {{kMcpSpeed, 0}}, {LAMP(speedMode, 0)}, {}},
        // LVL CHG: climb or descend toward the selected altitude.
        {"LVL CHG on below the altitude",
         [](DataMcp& p, FakeSystem&) { p.altitudeHold = 1; p.verticalSpeedMode = 1; p.vnav = 1; p.speedMode = 1; },
         kMcpLevelChange, 0,
         {{kMcpAltitudeSet, 10000}, {kMcpSpeedSet, 200}, {kMcpAltitudeHoldOff, 0}, {kMcpLevelChangeOn, 0}},
         {LAMP(levelChange, 1), LAMP(altitudeHold, 0), LAMP(verticalSpeedMode, 0), LAMP(vnav, 0), LAMP(speedMode, 0)}, {}},
        {"LVL CHG on above the altitude, simulator altitude hold on",
         [](DataMcp&, FakeSystem& b) { b.altitude.indicatedAltitude = 12000; b.sim.altitudeHold = 1; },
         kMcpLevelChange, 0,
         {{kMcpAltitudeSet, 10000}, {kMcpSpeedSet, 200}, {kMcpAltitudeHoldOff, 0}, {kMcpLevelChangeOn, 0}},
         {LAMP(levelChange, 1)}, {}},
        {"LVL CHG off", [](DataMcp& p, FakeSystem&) { p.levelChange = 1; p.speedMode = 1; }, kMcpLevelChange, 0, {},
         {LAMP(levelChange, 0), LAMP(speedMode, 1)}, {}},
        {"VNAV", Nothing, kMcpVnav, 0, {}, {LAMP(vnav, 1)}, {}},
        // Roll switches.
        {"LNAV", Nothing, kMcpLnav, 0, {{kMcpLnav, 0}}, {LAMP(lnav, 1)}, {}},
        {"HDG SEL on clears VOR LOC", [](DataMcp& p, FakeSystem&) { p.vorLoc = 1; }, kMcpHeadingSelect, 0,
         {{kMcpHeadingSelect, 0}}, {LAMP(headingSelect, 1), LAMP(vorLoc, 0)}, {}},
        {"HDG SEL off keeps VOR LOC", [](DataMcp& p, FakeSystem&) { p.vorLoc = 1; p.headingSelect = 1; },
         kMcpHeadingSelect, 0,
         {{kMcpHeadingSelect, 0}}, {LAMP(headingSelect, 0), LAMP(vorLoc, 1)}, {}},
        {"VOR LOC", Nothing, kMcpVorLoc, 0, {{kMcpVorLoc, 0}}, {LAMP(vorLoc, 1)}, {}},
        // APP, by the simulator's altitude hold.
        {"APP on without a vertical mode holds the altitude until the glide slope",
         [](DataMcp& p, FakeSystem&) { p.vorLoc = 1; }, kMcpApproach, 0,
         {{kMcpAltitudeHold, 0}, {kMcpAltitudeSet, 5000}, {kMcpApproach, 0}},
         {LAMP(approach, 1), LAMP(vorLoc, 0), LAMP(altitudeHold, 1)}, {}},
        {"APP on in V/S keeps V/S until the glide slope",
         [](DataMcp& p, FakeSystem& b) { p.verticalSpeedMode = 1; b.sim.altitudeHold = 1; }, kMcpApproach, 0,
         {{kMcpApproach, 0}}, {LAMP(approach, 1), LAMP(verticalSpeedMode, 1), LAMP(altitudeHold, 0)}, {}},
        {"APP off with the simulator's altitude hold off",
         [](DataMcp& p, FakeSystem&) { p.approach = 1; p.altitudeHold = 1; p.verticalSpeedMode = 1; },
         kMcpApproach, 0,
         {{kMcpApproach, 0}}, {LAMP(approach, 0), LAMP(altitudeHold, 0), LAMP(verticalSpeedMode, 0)}, {}},
        {"APP off with the simulator's altitude hold on",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; p.altitudeHold = 1; b.sim.altitudeHold = 1; },
         kMcpApproach, 0, {{kMcpApproach, 0}}, {LAMP(approach, 0), LAMP(altitudeHold, 1)}, {}},
        {"APP on with the simulator's altitude hold on", [](DataMcp&, FakeSystem& b) { b.sim.altitudeHold = 1; },
         kMcpApproach, 0, {{kMcpAltitudeSet, 5000}, {kMcpApproach, 0}}, {LAMP(approach, 1), LAMP(altitudeHold, 1)}, {}},
        // ALT HOLD: hold the altitude flown, rounded to 100 ft.
        {"ALT HOLD at 12345 ft, armed",
         [](DataMcp& p, FakeSystem& b) { b.altitude.indicatedAltitude = 12345; p.autothrottleArm = 1; p.n1Mode = 1;
                                         // With A/T armed and N1 lit the expected lamps move
                                         // thrust to SPEED, while the next row, unarmed, expects
                                         // speedMode 0. This row sends ALT HOLD because the
                                         // simulator is not yet holding, the next does not.
                                         // Rounding goes to the nearest hundred: 12345 to 12300,
                                         // 12351 to 12400, and -80 to -100.
                                         p.levelChange = 1; p.vnav = 1; p.verticalSpeedMode = 1; },
         kMcpAltitudeHold, 0, {{kMcpAltitudeHold, 0}, {kMcpAltitudeSet, 12300}},
         {LAMP(altitudeHold, 1), LAMP(levelChange, 0), LAMP(vnav, 0), LAMP(verticalSpeedMode, 0), LAMP(n1Mode, 0), LAMP(speedMode, 1)}, {}},
        {"ALT HOLD at 12351 ft, simulator already holding",
         [](DataMcp&, FakeSystem& b) { b.altitude.indicatedAltitude = 12351; b.sim.altitudeHold = 1; },
         kMcpAltitudeHold, 0, {{kMcpAltitudeSet, 12400}}, {LAMP(altitudeHold, 1), LAMP(speedMode, 0)}, {}},
        {"ALT HOLD below sea level rounds to the nearest 100 ft too",
         [](DataMcp&, FakeSystem& b) { b.altitude.indicatedAltitude = -80; b.sim.altitudeHold = 1; },
         kMcpAltitudeHold, 0, {{kMcpAltitudeSet, -100}}, {LAMP(altitudeHold, 1)}, {}},
        {"ALT HOLD off", [](DataMcp& p, FakeSystem& b) { p.altitudeHold = 1; b.sim.altitudeHold = 1; },
         kMcpAltitudeHold, 0,
         {{kMcpAltitudeHold, 0}}, {LAMP(altitudeHold, 0)}, {}},
        // V/S.
        {"V/S on", [](DataMcp& p, FakeSystem&) { p.verticalSpeed = 500; p.levelChange = 1; }, kMcpVerticalSpeed, 0,
         {{kMcpVerticalSpeedSet, 0}, {kMcpAltitudeHold, 0}},
         {LAMP(verticalSpeedMode, 1), LAMP(levelChange, 0)}, {TARGET(verticalSpeed, 0)}},
        {"V/S off", [](DataMcp& p, FakeSystem&) { p.verticalSpeedMode = 1; p.verticalSpeed = 800; },
         kMcpVerticalSpeed, 0, {},
         {LAMP(verticalSpeedMode, 0)}, {TARGET(verticalSpeed, 0)}},
        // Autopilot engagement.
        {"CMD A on", Nothing, kMcpCommandA, 0, {{kMcpMasterToggle, 0}}, {LAMP(commandA, 1)}, {}},
        {"CMD A off", [](DataMcp& p, FakeSystem&) { p.commandA = 1; }, kMcpCommandA, 0,
         {{kMcpAutopilotOff, 0}}, {LAMP(commandA, 0)}, {}},
        {"CMD B", Nothing, kMcpCommandB, 0, {{kMcpCommandB, 0}}, {LAMP(commandB, 1)}, {}},
        {"CWS A", Nothing, kMcpCwsA, 0, {}, {LAMP(cwsA, 1)}, {}},
        {"CWS B", Nothing, kMcpCwsB, 0, {}, {LAMP(cwsB, 1)}, {}},
        {"disengage", [](DataMcp& p, FakeSystem&) { p.commandA = 1; p.commandB = 1; }, kMcpDisengage, 0,
         {{kMcpDisengage, 0}}, {LAMP(commandA, 0), LAMP(commandB, 0)}, {}},
        // A/T arm: the simulator is toggled only when it differs.
        {"A/T disarm, simulator armed", [](DataMcp& p, FakeSystem& b) { p.autothrottleArm = 1; p.speedMode = 1; b.sim.autothrottleArm = 1; },
         kMcpAutothrottleDisarm, 0, {{kMcpAutothrottleDisarm, 0}}, {LAMP(autothrottleArm, 0), LAMP(speedMode, 0)}, {}},
        {"A/T disarm, simulator not armed", [](DataMcp& p, FakeSystem&) { p.autothrottleArm = 1; },
         kMcpAutothrottleDisarm, 0, {},
         {LAMP(autothrottleArm, 0)}, {}},
        {"A/T arm, simulator not armed", Nothing, kMcpAutothrottleArm, 0,
         {{kMcpAutothrottleArm, 0}}, {LAMP(autothrottleArm, 1)}, {}},
        {"A/T arm, simulator armed", [](DataMcp&, FakeSystem& b) { b.sim.autothrottleArm = 1; },
         kMcpAutothrottleArm, 0, {},
         {LAMP(autothrottleArm, 1)}, {}},
        // Flight directors.
        {"left FD off", Nothing, kMcpFlightDirectorLeftOff, 0, {}, {LAMP(flightDirectorLeft, 0)}, {}},
        {"left FD on", [](DataMcp& p, FakeSystem&) { p.flightDirectorLeft = 0; },
         kMcpFlightDirectorLeftOn, 0, {}, {LAMP(flightDirectorLeft, 1)}, {}},
        {"right FD off", [](DataMcp& p, FakeSystem&) { p.flightDirectorRight = 1; },
         kMcpFlightDirectorRightOff, 0, {}, {LAMP(flightDirectorRight, 0)}, {}},
        {"right FD on", Nothing, kMcpFlightDirectorRightOn, 0,
         {{kMcpFlightDirectorRightOn, 0}}, {LAMP(flightDirectorRight, 1)}, {}},
    };
    // Every caller gets the same table object.
    return cases;
}

}  // namespace

// Runs every row against its own Autoflight on the fixture's bus; SCOPED_TRACE tags each failure
// with the row's name.
TEST_F(AutoflightTest, EachPanelCommandSetsItsLampsAndSends) {
    for (const CommandCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Only sim and altitude are reset, since they are the only bus blocks any row's setup
        // writes; without this a row's b.sim.altitudeHold = 1 would carry into the rows after it.
        // linkPresent and the other blocks keep their fixture values.
        FakeSystem fresh;
        bus.sim = fresh.sim;
        bus.altitude = fresh.altitude;
        // A new Autoflight per row, so the panel starts at its start values and not where the last
        // row left it; its clock reads the fixture's now.
        Tova::Autoflight logic(&bus, [this] { return now; });
        c.setup(*logic.Mcp(), bus);
        // Cleared after construction and setup, so the comparison sees only what HandleCommand
        // sends.
        bus.sent.clear();
        logic.HandleCommand(DataMcpCommand{c.command, c.value});
        // Whole-vector equality: the count, the order and each command and value, with floats
        // compared exactly, must all match.
        EXPECT_EQ(bus.sent, c.sends);
        // ->* applies the stored member pointer to the panel; the streamed name says which member
        // failed.
        for (const Lamp& lamp : c.lamps) EXPECT_EQ(logic.Mcp()->*lamp.field, lamp.value) << lamp.name;
        for (const Target& target : c.targets) EXPECT_EQ(logic.Mcp()->*target.field, target.value) << target.name;
    }
}

// The selector sends one record per change, down or up by comparison with the stored limit,
// carrying the new limit as its value. From 30, 15 sends (BankDown, 15); the limit is kept, so 25
// is then compared with 15 and sends (BankUp, 25).
TEST_F(AutoflightTest, BankSelectorStoresTheNewLimit) {
    Command(kMcpBankSelector, 15);
    EXPECT_EQ(Mcp().bankLimit, 15);
    Command(kMcpBankSelector, 25);
    EXPECT_EQ(Mcp().bankLimit, 25);
    EXPECT_EQ(bus.sent, (std::vector<Sent>{{kMcpBankDown, 15}, {kMcpBankUp, 25}}));
}

// One step at a time through north: 359, 360, 0, 1, then down from 1 to 0 and from 0 to 360, so
// both 0 and 360 are passed in each direction.
TEST_F(AutoflightTest, HeadingKnobWalksThroughNorth) {
    Mcp().heading = 359;
    Command(kMcpHeadingUp);
    EXPECT_EQ(Mcp().heading, 360);
    Command(kMcpHeadingUp);
    EXPECT_EQ(Mcp().heading, 0);
    Command(kMcpHeadingUp);
    EXPECT_EQ(Mcp().heading, 1);
    Command(kMcpHeadingDown);
    Command(kMcpHeadingDown);
    EXPECT_EQ(Mcp().heading, 360);
}

TEST_F(AutoflightTest, NumbersWithoutMeaningChangeNothing) {
    // A copy of the whole panel taken before the commands, for the byte comparison at the end.
    DataMcp before = Mcp();
    // No control sends 26 or 59; the others are only TOVA's own commands to the simulator link.
    const int32_t numbers[] = {kMcpCommandFirst - 1, kMcpMachSet, 26, kMcpSpeedHoldOn, kMcpSpeedHoldOff,
                               kMcpHeadingHoldOn, kMcpHeadingHoldOff, kMcpNavHoldOn, kMcpNavHoldOff,
                               kMcpApproachHoldOn, kMcpApproachHoldOff, kMcpAltitudeHoldOn, kMcpAltitudeHoldOff,
                               kMcpMasterToggle, kMcpAutopilotOff, kMcpTakeoffGoAround, 59, kMcpCommandLast + 1,
                               -5, 1000};
    // Every number carries the value 123, so a command that used its value would have something to
    // store.
    for (int32_t n : numbers) Command(n, 123);
    EXPECT_TRUE(bus.sent.empty());
    // memcmp compares the blocks byte for byte, so any changed member fails, floats included,
    // compared bitwise.
    EXPECT_EQ(std::memcmp(&before, &Mcp(), sizeof(DataMcp)), 0);
}

TEST_F(AutoflightTest, ValuesThatAreNotNumbersAreIgnored) {
    // NaN and both infinities.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    DataMcp before = Mcp();
    for (float v : bad) {
        // Each bad value goes to every command shown here that reads its value: the set commands
        // for speed, vertical speed, heading, altitude and both courses, and the bank selector.
        for (int32_t n : {kMcpSpeedSet, kMcpVerticalSpeedSet, kMcpHeadingSet, kMcpAltitudeSet, kMcpCourse1Set,
                          kMcpCourse2Set, kMcpBankSelector})
            Command(n, v);
    }
    EXPECT_TRUE(bus.sent.empty());
    // Nothing may change at all: no lamp, no target and no stored bank limit.
    EXPECT_EQ(std::memcmp(&before, &Mcp(), sizeof(DataMcp)), 0);
}

// Values far beyond what an int can hold are expected to end at the bounds, 90 and 0.
TEST_F(AutoflightTest, BankSelectorFarOutOfRangeIsBounded) {
    Command(kMcpBankSelector, 1e30f);
    EXPECT_EQ(Mcp().bankLimit, 90);
    Command(kMcpBankSelector, -1e30f);
    EXPECT_EQ(Mcp().bankLimit, 0);
}

// The values a fresh Autoflight holds before any command or step, which the rows set up with
// Nothing rely on; computed is 0 because no step has run yet.
TEST_F(AutoflightTest, StartValues) {
    const DataMcp& p = Mcp();
    EXPECT_EQ(p.valid, 1);
    EXPECT_EQ(p.speed, 200);
    EXPECT_EQ(p.altitude, 10000);
    EXPECT_EQ(p.bankLimit, 30);
    EXPECT_EQ(p.flightDirectorLeft, 1);
    EXPECT_EQ(p.flightDirectorRight, 0);
    EXPECT_EQ(p.spare2, 1);
    EXPECT_EQ(p.spare3, 0);
    EXPECT_EQ(p.autothrottleArm, 0);
    EXPECT_EQ(autoflight.FlightDirector()->computed, 0);
}

// With the link absent, GetData fails for every block and SetData records nothing, so sent stays
// empty whatever the logic tries. What is checked is that the panel still follows the switches:
// after LVL CHG and then ALT HOLD, altitude hold is lit and level change is cleared.
TEST_F(AutoflightTest, CommandsWithoutTheSimulatorLinkStillChangeThePanel) {
    bus.linkPresent = false;
    Command(kMcpLevelChange);
    Command(kMcpAltitudeHold);
    EXPECT_EQ(Mcp().altitudeHold, 1);
    EXPECT_EQ(Mcp().levelChange, 0);
    EXPECT_TRUE(bus.sent.empty());
}

}  // namespace TovaTest
