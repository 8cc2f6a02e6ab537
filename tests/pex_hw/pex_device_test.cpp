// A hardware control display unit on a pseudo-terminal, stepped as the host steps PEX_HW: the
// screen sent line by line and then only its changes, key sentences from the unit whatever the
// reads' boundaries, power-off before the close, and a unit that stops reading or goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plugins/pex_hw/pex_device.h"
#include "plugins/pex_hw/sentence.h"
#include "tests/serial/fake_bus.h"
#include "tests/serial/pty_peer.h"
#include "varnel/pex_key.h"

using PexHw::FrameSentence;
using SerialTest::BusWrite;
using SerialTest::KeyWrite;

namespace {

// Screen lines as KOV lays them out.
void SetLine(DataPEX& screen, int record, const std::string& label, const std::string& text) {
    // Records index the screen's lines. As the expected sentences below show, records 0 to 5 come
    // out as left rows L1 to L6, 6 to 11 as right rows R1 to R6, and 13 to 15 as centre rows 2 to
    // 4 sent through PPEXPUTS.
    screen.lines[record].label = label;
    screen.lines[record].text = text;
}

// Concatenates each payload's framed sentence, so a whole expected burst can be compared as one
// byte string in the order the device writes it.
std::string Framed(const std::vector<std::string>& payloads) {
    std::string all;
    for (const auto& p : payloads) all += FrameSentence(p);
    return all;
}

// Each test runs the device against a pseudo-terminal peer standing in for the unit and a fake bus
// holding both sides' screens. SetUp points the port setting at the peer's path and fills the
// captain's screen that PageSentences describes.
class PexUnit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(unit.Ok());
        bus.SetPortText("pexComPort", unit.Path());
        DataPEX& screen = bus.screens[0];
        screen.titleLine.text = "RTE 1";
        screen.pageNumber = 1;
        screen.pageCount = 2;
        // The four @ form a box prompt and reach the unit as 0x7F bytes, as the first test checks.
        SetLine(screen, 0, "ORIGIN", "@@@@");
        SetLine(screen, 6, "DEST", "KEWR");
        // Record 13 is a centre line, so it goes out as a PPEXPUTS sentence rather than as a left
        // or right field.
        SetLine(screen, 13, "", "------------------------");
        SetLine(screen, 5, "", "<INDEX");
    }
    void TearDown() override {
        // Shutdown runs while the peer still exists, so the power-off sentence goes out before the
        // line closes.
        if (device) device->Shutdown();
    }
    // Makes the captain's device and requires power-on and clear as its very first output, so
    // later reads start exactly at the page.
    void Create() {
        device = std::make_unique<PexHw::PEXDevice>(&bus, 0);
        ASSERT_TRUE(device->Connected());
        ASSERT_EQ(unit.ReadUntil(Framed({"PPEXSID,POWER,1", "PPEXCLS"})), Framed({"PPEXSID,POWER,1", "PPEXCLS"}));
    }
    /// Steps (with a short real pause, for bytes to cross) until the bus saw count keys.
    std::vector<BusWrite> StepsUntilKeys(size_t count, int steps = 3000) {
        // Collects bus writes across steps. The sleep happens only while keys are still missing,
        // so a test that already has enough keys returns without waiting. Past the step limit it
        // returns whatever arrived, and the caller's comparison reports the shortfall.
        std::vector<BusWrite> got;
        for (int i = 0; i < steps && got.size() < count; ++i) {
            device->Step();
            auto more = bus.TakeWrites();
            got.insert(got.end(), more.begin(), more.end());
            if (got.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return got;
    }
    // The full page for the screen filled in SetUp: the title, the page as 1/2 from pageNumber 1
    // and pageCount 2, the filled fields and the centre line.
    std::string PageSentences() {
        return Framed({
            "PPEXTIT,F3,B,0,RTE 1",
            "PPEXPGE,F1,S,0,1/2",
            "PPEXL1S,F2,S,,ORIGIN",
            "PPEXL1T,F3,S,,@@@@",
            "PPEXR1S,F2,S,,DEST",
            "PPEXR1T,F3,S,,KEWR",
            "PPEXL6T,F3,S,,<INDEX",
            "PPEXPUTS,3,L2S,F2,S,,------------------------------------------------",
        });
    }

    SerialTest::PtyPeer unit;
    SerialTest::FakeBus bus;
    std::unique_ptr<PexHw::PEXDevice> device;
};

}  // namespace

