// How Mavrel reads the panel's unseparated messages off the line: split over reads and steps,
// several in one read, repeated presses, knob values followed by other messages, noise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/mavrel/message_reader.h"
#include "tests/mavrel/mavrel_fixture.h"
#include "varnel/mcp_command.h"

using SerialTest::BusWrite;
using SerialTest::McpWrite;
using SerialTest::PanelWrite;

namespace {

// A separate fixture name for the line tests; StartRunning, PanelSends, Frame and the panel, bus
// and device members used below all come from PanelFixture.
class McpPanelLine : public MavrelTest::PanelFixture {};

// The reader alone, fed piece by piece with the clock standing still.
std::vector<std::string> Messages(const std::vector<std::string>& pieces, double settleAfter = 1.0) {
    // A fresh reader per call, so bytes that one case leaves waiting never reach the next case.
    Mavrel::MessageReader reader;
    std::vector<std::string> got;
    Mavrel::PanelMessage message;
    // The clock stands at zero for every Feed and Next, so a short value still waiting for more
    // digits cannot settle while pieces arrive; only the final drain at t plus settleAfter lets it
    // out.
    double t = 0.0;
    for (const std::string& piece : pieces) {
        // Each piece is one read, and Next is drained at once, so the result shows what a piece
        // completes by itself: "K02" yields nothing, then "5X" yields "K025" and the X is dropped.
        reader.Feed(reinterpret_cast<const uint8_t*>(piece.data()), static_cast<int>(piece.size()), t);
        while (reader.Next(&message, t)) got.push_back(message.code + (message.knob ? "=" + message.value : ""));
    }
    while (reader.Next(&message, t + settleAfter)) got.push_back(message.code + (message.knob ? "=" + message.value : ""));
    // Each message appears as its code, with "=value" added only for knob messages, so a knob with
    // no digits shows as "V02=" and a non-knob code such as "V101010" shows bare.
    return got;
}

}  // namespace

// Every case goes through Messages with the default one-second settle, so values held at the end
// of the last piece still come out, while a lone "K" at the end never completes and is left out.
TEST(McpMessageReader, CutsTheStreamIntoMessages) {
    struct Case {
        const char* why;
        std::vector<std::string> pieces;
        std::vector<std::string> expected;
    } cases[] = {
        {"two messages in one read", {"K025V02250"}, {"K025", "V02=250"}},
        {"a heading followed by another message", {"V030270K025"}, {"V03=0270", "K025"}},
        {"a short value followed by another message", {"V02250K025"}, {"V02=250", "K025"}},
        {"a message split over reads", {"K02", "5X"}, {"K025"}},
        {"a knob value split over reads", {"V04", "12", "000"}, {"V04=12000"}},
        {"the same press three times", {"K025K025K025"}, {"K025", "K025", "K025"}},
        {"a display panel knob", {"V1010", "10B001"}, {"V101010", "B001"}},
        {"noise before and between", {"\r\n??K0K025xyzS004"}, {"K025", "S004"}},
        {"a lone letter at the end waits", {"K025K"}, {"K025"}},
        {"a signed vertical speed", {"V05-0500"}, {"V05=-0500"}},
        {"a knob without a number", {"V02K025"}, {"V02=", "K025"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Messages(c.pieces), c.expected) << c.why;
}

// "V0225" could still grow, so it is held both when it arrives and halfway through the settle
// time; the "0" fed at 10.015 makes it "250", and it is asked for once more one millisecond past
// that byte's time plus kValueSettleSeconds.
TEST(McpMessageReader, AShortValueAtTheEndWaitsBrieflyForTheRest) {
    Mavrel::MessageReader reader;
    Mavrel::PanelMessage message;
    reader.Feed(reinterpret_cast<const uint8_t*>("V0225"), 5, 10.0);
    EXPECT_FALSE(reader.Next(&message, 10.0));
    EXPECT_FALSE(reader.Next(&message, 10.0 + Mavrel::MessageReader::kValueSettleSeconds / 2));
    reader.Feed(reinterpret_cast<const uint8_t*>("0"), 1, 10.015);
    EXPECT_FALSE(reader.Next(&message, 10.02));
    ASSERT_TRUE(reader.Next(&message, 10.016 + Mavrel::MessageReader::kValueSettleSeconds));
    EXPECT_EQ(message.code, "V02");
    EXPECT_EQ(message.value, "250");
}

// A hundred thousand "K" bytes each look like the start of a message that never completes; after
// draining, Pending must stay within kLongestPending, so the held bytes are capped rather than
// growing with the input.
TEST(McpMessageReader, NoiseNeverGrowsTheBuffer) {
    Mavrel::MessageReader reader;
    Mavrel::PanelMessage message;
    std::string noise(100000, 'K');
    reader.Feed(reinterpret_cast<const uint8_t*>(noise.data()), static_cast<int>(noise.size()), 0.0);
    while (reader.Next(&message, 0.0)) {
    }
    EXPECT_LE(reader.Pending(), Mavrel::MessageReader::kLongestPending);
}

// Each case is sent as one read on a running device, and PanelSends waits for as many bus writes
// as the case lists, so three identical presses must give three writes, none merged.
TEST_F(McpPanelLine, ShortMessagesAndRepeatedPressesEachAct) {
    StartRunning();
    struct Case {
        const char* why;
        std::string sent;
        std::vector<BusWrite> expected;
    } cases[] = {
        {"one short message", "K025", {McpWrite(kMcpHeadingSelect)}},
        {"three presses in one read", "K026K026K026", {McpWrite(kMcpVnav), McpWrite(kMcpVnav), McpWrite(kMcpVnav)}},
        {"a switch and a knob", "K025V02250", {McpWrite(kMcpHeadingSelect), McpWrite(kMcpSpeedSet, 250)}},
        {"a heading then a switch", "V030270K025", {McpWrite(kMcpHeadingSet, 270), McpWrite(kMcpHeadingSelect)}},
        {"knob turns in a row", "V020251V020252V020253",
         {McpWrite(kMcpSpeedSet, 251), McpWrite(kMcpSpeedSet, 252), McpWrite(kMcpSpeedSet, 253)}},
        {"both display panels", "S004S014",
         {SerialTest::RangeWrite(kDataYADCommandCaptain, 80), SerialTest::RangeWrite(kDataYADCommandFirstOfficer, 80)}},
    };
    for (const Case& c : cases) EXPECT_EQ(PanelSends(c.sent, c.expected.size()), c.expected) << c.why;
}

TEST_F(McpPanelLine, AMessageSplitAcrossStepsIsWholeAgain) {
    StartRunning();
    panel.Send("K02");
    // Steps until the three bytes have been read off the line and wait for the rest.
    for (int i = 0; i < 3000 && device->PendingBytes() < 3; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(device->PendingBytes(), 3u);
    // Twenty more steps with the half message held: no bus write, and the bytes stay pending
    // rather than being thrown away at the end of a step.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(bus.TakeWrites().empty());
    EXPECT_EQ(device->PendingBytes(), 3u) << "kept across steps";
    // The single "5" completes "K025" from the bytes kept across steps.
    auto got = PanelSends("5", 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpHeadingSelect));
}

// "27.5" after V03 is no whole heading, so no heading write comes from it; the K025 that follows
// still acts as the one heading-select write.
TEST_F(McpPanelLine, AHeadingThatIsNoWholeNumberIsIgnored) {
    StartRunning();
    auto got = PanelSends("V0327.5K025", 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], McpWrite(kMcpHeadingSelect));
}
