// The flight mode annunciation: texts for each mode, the altitude captures of LVL CHG and V/S,
// the armed roll and pitch modes and their capture, and take-off/go-around.
#include <functional>
#include <string>

#include "tests/tova/tova_fixture.h"

namespace TovaTest {

namespace {

// The six annunciation texts held as std::string, so EXPECT_EQ compares their contents; the brace
// lists in the tests give them in this field order: autothrottle, roll, pitch, roll armed, pitch
// armed, status.
struct Shown {
    std::string autothrottle, roll, pitch, rollArmed, pitchArmed, status;
};

Shown Texts(const DataFma& f) {
    return {f.autothrottleText, f.rollText, f.pitchText, f.rollArmedText, f.pitchArmedText, f.statusText};
}

// Each field gets its own EXPECT_EQ, so a mismatch names the field that differs, and all six are
// still checked after the first failure.
void ExpectShown(const DataFma& f, const Shown& want) {
    Shown got = Texts(f);
    EXPECT_EQ(got.autothrottle, want.autothrottle);
    EXPECT_EQ(got.roll, want.roll);
    EXPECT_EQ(got.pitch, want.pitch);
    EXPECT_EQ(got.rollArmed, want.rollArmed);
    EXPECT_EQ(got.pitchArmed, want.pitchArmed);
    EXPECT_EQ(got.status, want.status);
}

}  // namespace

// Before any switch or block changes, the fixture's state annunciates nothing but FD in the status
// field.
TEST_F(AutoflightTest, StartShowsOnlyTheFlightDirector) {
    ExpectShown(Read(), {"", "", "", "", "", "FD"});
}

TEST_F(AutoflightTest, LampsGiveTheirAnnunciations) {
    struct Case {
        const char* name;
        std::function<void(DataMcp&, FakeSystem&)> setup;
        Shown shown;
    };
    // The cases pin the precedence rules. CMD replaces FD, and HDG SEL wins over LNAV. The speed
    // lamp shows nothing unless A/T is armed. An armed VOR/LOC or G/S is only captured once the
    // simulator's own heading or altitude hold is off. On TO/GA the autothrottle text follows
    // airspeed and radio altitude: 500 ft gives THR HLD, 1200 ft ARM and 2000 ft N1.
    const Case cases[] = {
        {"CMD A over FD", [](DataMcp& p, FakeSystem&) { p.commandA = 1; }, {"", "", "", "", "", "CMD"}},
        {"nothing", [](DataMcp& p, FakeSystem&) { p.flightDirectorLeft = 0; }, {"", "", "", "", "", ""}},
        {"A/T armed", [](DataMcp& p, FakeSystem&) { p.autothrottleArm = 1; }, {"ARM", "", "", "", "", "FD"}},
        {"A/T speed", [](DataMcp& p, FakeSystem&) { p.autothrottleArm = 1; p.speedMode = 1; }, {"MCP SPD", "", "", "", "", "FD"}},
        {"speed lamp without A/T", [](DataMcp& p, FakeSystem&) { p.speedMode = 1; }, {"", "", "", "", "", "FD"}},
        {"HDG SEL over LNAV", [](DataMcp& p, FakeSystem&) { p.headingSelect = 1; p.lnav = 1; }, {"", "HDG SEL", "", "", "", "FD"}},
        {"LNAV", [](DataMcp& p, FakeSystem&) { p.lnav = 1; }, {"", "LNAV", "", "", "", "FD"}},
        {"ALT HOLD", [](DataMcp& p, FakeSystem&) { p.altitudeHold = 1; }, {"", "", "ALT HOLD", "", "", "FD"}},
        {"V/S far from the altitude", [](DataMcp& p, FakeSystem&) { p.verticalSpeedMode = 1; }, {"", "", "V/S", "", "", "FD"}},
        {"VOR LOC armed while the simulator holds the heading",
         [](DataMcp& p, FakeSystem& b) { p.vorLoc = 1; p.headingSelect = 1; b.sim.headingSelect = 1; },
         {"", "HDG SEL", "", "VOR/LOC", "", "FD"}},
        {"VOR LOC captured once the simulator lets go of the heading",
         [](DataMcp& p, FakeSystem&) { p.vorLoc = 1; p.headingSelect = 1; }, {"", "VOR/LOC", "", "", "", "FD"}},
        {"APP armed while the simulator holds heading and altitude",
         [](DataMcp& p, FakeSystem& b) { p.approach = 1; p.headingSelect = 1; p.altitudeHold = 1; b.sim.headingSelect = 1; b.sim.altitudeHold = 1; },
         {"", "HDG SEL", "ALT HOLD", "VOR/LOC", "G/S", "FD"}},
        {"APP captured", [](DataMcp& p, FakeSystem&) { p.approach = 1; p.altitudeHold = 1; },
         {"", "VOR/LOC", "G/S", "", "", "FD"}},
        {"TO/GA on the roll", [](DataMcp& p, FakeSystem& b) { p.toga = 1; b.airspeed.indicatedAirspeed = 60; },
         {"N1", "", "TO/GA", "", "", "FD"}},
        {"TO/GA low", [](DataMcp& p, FakeSystem& b) { p.toga = 1; b.radioAltitude.radioAltitude = 500; },
         {"THR HLD", "", "TO/GA", "", "", "FD"}},
        {"TO/GA passing 1200 ft", [](DataMcp& p, FakeSystem& b) { p.toga = 1; b.radioAltitude.radioAltitude = 1200; },
         {"ARM", "", "TO/GA", "", "", "FD"}},
        {"TO/GA above 1400 ft", [](DataMcp& p, FakeSystem& b) { p.toga = 1; b.radioAltitude.radioAltitude = 2000; },
         {"N1", "", "TO/GA", "", "", "FD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator, airspeed and radio-altitude blocks are reset per case because the setups
        // write to them; the other bus blocks stay as the fixture left them for every case.
        FakeSystem fresh;
        bus.sim = fresh.sim;
        bus.airspeed = fresh.airspeed;
        bus.radioAltitude = fresh.radioAltitude;
        // A new Autoflight per case, with its clock reading the fixture's now, keeps lamps and
        // captures from leaking between cases; setup then writes to this instance's own panel
        // block.
        Tova::Autoflight logic(&bus, [this] { return now; });
        c.setup(*logic.Mcp(), bus);
        ExpectShown(*logic.Annunciate(), c.shown);
    }
}

// Pressing APP over the four other lamps clears all four in a single Read, and the resulting pitch
// and roll codes are pinned as 11 and 4.
TEST_F(AutoflightTest, ArmedModesCaptureAndClearTheirLamps) {
    Mcp().approach = 1;
    Mcp().headingSelect = 1;
    Mcp().altitudeHold = 1;
    Mcp().verticalSpeedMode = 1;
    Mcp().levelChange = 1;
    Read();
    EXPECT_EQ(Mcp().headingSelect, 0);
    EXPECT_EQ(Mcp().altitudeHold, 0);
    EXPECT_EQ(Mcp().verticalSpeedMode, 0);
    EXPECT_EQ(Mcp().levelChange, 0);
    EXPECT_EQ(Read().pitchMode, 11);
    EXPECT_EQ(Read().rollMode, 4);
}

// The selected altitude is 10000 ft, as the band cases below bear out. At 500 ft below it is still
// the climb. At 100 ft below it is inside the 200 ft climbing band, so ALT ACQ takes over and the
// autothrottle swaps N1 for MCP SPD while LVL CHG stays lit. At 40 ft below the capture completes
// into ALT HOLD.
TEST_F(AutoflightTest, LevelChangeClimbCapturesTheSelectedAltitude) {
    Mcp().autothrottleArm = 1;
    Sim().autothrottleArm = 1;
    Command(kMcpLevelChange);
    bus.altitude.indicatedAltitude = 9500;
    ExpectShown(Read(), {"N1", "", "MCP SPD", "", "", "FD"});
    EXPECT_EQ(Mcp().n1Mode, 1);

    bus.altitude.indicatedAltitude = 9900;
    ExpectShown(Read(), {"MCP SPD", "", "ALT ACQ", "", "", "FD"});
    EXPECT_EQ(Mcp().speedMode, 1);
    EXPECT_EQ(Mcp().n1Mode, 0);
    EXPECT_EQ(Mcp().levelChange, 1);

    bus.altitude.indicatedAltitude = 9960;
    ExpectShown(Read(), {"MCP SPD", "", "ALT HOLD", "", "", "FD"});
    EXPECT_EQ(Mcp().levelChange, 0);
    EXPECT_EQ(Mcp().altitudeHold, 1);
}

// Starting 2000 ft above, LVL CHG shows RETARD without lighting the speed lamp; RETARD turns to
// ARM only after more than 8 s on the injected clock, so 8.0 s keeps RETARD and 8.5 s shows ARM.
TEST_F(AutoflightTest, LevelChangeDescentRetardsThenArms) {
    Mcp().autothrottleArm = 1;
    bus.altitude.indicatedAltitude = 12000;
    Command(kMcpLevelChange);
    ExpectShown(Read(), {"RETARD", "", "MCP SPD", "", "", "FD"});
    EXPECT_EQ(Mcp().speedMode, 0);
    now += 8.0;
    EXPECT_STREQ(Read().autothrottleText, "RETARD") << "only after more than 8 s";
    now += 0.5;
    EXPECT_STREQ(Read().autothrottleText, "ARM");
}

TEST_F(AutoflightTest, LevelChangeCaptureBandsAreAsymmetric) {
    // Descending, capture starts 150 ft above; climbing, 200 ft below.
    const std::pair<float, int32_t> cases[] = {
        {10151, 9}, {10150, 7}, {10051, 7}, {10050, 8}, {9950, 8}, {9949, 7}, {9800, 7}, {9799, 9},
    };
    // The codes mark three regions: 8 within 50 ft either side of the selected altitude, 7 from
    // there out to 150 ft above or 200 ft below, and 9 beyond; for example 9949 is 51 ft below and
    // gives 7.
    for (const auto& [indicated, pitch] : cases) {
        SCOPED_TRACE(indicated);
        // A fresh instance per altitude, so a capture in one case cannot clear levelChange for the
        // next.
        Tova::Autoflight logic(&bus, [this] { return now; });
        logic.Mcp()->levelChange = 1;
        bus.altitude.indicatedAltitude = indicated;
        EXPECT_EQ(logic.Annunciate()->pitchMode, pitch);
    }
}

// At 1500 fpm, 300 ft below still flies V/S and sends nothing. At 150 ft below the capture starts:
// it zeroes the panel's vertical speed and sends the selected altitude exactly once. At 30 ft
// above the capture completes, with the lamps swapped.
TEST_F(AutoflightTest, VerticalSpeedCapturesTheSelectedAltitude) {
    Mcp().verticalSpeedMode = 1;
    Mcp().verticalSpeed = 1500;
    bus.altitude.indicatedAltitude = 9700;
    EXPECT_STREQ(Read().pitchText, "V/S");
    EXPECT_TRUE(bus.sent.empty());

    bus.altitude.indicatedAltitude = 9850;
    EXPECT_STREQ(Read().pitchText, "ALT ACQ");
    EXPECT_EQ(Mcp().verticalSpeed, 0);
    EXPECT_EQ(bus.sent, (std::vector<Sent>{{kMcpAltitudeSet, 10000}}));

    bus.altitude.indicatedAltitude = 10030;
    EXPECT_STREQ(Read().pitchText, "ALT HOLD");
    EXPECT_EQ(Mcp().altitudeHold, 1);
    EXPECT_EQ(Mcp().verticalSpeedMode, 0);
}

// With the altitude block marked invalid, even sitting exactly on the selected altitude starts no
// capture: LVL CHG stays lit and the pitch text stays MCP SPD.
TEST_F(AutoflightTest, WithoutAltitudeDataNoCaptureIsJudged) {
    Mcp().levelChange = 1;
    bus.altitude.valid = 0;
    bus.altitude.indicatedAltitude = 10000;
    EXPECT_STREQ(Read().pitchText, "MCP SPD");
    EXPECT_EQ(Mcp().levelChange, 1);
}

// Without the link, the lamps that give VOR/LOC and G/S captured in the case table leave both
// armed, with ALT HOLD still shown as the pitch mode.
TEST_F(AutoflightTest, AnnunciationWorksWithoutTheSimulatorLink) {
    bus.linkPresent = false;
    Mcp().approach = 1;
    Mcp().altitudeHold = 1;
    const DataFma& f = Read();
    EXPECT_STREQ(f.pitchText, "ALT HOLD");
    EXPECT_STREQ(f.pitchArmedText, "G/S");
    EXPECT_STREQ(f.rollArmedText, "VOR/LOC");
}

}  // namespace TovaTest