TEST_F(PexUnit, FirstStepSendsThePageThenOnlyChanges) {
    Create();
    std::string page = PageSentences();
    // The first step after creation sends every filled field of the page.
    device->Step();
    std::string got = unit.ReadUntil(page);
    EXPECT_EQ(got, page);
    EXPECT_NE(got.find("\x7f\x7f\x7f\x7f"), std::string::npos) << "the box prompt as the device's box characters";

    device->Step();
    // ReadQuiet returns whatever arrived during its wait, so an empty result means the second step
    // wrote nothing at all.
    EXPECT_EQ(unit.ReadQuiet(), "") << "an unchanged screen sends nothing, the title included";

    DataPEX& screen = bus.screens[0];
    // Record 7 is the right column's second row, so it comes out as R2T.
    SetLine(screen, 7, "", "KJFK");  // 2R data
    screen.scratchpad = "INVALID ENTRY";
    screen.messageLight = 1;
    screen.execLight = 1;
    screen.pageNumber = 2;
    device->Step();
    // Only the changed parts are sent, in this order: page number, field, scratchpad, then the
    // message lamp and the exec lamp.
    std::string changes = Framed({
        "PPEXPGE,F1,S,0,2/2",
        "PPEXR2T,F3,S,,KJFK",
        "PPEXSPD,F2,S,,INVALID ENTRY",
        "PPEXSID,MSG,1",
        "PPEXSID,EXEC,1",
    });
    EXPECT_EQ(unit.ReadUntil(changes), changes);

    // Emptied fields: one blank; an emptied centre line: a row of blanks; lamps out.
    screen.scratchpad.clear();
    screen.messageLight = 0;
    screen.execLight = 0;
    SetLine(screen, 0, "ORIGIN", "");
    SetLine(screen, 13, "", "");
    device->Step();
    // A field that became empty is sent as one blank, and the emptied centre line as a run of
    // blanks, so the unit overwrites what it was showing.
    std::string cleared = Framed({
        "PPEXL1T,F3,S,, ",
        "PPEXPUTS,3,L2S,F2,S,," + std::string(53, ' '),
        "PPEXSPD,F2,S,, ",
        "PPEXSID,MSG,0",
        "PPEXSID,EXEC,0",
    });
    EXPECT_EQ(unit.ReadUntil(cleared), cleared);
}

TEST_F(PexUnit, CentreLinesGiveWayToTheLeftColumn) {
    Create();
    device->Step();
    unit.ReadUntil(PageSentences());
    DataPEX& screen = bus.screens[0];
    // As the expected sentences show, on row 3 the left label displaces the centre label, and the
    // centre text goes into the L3S slot. On row 4 the left text displaces the centre text, and
    // the centre label is sent at L4S.
    SetLine(screen, 2, "THEN", "");             // row 3: the left label hides the centre label
    SetLine(screen, 14, "ROUTE DISCONTINUITY", "- - - - - -");
    SetLine(screen, 3, "", "EXTRA");            // row 4: the left text hides the centre text
    SetLine(screen, 15, "CENTRE LABEL", "HIDDEN");
    device->Step();
    std::string expected = Framed({
        "PPEXL3S,F2,S,,THEN",
        "PPEXL4T,F3,S,,EXTRA",
        "PPEXPUTS,3,L3S,F2,S,,- - - - - -",
        "PPEXPUTS,3,L4S,F2,S,,CENTRE LABEL",
    });
    EXPECT_EQ(unit.ReadUntil(expected), expected);
}

TEST_F(PexUnit, NothingIsSentWhileThereIsNoPage) {
    // With screenReady false the bus offers no page, so steps send nothing. Once it turns true,
    // the next step sends the whole page.
    bus.screenReady[0] = false;
    Create();
    for (int i = 0; i < 5; ++i) device->Step();
    EXPECT_EQ(unit.ReadQuiet(), "");
    EXPECT_GT(bus.screenQueries[0], 0) << "the screen is still asked for every step";
    bus.screenReady[0] = true;
    device->Step();
    EXPECT_EQ(unit.ReadUntil(PageSentences()), PageSentences());
}

