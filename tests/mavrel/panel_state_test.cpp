// What the panel is told: its start-up, lamps and windows for known states of the autoflight
// record, the speed-limit and altitude lamps, the last word at unload, and a line that stops
// reading or goes away.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "plugins/mavrel/panel_value.h"
#include "tests/mavrel/mavrel_fixture.h"
#include "varnel/mcp_command.h"

using Mavrel::MavrelDevice;
using SerialTest::McpWrite;

namespace {

// Own fixture name for the state tests; bus, panel, device, Create, StartRunning and Frame come
// from PanelFixture.
class McpPanelState : public MavrelTest::PanelFixture {};

}  // namespace

// The cases show the rules: zeros pad to the width, width 5 adds a sign (0 gives "+0000", -500
// gives "-0500"), a fraction is kept ("250.5"), and a number wider than the width is not cut
// (12345 in width 4).
TEST(McpPanelValue, PadsAndSignsAsTheWindowsWant) {
    struct Case {
        float value;
        int width;
        const char* text;
    } cases[] = {
        {250, 3, "250"},   {5, 3, "005"},     {0, 3, "000"},     {1200, 4, "1200"}, {50, 4, "0050"},
        {0, 5, "+0000"},   {1500, 5, "+1500"}, {-500, 5, "-0500"}, {250.5f, 3, "250.5"}, {12345, 4, "12345"},
    };
    for (const Case& c : cases) EXPECT_EQ(Mavrel::FormatPanelValue(c.value, c.width), c.text) << c.value << " w" << c.width;
}

TEST_F(McpPanelState, StartUpRunsOnTheStepClockNotOnASleep) {
    // The record is filled before Create, so the first windows show these values rather than the
    // fake's start values.
    bus.mcp.speed = 250;
    bus.mcp.heading = 90;
    bus.mcp.altitude = 12000;
    bus.mcp.course1 = 45;
    bus.mcp.course2 = 270;
    Create();
    EXPECT_EQ(device->GetState(), MavrelDevice::State::Starting);
    // Q001 is the first thing the panel hears, while the device is still Starting.
    EXPECT_EQ(panel.ReadUntil("Q001"), "Q001");

    // The panel tests its lamps for five seconds; keys meanwhile wait on the line.
    panel.Send("K025");
    // Going by the 4.99 s note, each Frame moves the step clock 10 ms, so 499 frames stay just
    // short of the five-second start-up; nothing goes to the panel or the bus, and the K025 waits
    // unread.
    for (int i = 0; i < 499; ++i) Frame();  // 4.99 s
    EXPECT_EQ(device->GetState(), MavrelDevice::State::Starting);
    EXPECT_EQ(panel.ReadQuiet(), "");
    EXPECT_TRUE(bus.TakeWrites().empty());

    // The 500th frame reaches five seconds: the device is Running and sends its opening burst,
    // lamps first and then the windows in the order speed, heading, altitude, course 1, course 2,
    // with 12000 ft shown as 1200.
    Frame();
    EXPECT_EQ(device->GetState(), MavrelDevice::State::Running);
    EXPECT_EQ(panel.ReadUntil("V06270"), "QL0198L0097V02250V03090V041200V01045V06270");
    auto got = FramesUntilWrites(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpHeadingSelect)) << "the key pressed during the lamp test";
    // Values sent in the burst are remembered, so the next steps send nothing for them.
    EXPECT_EQ(panel.ReadQuiet(), "") << "windows already showing their values are not sent again";
}

// With no record offered no window is sent; the first step that has one sends all five windows at
// once with the fake's start values.
TEST_F(McpPanelState, WindowsWaitForTheAutoflightRecord) {
    bus.offerMcp = false;
    StartRunning();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(panel.ReadQuiet(), "");
    bus.offerMcp = true;
    Frame();
    EXPECT_EQ(panel.ReadUntil("V06000"), "V02200V03000V041000V01000V06000");
}

