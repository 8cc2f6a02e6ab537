// Scratchpad editing and its messages, driven through queued keys as the pilot types them.
#include "tests/kov_pages/pex_fixture.h"

#include "varnel/pex_key.h"

namespace pex_test {
namespace {

// Expected result of one key script: the scratchpad line and the message light, which is 1 while a
// message covers the text and 0 otherwise.
struct ScratchpadCase {
    const char* what;
    std::vector<std::string> script;  ///< run in one step after the first page is up
    std::string shown;                ///< scratchpad line as the screen shows it
    int messageLight;
};

// The table shows a 24-character limit: 25 letters leave 24, and +/- on a full line adds nothing.
// With 23 characters the first +/- appends '-', which then fills the line, and the second +/-
// toggles that last sign to '+'.
const ScratchpadCase kScratchpadCases[] = {
    {"letters, digits, blank, slash, dot", {"AB1", "SP", "/", "."}, "AB1 /.", 0},
    {"25 letters leave 24", {"ABCDEFGHIJKLMNOPQRSTUVWXY"}, "ABCDEFGHIJKLMNOPQRSTUVWX", 0},
    {"+/- on empty gives minus", {"+/-"}, "-", 0},
    {"+/- twice gives plus", {"+/-", "+/-"}, "+", 0},
    {"+/- three times gives minus again", {"+/-", "+/-", "+/-"}, "-", 0},
    {"+/- after a digit appends minus", {"12", "+/-"}, "12-", 0},
    {"+/- on a full scratchpad changes nothing", {"ABCDEFGHIJKLMNOPQRSTUVWX", "+/-"},
     "ABCDEFGHIJKLMNOPQRSTUVWX", 0},
    {"+/- toggles the last sign of a full scratchpad", {"ABCDEFGHIJKLMNOPQRSTUVW", "+/-", "+/-"},
     "ABCDEFGHIJKLMNOPQRSTUVW+", 0},
    {"CLR removes the last character", {"ABC", "CLR"}, "AB", 0},
    {"CLR on an empty scratchpad", {"CLR"}, "", 0},
    {"CLR held empties the scratchpad", {"ABC", "CLR HELD"}, "", 0},
    {"DEL shows DELETE", {"ABC", "DEL"}, "DELETE", 0},
    {"CLR edits DELETE like any text", {"DEL", "CLR"}, "DELET", 0},
    {"INOP key shows its message", {"AB", "INOP"}, "KEY/FUNCTION INOP", 1},
    {"CLR removes INOP and the text reappears", {"AB", "INOP", "CLR"}, "AB", 0},
    {"CLR held removes only the message", {"AB", "INOP", "CLR HELD"}, "AB", 0},
    {"typing does not remove INOP", {"AB", "INOP", "C"}, "KEY/FUNCTION INOP", 1},
    {"text typed under INOP appears after CLR", {"AB", "INOP", "C", "CLR"}, "ABC", 0},
    {"a page key keeps the scratchpad", {"AB", "VNAV"}, "AB", 0},
};

TEST_F(PexUnitTest, ScratchpadTable) {
    for (const ScratchpadCase& c : kScratchpadCases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own core and unit, so no text or message from an earlier case
        // carries over. A failed ASSERT leaves the loop, and the later cases then do not run.
        FakeCore caseCore;
        PEXUnit caseUnit(0, &caseCore);
        caseUnit.Step();
        Press(caseUnit, c.script);
        DataPEX screen;
        ASSERT_TRUE(caseUnit.CopyScreen(&screen));
        EXPECT_EQ(screen.scratchpad, c.shown);
        EXPECT_EQ(screen.messageLight, c.messageLight);
    }
}

// Entry errors come from pages; drive them through the unit as a page would.
class PexEntryErrorTest : public PexUnitTest {
protected:
    // Every test in this fixture starts with the entry AB hidden under a message. Each one then
    // checks what a single key does to both the message and the hidden text.
    void SetUp() override {
        unit.Step();
        Press(unit, {"AB"});
        unit.ValidateEntry(1);  // two letters are no airport: INVALID ENTRY
    }
};

TEST_F(PexEntryErrorTest, MessageHidesScratchpad) {
    const DataPEX screen = Copy();
    EXPECT_EQ(screen.scratchpad, "INVALID ENTRY");
    EXPECT_EQ(screen.messageLight, 1);
}

TEST_F(PexEntryErrorTest, TypingClearsMessageAndEntry) {
    // Typing drops the hidden AB along with the message: the result is A, not ABA.
    Press(unit, {"A"});
    EXPECT_EQ(Scratchpad(), "A");
    EXPECT_EQ(Copy().messageLight, 0);
}

TEST_F(PexEntryErrorTest, ClrBringsBackTheEntry) {
    Press(unit, {"CLR"});
    EXPECT_EQ(Scratchpad(), "AB");
}

TEST_F(PexEntryErrorTest, PlusMinusStartsAFreshEntry) {
    // Like a letter, +/- discards the hidden entry and gives "-" instead of "AB-".
    Press(unit, {"+/-"});
    EXPECT_EQ(Scratchpad(), "-");
}

TEST_F(PexEntryErrorTest, DelReplacesMessageWithDelete) {
    Press(unit, {"DEL"});
    EXPECT_EQ(Scratchpad(), "DELETE");
    EXPECT_EQ(Copy().messageLight, 0);
}

TEST_F(PexEntryErrorTest, NewerMessageReplacesOlder) {
    // Code 2 replaces INVALID ENTRY, but AB is still kept underneath, so CLR brings it back.
    unit.ShowMessage(2);
    EXPECT_EQ(Scratchpad(), "NOT IN DATA BASE");
    Press(unit, {"CLR"});
    EXPECT_EQ(Scratchpad(), "AB");
}

TEST_F(PexUnitTest, UnknownMessageCodeIsLoggedAndShowsNothing) {
    unit.Step();
    Press(unit, {"AB"});
    TestSupport::LogCapture log;
    // Code 9 is not a known message: it is only logged, and the scratchpad and light stay as they
    // were.
    unit.ShowMessage(9);
    EXPECT_TRUE(HasLog(log, "error: Unknown PEX error message"));
    EXPECT_EQ(Scratchpad(), "AB");
    EXPECT_EQ(Copy().messageLight, 0);
}

TEST_F(PexUnitTest, ValidateEntryLeavesTheScratchpadAlone) {
    unit.Step();
    Press(unit, {"KJFK"});
    // A passing validation leaves the text in place; removing it is left to the page, through
    // ClearScratchpad.
    EXPECT_TRUE(unit.ValidateEntry(1));
    EXPECT_EQ(Scratchpad(), "KJFK");
    unit.ClearScratchpad();
    EXPECT_EQ(Scratchpad(), "");
}

}  // namespace
}  // namespace pex_test
