// Every code the mode control panel and the display control panels on its line send, sent over
// the line one at a time, and the write each one makes on the bus.
#include <gtest/gtest.h>

#include "tests/mavrel/mavrel_fixture.h"
#include "varnel/data_ids.h"
#include "varnel/mcp_command.h"

using SerialTest::BusWrite;
using SerialTest::McpWrite;
using SerialTest::PanelWrite;
using SerialTest::RangeWrite;

namespace {

// Each display-panel case names its side by one of these two ids, passed as the first argument of
// PanelWrite or RangeWrite.
constexpr int32_t kCaptain = kDataYADCommandCaptain;
constexpr int32_t kFirstOfficer = kDataYADCommandFirstOfficer;

// One table row: the text the panel sends, and the single bus write that text must cause.
struct CodeCase {
    const char* sent;
    BusWrite expected;
};

// The switches of the mode control panel.
const CodeCase kMcpSwitches[] = {
    {"K021", McpWrite(25)}, {"K022", McpWrite(27)}, {"K023", McpWrite(26)}, {"K024", McpWrite(30)},
    {"K025", McpWrite(33)}, {"K026", McpWrite(31)}, {"K027", McpWrite(32)}, {"K028", McpWrite(36)},
    {"K029", McpWrite(39)}, {"K030", McpWrite(42)}, {"K031", McpWrite(45)}, {"K032", McpWrite(46)},
    {"K033", McpWrite(49)}, {"K034", McpWrite(50)}, {"K035", McpWrite(51)}, {"K019", McpWrite(53)},
    {"K020", McpWrite(52)}, {"K037", McpWrite(56)}, {"K038", McpWrite(55)}, {"K017", McpWrite(58)},
    {"K018", McpWrite(57)}, {"K041", McpWrite(59)}, {"K040", McpWrite(60)},
};

// The knobs, with the value as the panel writes it.
const CodeCase kKnobs[] = {
    {"V010270", McpWrite(16, 270)},  {"V060045", McpWrite(19, 45)},    {"V020250", McpWrite(1, 250)},
    {"V030090", McpWrite(10, 90)},   {"V0412000", McpWrite(13, 12000)}, {"V05+1500", McpWrite(7, 1500)},
    {"V05-0800", McpWrite(7, -800)}, {"V0925", McpWrite(22, 25)},       {"V02340", McpWrite(1, 340)},
};

// Both display control panels: the captain's codes to 17, the first officer's to 18.
const CodeCase kDisplayPanels[] = {
    {"B001", PanelWrite(kCaptain, 23)}, {"B011", PanelWrite(kFirstOfficer, 23)},
    {"B002", PanelWrite(kCaptain, 24)}, {"B012", PanelWrite(kFirstOfficer, 24)},
    {"B003", PanelWrite(kCaptain, 25)}, {"B013", PanelWrite(kFirstOfficer, 25)},
    {"B004", PanelWrite(kCaptain, 26)}, {"B014", PanelWrite(kFirstOfficer, 26)},
    {"B005", PanelWrite(kCaptain, 27)}, {"B015", PanelWrite(kFirstOfficer, 27)},
    {"B006", PanelWrite(kCaptain, 28)}, {"B016", PanelWrite(kFirstOfficer, 28)},
    {"B007", PanelWrite(kCaptain, 30)}, {"B017", PanelWrite(kFirstOfficer, 30)},
    {"M001", PanelWrite(kCaptain, 15)}, {"M011", PanelWrite(kFirstOfficer, 15)},
    {"M002", PanelWrite(kCaptain, 16)}, {"M012", PanelWrite(kFirstOfficer, 16)},
    {"M003", PanelWrite(kCaptain, 17)}, {"M013", PanelWrite(kFirstOfficer, 17)},
    {"M004", PanelWrite(kCaptain, 18)}, {"M014", PanelWrite(kFirstOfficer, 18)},
    {"M005", PanelWrite(kCaptain, 22)}, {"M015", PanelWrite(kFirstOfficer, 22)},
    {"S000", RangeWrite(kCaptain, 5)}, {"S010", RangeWrite(kFirstOfficer, 5)},
    {"S001", RangeWrite(kCaptain, 10)}, {"S011", RangeWrite(kFirstOfficer, 10)},
    {"S002", RangeWrite(kCaptain, 20)}, {"S012", RangeWrite(kFirstOfficer, 20)},
    {"S003", RangeWrite(kCaptain, 40)}, {"S013", RangeWrite(kFirstOfficer, 40)},
    {"S004", RangeWrite(kCaptain, 80)}, {"S014", RangeWrite(kFirstOfficer, 80)},
    {"S005", RangeWrite(kCaptain, 160)}, {"S015", RangeWrite(kFirstOfficer, 160)},
    {"S006", RangeWrite(kCaptain, 320)}, {"S016", RangeWrite(kFirstOfficer, 320)},
    {"S007", RangeWrite(kCaptain, 640)}, {"S017", RangeWrite(kFirstOfficer, 640)},
    {"S008", PanelWrite(kCaptain, 29)}, {"S018", PanelWrite(kFirstOfficer, 29)},
    {"K072", PanelWrite(kCaptain, 32)}, {"K172", PanelWrite(kFirstOfficer, 32)},
    {"K070", PanelWrite(kCaptain, 33)}, {"K170", PanelWrite(kFirstOfficer, 33)},
    {"K071", PanelWrite(kCaptain, 34)}, {"K171", PanelWrite(kFirstOfficer, 34)},
    {"K075", PanelWrite(kCaptain, 35)}, {"K175", PanelWrite(kFirstOfficer, 35)},
    {"K073", PanelWrite(kCaptain, 36)}, {"K173", PanelWrite(kFirstOfficer, 36)},
    {"K074", PanelWrite(kCaptain, 37)}, {"K174", PanelWrite(kFirstOfficer, 37)},
    {"K044", PanelWrite(kCaptain, 6)}, {"K144", PanelWrite(kFirstOfficer, 6)},
    {"K045", PanelWrite(kCaptain, 31)}, {"K145", PanelWrite(kFirstOfficer, 31)},
    {"K048", PanelWrite(kCaptain, 5)}, {"K148", PanelWrite(kFirstOfficer, 5)},
    {"K049", PanelWrite(kCaptain, 12)}, {"K149", PanelWrite(kFirstOfficer, 12)},
    {"K064", PanelWrite(kCaptain, 1)}, {"K164", PanelWrite(kFirstOfficer, 1)},
    {"K065", PanelWrite(kCaptain, 2)}, {"K165", PanelWrite(kFirstOfficer, 2)},
    {"K062", PanelWrite(kCaptain, 8)}, {"K162", PanelWrite(kFirstOfficer, 8)},
    {"K063", PanelWrite(kCaptain, 9)}, {"K163", PanelWrite(kFirstOfficer, 9)},
    {"V101010", PanelWrite(kCaptain, 3)}, {"V121010", PanelWrite(kFirstOfficer, 3)},
    {"V100010", PanelWrite(kCaptain, 4)}, {"V120010", PanelWrite(kFirstOfficer, 4)},
    {"V111010", PanelWrite(kCaptain, 10)}, {"V131010", PanelWrite(kFirstOfficer, 10)},
    {"V110010", PanelWrite(kCaptain, 11)}, {"V130010", PanelWrite(kFirstOfficer, 11)},
};

// Every test here calls StartRunning first, so the start-up output is already read and the device
// is Running before any code is sent.
class McpPanelCodes : public MavrelTest::PanelFixture {
protected:
    // The cases run one after another on the same running device, so a case that left a stray
    // write would show up as a wrong count or value in a later case.
    void ExpectEach(const CodeCase* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            // PanelSends waits for one write and then runs five more frames, collecting anything
            // late. If no write comes, it gives up only after 3000 frames of at least 1 ms each,
            // so a code with no mapping costs a few seconds before it fails.
            auto got = PanelSends(cases[i].sent, 1);
            // Exactly one write is required, so a code that also wrote a second value fails. The
            // ASSERT returns from this helper at the first such case and skips the remaining rows.
            ASSERT_EQ(got.size(), 1u) << cases[i].sent;
            EXPECT_EQ(got[0], cases[i].expected) << cases[i].sent;
        }
    }
};

}  // namespace