// bus.mcpBlock points the device at a record in a new place; the step must read there, so only
// LNAV from the moved record appears and the VNAV set at the old place never does.
TEST_F(McpPanelState, TheRecordIsFetchedAfreshEveryStep) {
    StartRunning();
    DataMcp moved = SerialTest::FakeBus::StartMcp();
    moved.lnav = 1;
    bus.mcpBlock = &moved;
    bus.mcp.vnav = 1;  // the old place changes too, and must not be read
    Frame();
    EXPECT_EQ(panel.ReadUntil("L0127"), "L0127");
    EXPECT_EQ(panel.ReadQuiet(50), "") << "the record's old place is not read";
}

// Each case changes the base record and expects exactly the given text from one step; the last
// case shows that the step's own order decides what comes first (lamps, then windows, then the
// autothrottle message), whatever order the change was made in.
TEST_F(McpPanelState, LampsAndWindowsFollowTheRecord) {
    struct Case {
        const char* why;
        std::function<void(DataMcp&)> change;
        const char* sent;
    } cases[] = {
        {"N1", [](DataMcp& m) { m.n1Mode = 1; }, "L0121"},
        {"SPEED", [](DataMcp& m) { m.speedMode = 1; }, "L0122"},
        {"LVL CHG", [](DataMcp& m) { m.levelChange = 1; }, "L0124"},
        {"HDG SEL", [](DataMcp& m) { m.headingSelect = 1; }, "L0125"},
        {"VOR LOC", [](DataMcp& m) { m.vorLoc = 1; }, "L0128"},
        {"APP with VOR LOC", [](DataMcp& m) { m.vorLoc = 1; m.approach = 1; }, "L1128L0129"},
        {"CMD A", [](DataMcp& m) { m.commandA = 1; }, "L0132"},
        {"CMD B", [](DataMcp& m) { m.commandB = 1; }, "L0133"},
        {"VNAV", [](DataMcp& m) { m.vnav = 1; }, "L0126"},
        {"LNAV", [](DataMcp& m) { m.lnav = 1; }, "L0127"},
        {"CWS A", [](DataMcp& m) { m.cwsA = 1; }, "L0134"},
        {"CWS B", [](DataMcp& m) { m.cwsB = 1; }, "L0135"},
        {"lamp 137 out", [](DataMcp& m) { m.spare2 = 0; }, "L1137"},
        {"lamp 117", [](DataMcp& m) { m.spare3 = 1; }, "L0117"},
        {"V/S window opens", [](DataMcp& m) { m.verticalSpeedMode = 1; }, "X1105"},
        {"lamp 155 out", [](DataMcp& m) { m.spare1 = 1; }, "L1155"},
        {"course 1", [](DataMcp& m) { m.course1 = 90; }, "V01090"},
        {"course 2", [](DataMcp& m) { m.course2 = 5; }, "V06005"},
        {"speed", [](DataMcp& m) { m.speed = 250; }, "V02250"},
        {"heading", [](DataMcp& m) { m.heading = 270; }, "V03270"},
        {"altitude", [](DataMcp& m) { m.altitude = 12000; }, "V041200"},
        {"altitude below 10000 ft", [](DataMcp& m) { m.altitude = 5000; }, "V040500"},
        {"autothrottle armed", [](DataMcp& m) { m.autothrottleArm = 1; }, "K019"},
        {"in the step's order", [](DataMcp& m) { m.autothrottleArm = 1; m.heading = 10; m.cwsB = 1; m.n1Mode = 1; },
         "L0121L0135V03010K019"},
    };
    StartRunning();
    // Between cases the record goes back to base; a new altitude each time (the last window
    // sent in a step) marks the end of what that reset sent.
    DataMcp base = SerialTest::FakeBus::StartMcp();
    // Each reset gives the base a new altitude: the first is 2001 times 10, 20010 ft, whose window
    // reads "V042001", so reading up to that text takes in everything the reset sent.
    int marker = 2000;
    for (const auto& c : cases) {
        bus.mcp = base;
        c.change(bus.mcp);
        Frame();
        EXPECT_EQ(panel.ReadUntil(c.sent, 3000), c.sent) << c.why;
        // A second step with the record unchanged must send nothing, because each change goes out
        // only once.
        Frame();
        EXPECT_EQ(panel.ReadQuiet(30), "") << c.why << ": sent once";
        // Read before the reset, which clears it; if the autothrottle was armed, the reset also
        // sends L0097, and that comes after the altitude window.
        const bool autothrottleWasArmed = bus.mcp.autothrottleArm != 0;
        base.altitude = static_cast<float>(++marker * 10);
        bus.mcp = base;
        Frame();
        // Only the autothrottle lamp comes after the windows.
        const std::string end = "V04" + std::to_string(marker) + (autothrottleWasArmed ? "L0097" : "");
        panel.ReadUntil(end, 3000);
    }
    // And back: the lamps go out, the V/S window closes, the autothrottle lamp goes dark.
    bus.mcp = base;
    bus.mcp.autothrottleArm = 1;
    bus.mcp.verticalSpeedMode = 1;
    bus.mcp.lnav = 1;
    Frame();
    EXPECT_EQ(panel.ReadUntil("K019"), "L0127X1105K019");
    bus.mcp = base;
    Frame();
    EXPECT_EQ(panel.ReadUntil("L0097"), "L1127X1005L0097");
}