TEST_F(PexUnit, KeySentencesWhateverTheReadsBoundaries) {
    Create();
    // The cases run one after another on the same device. A wrong checksum is not rejected, and
    // COMM13, the heartbeat and other sentences produce no bus write.
    struct Case {
        const char* why;
        std::vector<std::string> pieces;
        std::vector<BusWrite> expected;
    } cases[] = {
        {"one key", {"$PPEXKEY,A*0F\r\n"}, {KeyWrite(12, 'A')}},
        {"several in one read", {"$PPEXKEY,LS1*00\r\n$PPEXKEY,COMM26*00\r\n$PPEXKEY,9*00\r\n"},
         {KeyWrite(12, 22), KeyWrite(12, kPEXKeyExec), KeyWrite(12, '9')}},
        {"split across steps", {"$PPEXKEY,C", "LR*00\r", "\n"}, {KeyWrite(12, kPEXKeyClear)}},
        {"a wrong checksum still counts", {"$PPEXKEY,RS3*FF\r\n"}, {KeyWrite(12, 30)}},
        {"keys without a page, the unit's heartbeat, other sentences",
         {"$PPEXKEY,COMM13*00\r\n$PPEXALIVE*00\r\n$PPEXSID,POWER,1*2D\r\n$PPEXKEY,B*00\r\n"}, {KeyWrite(12, 'B')}},
    };
    for (const auto& c : cases) {
        for (const std::string& piece : c.pieces) {
            unit.Send(piece);
            // Let this piece reach the line and be read on its own.
            for (int i = 0; i < 20; ++i) {
                device->Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // StepsUntilKeys stops at the expected count, and the five further steps then catch any
        // surplus write the case must not produce.
        std::vector<BusWrite> got = StepsUntilKeys(c.expected.size());
        for (int i = 0; i < 5; ++i) device->Step();
        auto more = bus.TakeWrites();
        got.insert(got.end(), more.begin(), more.end());
        EXPECT_EQ(got, c.expected) << c.why;
    }
}

TEST_F(PexUnit, AKeySentenceStraddlingReadsIsKept) {
    Create();
    // The piece sizes 10, 6 and 1 give running totals of 10, 16 and 17. The loop breaks after the
    // last piece, at 17 bytes. Before that, each partial total must sit in the device's pending
    // bytes with no key written yet.
    const std::string pieces[] = {"$PPEXKEY,C", "LR*00\r", "\n"};
    size_t sent = 0;
    for (const std::string& piece : pieces) {
        unit.Send(piece);
        sent += piece.size();
        if (sent == 16 + 1) break;
        // Steps until the piece has been read off the line and waits for its line end.
        for (int i = 0; i < 3000 && device->PendingBytes() < sent; ++i) {
            device->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Pending bytes equal to everything sent so far shows that nothing was dropped or parsed
        // early.
        ASSERT_EQ(device->PendingBytes(), sent);
        EXPECT_TRUE(bus.TakeWrites().empty());
    }
    std::vector<BusWrite> got = StepsUntilKeys(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], KeyWrite(12, kPEXKeyClear));
    // Once the line end arrives, the key is written and the pending buffer is emptied.
    EXPECT_EQ(device->PendingBytes(), 0u);
}

TEST_F(PexUnit, PowerOffLeavesBeforeTheLineCloses) {
    Create();
    device->Step();
    unit.ReadUntil(PageSentences());
    // After the page, the power-off sentence is the only thing written, and WaitForClose confirms
    // that the line closed after it.
    device->Shutdown();
    EXPECT_TRUE(unit.WaitForClose());
    EXPECT_EQ(unit.Take(), FrameSentence("PPEXSID,POWER,0"));
    device.reset();
}

TEST_F(PexUnit, AUnitThatStopsReadingCannotFillMemory) {
    Create();
    DataPEX& screen = bus.screens[0];
    // The peer reads nothing here, so each step's changed scratchpad and row 3 keep adding to the
    // write queue. The queue must stay within the limit plus 64 bytes, with whole messages dropped
    // instead.
    for (int i = 0; i < 3000; ++i) {
        screen.scratchpad = "ENTRY " + std::to_string(i);
        SetLine(screen, 2, "", std::to_string(i));
        device->Step();
        ASSERT_LE(device->Port().QueuedBytes(), Serial::kWriteQueueBytes + 64) << i;
    }
    EXPECT_TRUE(device->Connected());
    EXPECT_GT(device->Port().DroppedMessages(), 0u);
    // The unit reads again and still answers keys.
    unit.ReadQuiet(20);
    unit.Send("$PPEXKEY,A*0F\r\n");
    std::vector<BusWrite> got;
    for (int i = 0; i < 3000 && got.empty(); ++i) {
        device->Step();
        // Keeps draining the unit's side, so the device's writes do not fill the line again while
        // the test waits for the key.
        unit.Take();
        got = bus.TakeWrites();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], KeyWrite(12, 'A'));
}

TEST_F(PexUnit, AUnitThatGoesAwayEndsTheLink) {
    Create();
    // Closing the peer makes the next step find the line gone.
    unit.Close();
    device->Step();
    EXPECT_FALSE(device->Connected());
    bus.screens[0].scratchpad = "STILL COPIED";
    // Even without a link, the device still queries its side's screen on each step.
    int before = bus.screenQueries[0];
    device->Step();
    EXPECT_GT(bus.screenQueries[0], before) << "the screen is still copied";
    device->Shutdown();
}

TEST(PexUnitSetting, WithoutAPortTheUnitIsSilentButCopiesTheScreen) {
    // Neither a missing port setting nor port number 0 opens a line. The device made for side 1
    // still queries only side 1's screen, once per step.
    struct Case {
        const char* why;
        bool setKey;
        double number;
    } cases[] = {{"no key", false, 0}, {"port 0", true, 0}};
    for (const auto& c : cases) {
        SerialTest::FakeBus bus;
        if (c.setKey) bus.SetPortNumber("pexComPort", c.number);
        PexHw::PEXDevice device(&bus, 1);
        EXPECT_FALSE(device.Connected()) << c.why;
        device.Step();
        EXPECT_EQ(bus.screenQueries[1], 1) << c.why << ": query 11 for the first officer";
        EXPECT_EQ(bus.screenQueries[0], 0) << c.why;
        device.Shutdown();
    }
}