TEST_F(McpPanelCodes, EveryMcpSwitchSendsItsCommand) {
    StartRunning();
    // std::size gives the row count of the table, 23 switches here.
    ExpectEach(kMcpSwitches, std::size(kMcpSwitches));
}

TEST_F(McpPanelCodes, EveryKnobSendsItsValue) {
    StartRunning();
    ExpectEach(kKnobs, std::size(kKnobs));
}

TEST_F(McpPanelCodes, EveryDisplayControlPanelCodeGoesToItsSide) {
    StartRunning();
    ExpectEach(kDisplayPanels, std::size(kDisplayPanels));
}

// A quiet code that did write would come first, making the count two or the first write wrong.
TEST_F(McpPanelCodes, CodesThatDoNothingAndUnknownCodesWriteNothing) {
    StartRunning();
    // Each is followed by a known code, so the step has surely read past it.
    for (const char* quiet : {"K121", "K010", "K012", "K999", "K500", "B099", "S020", "V07123", "V199999"}) {
        // The quiet code and K025 go out in one send. K025 is McpWrite(33) in the switch table,
        // and it marks that the step has read past the quiet code.
        auto got = PanelSends(std::string(quiet) + "K025", 1);
        ASSERT_EQ(got.size(), 1u) << quiet;
        // Exactly one write, and it is K025's, means the quiet code itself wrote nothing.
        EXPECT_EQ(got[0], McpWrite(kMcpHeadingSelect)) << quiet;
    }
}

// The knob table shows 340 accepted as sent. Here 350 goes on the bus as 340.
TEST_F(McpPanelCodes, SpeedAboveTheLimitIsClippedAndTheWindowCorrected) {
    StartRunning();
    auto got = PanelSends("V02350", 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpSpeedSet, 340));
    // The clipped value is also sent back over the line in the panel's own format, V02 and three
    // digits, so the panel's window reads 340 instead of the 350 that was dialled.
    EXPECT_NE(panel.ReadUntil("V02340").find("V02340"), std::string::npos);
}

// K031 is McpWrite(45) in the switch table. Besides that write, the window is reset.
TEST_F(McpPanelCodes, VerticalSpeedSwitchZeroesTheWindow) {
    StartRunning();
    auto got = PanelSends("K031", 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpVerticalSpeed));
    // The zero is sent in the signed four-digit form the knob table uses for this window: V05+1500
    // means 1500, so V05+0000 means 0.
    EXPECT_NE(panel.ReadUntil("V05+0000").find("V05+0000"), std::string::npos);
}