// Lamps 130 and 131 are sent every step, not only on change, so three steps give the lamp text
// three times; the V/S window, sent only when the mode changes, sits after the first step's lamps.
// Holding 50 ft off gives L1130 but 90 ft gives L0130; V/S 199 ft off gives L1131 but 250 ft gives
// L0131.
TEST_F(McpPanelState, AltitudeLampsAreToldEveryStep) {
    struct Case {
        const char* why;
        uint8_t altitudeHold;
        uint8_t verticalSpeedMode;
        float offsetFt;
        const char* sent;
    } cases[] = {
        {"holding 50 ft off", 1, 0, 50, "L1130L1131"},
        {"holding 90 ft off", 1, 0, -90, "L0130L1131"},
        {"V/S 199 ft off", 0, 1, 199, "L1130L1131"},
        {"V/S 250 ft off", 0, 1, -250, "L1130L0131"},
        {"both, far off", 1, 1, 1000, "L0130L0131"},
        {"neither", 0, 0, 1000, "L1130L1131"},
    };
    StartRunning();
    bus.offerAltitude = true;
    bus.altitude.valid = 1;
    // The V/S mode of the previous case, starting at 0 as in the base record, so the test knows
    // whether this case's first step also sends the window.
    uint8_t verticalSpeedBefore = 0;
    for (const auto& c : cases) {
        bus.mcp.altitudeHold = c.altitudeHold;
        bus.mcp.verticalSpeedMode = c.verticalSpeedMode;
        // The offset is measured from the selected altitude, for example selected plus 50 ft or
        // minus 90 ft.
        bus.altitude.indicatedAltitude = bus.mcp.altitude + c.offsetFt;
        std::string window;
        if (c.verticalSpeedMode != verticalSpeedBefore) window = c.verticalSpeedMode ? "X1105" : "X1005";
        verticalSpeedBefore = c.verticalSpeedMode;
        for (int i = 0; i < 3; ++i) Frame();
        std::string expected = std::string(c.sent) + window + c.sent + c.sent;
        EXPECT_EQ(panel.ReadUntil(expected, 3000), expected) << c.why;
    }
}

// With limits of 160 and 340 kt, lamp 196 is sent ahead of the speed window only when the speed
// changes against the limits: 100 after 90 and 360 after 350 send only the window, and the first
// 200 matches the speed already shown, so nothing is sent.
TEST_F(McpPanelState, SpeedLimitLampsOncePerCrossing) {
    bus.offerAirspeed = true;
    bus.airspeed.valid = 1;
    bus.airspeed.minimumSpeed = 160;
    bus.airspeed.maximumSpeed = 340;
    struct Step {
        float selectedKt;
        const char* sent;
    } steps[] = {
        {200, ""},       {90, "L2196V02090"}, {100, "V02100"}, {160, "L3196V02160"}, {350, "L0196V02350"},
        {360, "V02360"}, {340, "L1196V02340"}, {200, "V02200"},
    };
    StartRunning();
    for (const Step& s : steps) {
        bus.mcp.speed = s.selectedKt;
        Frame();
        Frame();
        if (*s.sent) {
            EXPECT_EQ(panel.ReadUntil(s.sent, 3000), s.sent) << s.selectedKt;
        } else {
            EXPECT_EQ(panel.ReadQuiet(30), "") << s.selectedKt;
        }
    }
}

