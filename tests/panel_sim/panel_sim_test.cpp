// The panel simulator's two panels against the real plug-in cores over a pseudo-terminal: what
// the suite sends shows on the simulated panel, and the simulated keys reach the bus as the
// hardware's would.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "plugins/mavrel/mavrel_device.h"
#include "plugins/pex_hw/pex_device.h"
#include "plugins/pex_hw/sentence.h"
#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"
#include "tools/panel_sim/cdu_panel.h"
#include "tools/panel_sim/mcp_panel.h"
#include "varnel/mcp_command.h"
#include "varnel/pex_key.h"

using SerialTest::BusWrite;
using SerialTest::McpWrite;

// The device writes to the pseudo-terminal, the panel reads what arrives there, and each key the
// panel sends back must reach the fake bus as exactly one write.
TEST(PanelSimulator, ModeControlPanelShowsAndSends) {
    SerialTest::PtyPeer line;
    ASSERT_TRUE(line.Ok());
    SerialTest::FakeBus bus;
    // The device finds its serial line by this port text, so it opens the pseudo-terminal's path.
    bus.SetPortText("mcpComPort", line.Path());
    bus.mcp.speed = 250;
    bus.mcp.heading = 90;
    bus.mcp.lnav = 1;
    bus.mcp.autothrottleArm = 1;
    int64_t nowMs = 0;
    // The device's clock is nowMs in seconds, so the test moves time forward by hand instead of
    // waiting.
    Mavrel::MavrelDevice device(&bus, [&nowMs] { return nowMs / 1000.0; });
    PanelSim::McpPanel panel;
    // The panel is fed everything the device wrote up to the marker Q001, which is enough to show
    // it powered.
    panel.Feed(line.ReadUntil("Q001"));
    EXPECT_TRUE(panel.Powered());

    nowMs += 5000;
    device.Step();
    nowMs += 10;
    device.Step();
    panel.Feed(line.ReadUntil("K019"));
    // Windows and lamps are read only after Settle.
    panel.Settle();
    EXPECT_EQ(panel.Window("V02"), "250");
    EXPECT_EQ(panel.Window("V03"), "090");
    EXPECT_EQ(panel.Window("V04"), "1000");
    EXPECT_TRUE(panel.LampLit(127));
    EXPECT_FALSE(panel.LampLit(125));

    // Adjustment keys step the bus values by one unit: 'S' expects speed 251 from the 250 set
    // above, and 'h' expects heading 89 from 90.
    struct Case {
        char key;
        BusWrite expected;
    } cases[] = {
        {'6', McpWrite(kMcpHeadingSelect)}, {'S', McpWrite(kMcpSpeedSet, 251)}, {'h', McpWrite(kMcpHeadingSet, 89)},
        {'L', McpWrite(kMcpAltitudeSet, 10100)}, {'v', McpWrite(kMcpVerticalSpeedSet, -100)},
        {'t', McpWrite(kMcpAutothrottleArm)}, {'R', SerialTest::RangeWrite(kDataYADCommandCaptain, 40)},
    };
    for (const auto& c : cases) {
        line.Send(panel.Key(c.key));
        std::vector<BusWrite> got;
        // The pseudo-terminal delivers bytes on its own time, so each pass moves device time by 10
        // ms and sleeps 1 ms of real time, for at most 3000 passes, until a write appears.
        for (int i = 0; i < 3000 && got.empty(); ++i) {
            nowMs += 10;
            device.Step();
            got = bus.TakeWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Exactly one write per key, so a key that causes none or two fails here.
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_EQ(got[0], c.expected) << c.key;
    }
    // After Shutdown the device's last output, read up to K999, leaves the panel unpowered.
    device.Shutdown();
    panel.Feed(line.ReadUntil("K999"));
    EXPECT_FALSE(panel.Powered());
}

TEST(PanelSimulator, ControlDisplayUnitShowsAndSends) {
    SerialTest::PtyPeer line;
    ASSERT_TRUE(line.Ok());
    SerialTest::FakeBus bus;
    bus.SetPortText("pexComPort", line.Path());
    // The device built with index 0 shows this screen.
    DataPEX& screen = bus.screens[0];
    screen.titleLine.text = "RTE 1";
    screen.lines[0].label = "ORIGIN";
    screen.lines[0].text = "@@@@";
    screen.lines[6].text = "KEWR";
    screen.lines[13].text = "------------------------";
    screen.scratchpad = "NOT IN DATA BASE";
    PexHw::PEXDevice device(&bus, 0);
    device.Step();
    PanelSim::CduPanel unit;
    // Reading stops at the framed scratchpad sentence, after which every field checked below has
    // arrived.
    unit.Feed(line.ReadUntil(PexHw::FrameSentence("PPEXSPD,F2,S,,NOT IN DATA BASE")));
    EXPECT_TRUE(unit.Powered());
    EXPECT_EQ(unit.BadChecksums(), 0);
    EXPECT_EQ(unit.Title(), "RTE 1");
    EXPECT_EQ(unit.Field(1, 0, true), "ORIGIN");
    // The "@@@@" on the bus shows on the panel as four 0x7f characters.
    EXPECT_EQ(unit.Field(1, 0, false), "\x7f\x7f\x7f\x7f");
    EXPECT_EQ(unit.Field(1, 1, false), "KEWR");
    EXPECT_EQ(unit.Field(2, 2, true), std::string(24, '-')) << "the doubled dash rule fills the row";
    EXPECT_EQ(unit.Scratchpad(), "NOT IN DATA BASE");

    struct Case {
        std::string keys;
        int32_t code;
    } cases[] = {
        {"k", 'K'}, {"7", '7'}, {"[3", kPEXKeyLineSelectLeft1 + 2}, {"]6", kPEXKeyLineSelectRight1 + 5},
        {"\r", kPEXKeyExec}, {"\x7f", kPEXKeyClear}, {"\\l", kPEXKeyLegs}, {">", kPEXKeyNextPage}, {" ", kPEXKeySpace},
    };
    for (const auto& c : cases) {
        std::string sent;
        // Multi-key cases such as "[3" send the bytes of each press together; "[3" expects the
        // third left line select key, Left1 + 2.
        for (char key : c.keys) sent += unit.Key(key);
        line.Send(sent);
        std::vector<BusWrite> got;
        // This device takes no clock, so the loop only steps it and waits.
        for (int i = 0; i < 3000 && got.empty(); ++i) {
            device.Step();
            got = bus.TakeWrites();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(got.size(), 1u) << c.keys;
        EXPECT_EQ(got[0], SerialTest::KeyWrite(kDataPEXKeyCaptain, c.code)) << c.keys;
    }
    device.Shutdown();
    // Shutdown sends a framed power-off sentence, which leaves the unit unpowered.
    unit.Feed(line.ReadUntil(PexHw::FrameSentence("PPEXSID,POWER,0")));
    EXPECT_FALSE(unit.Powered());
}