// For a device still starting and for one already running, Shutdown sends K999 and then closes the
// line.
TEST_F(McpPanelState, UnloadTellsThePanelBeforeTheLineCloses) {
    for (bool running : {false, true}) {
        SerialTest::PtyPeer line;
        SerialTest::FakeBus otherBus;
        otherBus.SetPortText("mcpComPort", line.Path());
        double t = 0.0;
        // The clock lambda reads t by reference, so moving t moves the device's time.
        MavrelDevice panelDevice(&otherBus, [&t] { return t; });
        if (running) {
            // Advancing t by kStartUpSeconds before one Step takes the device out of start-up.
            t += MavrelDevice::kStartUpSeconds;
            panelDevice.Step();
        }
        // Takes the opening text, so what follows is only what Shutdown sends: "V06" ends the
        // running burst, and "Q001" is all a starting device has said.
        line.ReadUntil(running ? "V06" : "Q001");
        panelDevice.Shutdown();
        EXPECT_TRUE(line.WaitForClose()) << running;
        EXPECT_EQ(line.Take(), "K999") << running;
    }
}

// Four ways of giving no usable port; each leaves the device in NoPort, and stepping and shutting
// it down then write nothing to the bus.
TEST_F(McpPanelState, WithoutAPortThePanelStaysInert) {
    struct Case {
        const char* why;
        std::function<void(SerialTest::FakeBus&)> configure;
    } cases[] = {
        {"no key", [](SerialTest::FakeBus&) {}},
        {"port 0", [](SerialTest::FakeBus& b) { b.SetPortNumber("mcpComPort", 0); }},
        {"empty text", [](SerialTest::FakeBus& b) { b.SetPortText("mcpComPort", ""); }},
        {"no such device", [](SerialTest::FakeBus& b) { b.SetPortText("mcpComPort", "/dev/ttyVarnelNone"); }},
    };
    for (const auto& c : cases) {
        SerialTest::FakeBus quiet;
        c.configure(quiet);
        MavrelDevice inert(&quiet, [] { return 100.0; });
        EXPECT_EQ(inert.GetState(), MavrelDevice::State::NoPort) << c.why;
        inert.Step();
        inert.Shutdown();
        EXPECT_TRUE(quiet.TakeWrites().empty()) << c.why;
    }
}

// Nothing reads the panel's side, so output would pile up each step; 5000 steps with a new heading
// each time check that the queue never passes kWriteQueueBytes plus 16, that messages are dropped
// instead, and that the device stays Running.
TEST_F(McpPanelState, APanelThatStopsReadingCannotFillMemory) {
    bus.offerAltitude = true;  // ten bytes a step for the altitude lamps
    bus.altitude.valid = 1;
    StartRunning();
    for (int i = 0; i < 5000; ++i) {
        bus.mcp.heading = static_cast<float>(i % 360);
        Frame();
        ASSERT_LE(device->Port().QueuedBytes(), Serial::kWriteQueueBytes + 16) << i;
    }
    EXPECT_GT(device->Port().DroppedMessages(), 0u);
    EXPECT_EQ(device->GetState(), MavrelDevice::State::Running);
    // It reads again: keys still work.
    panel.ReadQuiet(20);
    panel.Send("K025");
    std::vector<SerialTest::BusWrite> got;
    for (int i = 0; i < 3000 && got.empty(); ++i) {
        Frame();
        panel.Take();
        got = bus.TakeWrites();
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpHeadingSelect));
}

// A closed line puts the device in Lost after one step; later record changes are not acted on, the
// port is closed and no bus write happens.
TEST_F(McpPanelState, APanelThatGoesAwayEndsTheLink) {
    StartRunning();
    panel.Close();
    Frame();
    EXPECT_EQ(device->GetState(), MavrelDevice::State::Lost);
    bus.mcp.heading = 123;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(device->Port().IsOpen());
    EXPECT_TRUE(bus.TakeWrites().empty());
}
