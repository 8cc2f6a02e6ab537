// IDENT and INIT/REF INDEX: their screens and where their prompts lead, by key script.
#include "tests/kov_pages/pex_fixture.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

// IDENT as rendered when the core gives no database. Model VR-2 and rating 27K come from
// FakeCore's PerformanceModel and PerformanceEngineRating, with 27 drawn as 27K. NAV DATA reads
// NONE and both date lines show 00/00.
const Lines kIdentWithoutDatabase = {
    "         IDENT",
    " MODEL        ENG RATING",
    "VR-2                 27K",
    " NAV DATA         ACTIVE",
    "NONE               00/00",
    "",
    "                   00/00",
    " OP PROGRAM",
    "000000-000 (U00.0)",
    "",
    "",
    "------------------------",
    "<INDEX         POS INIT>",
    "",
};

// Prompts are drawn even on rows whose keys open nothing, such as MSG RECALL at 2R and MAINT at
// 6R; IndexKeysWithoutPagesDoNothing checks that those keys leave this page up.
const Lines kIndex = {
    "     INIT/REF INDEX",
    "",
    "<IDENT         NAV DATA>",
    "",
    "<POS         MSG RECALL>",
    "",
    "<PERF         ALTN DEST>",
    "",
    "<TAKEOFF",
    "",
    "<APPROACH",
    "",
    "<OFFSET           MAINT>",
    "",
};

TEST_F(PexUnitTest, FirstStepShowsIdentWithoutDatabase) {
    // The first Step renders IDENT before any key is pressed. Both lights stay off because
    // FakeCore's awaitsExec starts false.
    unit.Step();
    EXPECT_EQ(ScreenOf(unit), kIdentWithoutDatabase);
    const DataPEX screen = Copy();
    EXPECT_EQ(screen.pageNumber, 1);
    EXPECT_EQ(screen.pageCount, 1);
    EXPECT_EQ(screen.execLight, 0);
    EXPECT_EQ(screen.messageLight, 0);
}

TEST_F(PexUnitTest, IdentShowsDatabaseAndSupplementalDates) {
    FakeDatabase database("AIRAC 1611", "OCT13NOV09/16");
    core.database = &database;
    core.suppDate = "OCT 21/16";
    unit.Step();
    const Lines screen = ScreenOf(unit);
    EXPECT_EQ(screen[3], " NAV DATA         ACTIVE");
    EXPECT_EQ(screen[4], "AIRAC 1611 OCT13NOV09/16");
    EXPECT_EQ(screen[6], "           OCT13NOV09/16");
    EXPECT_EQ(screen[9], "               SUPP DATA");
    EXPECT_EQ(screen[10], "               OCT 21/16");
}

TEST_F(PexUnitTest, IdentTreatsAnUnreadHeaderAsNoDatabase) {
    // A header with an empty id and empty dates renders exactly like having no database at all.
    FakeDatabase database("", "");
    core.database = &database;
    unit.Step();
    const Lines screen = ScreenOf(unit);
    EXPECT_EQ(screen[4], "NONE               00/00");
}

TEST_F(PexUnitTest, InitRefOpensIndexAndPromptsLeadBack) {
    unit.Step();
    Press(unit, {"INIT REF"});
    // Press has already stepped once per key; this extra Step lets the page the key selected
    // render before the screen is read.
    unit.Step();
    EXPECT_EQ(ScreenOf(unit), kIndex);

    Press(unit, {"1L"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "IDENT");

    Press(unit, {"6L"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "INIT/REF INDEX");
}

// The cases run in order on one unit, so each starts from the page the previous case left. The
// bare 6R reaches POS INIT only because the case before it left IDENT up.
TEST_F(PexUnitTest, PromptsAndKeysOpenThePerformanceAndPositionPages) {
    const struct {
        const char* keys[2];
        const char* title;
    } cases[] = {
        {{"INIT REF", "3L"}, "    PERF INIT"},
        {{"INIT REF", "4L"}, "TAKEOFF REF"},
        {{"INIT REF", "5L"}, "APPROACH REF"},
        {{"N1 LIMIT", nullptr}, "N1 LIMIT"},
        {{"INIT REF", "2L"}, "POS INIT"},
        {{"INIT REF", "1L"}, "IDENT"},
        {{"6R", nullptr}, "POS INIT"},
        {{"MENU", nullptr}, "MENU"},
        {{"INIT REF", "6L"}, "LATERAL OFFSET"},
        {{"INIT REF", "1R"}, "REF NAV DATA"},
        {{"INIT REF", "3R"}, "ALTERNATE DESTS"},
        {{"VNAV", nullptr}, "ECON CLB"},
        {{"PROG", nullptr}, " PROGRESS"},
        {{"FIX", nullptr}, "FIX INFO"},
        {{"KOV COMM", nullptr}, "KOV COMM"},
    };
    unit.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Single-key cases fill the fixed two-key array with nullptr, which is skipped here.
        for (const char* key : c.keys) {
            if (!key) continue;
            Press(unit, {key});
            unit.Step();
        }
        const DataPEX screen = Copy();
        // Titles are compared as record text, so leading blanks such as those of PERF INIT and
        // PROGRESS are part of what the page writes.
        EXPECT_EQ(screen.titleLine.text, c.title);
        EXPECT_EQ(screen.messageLight, 0);
    }
}

// "SUPP" is the entry that asks for the supplemental database: it is taken, not left behind in
// front of the identifier typed next.
TEST_F(PexUnitTest, SuppInScratchpadOpensSupplementalNavData) {
    unit.Step();
    Press(unit, {"INIT REF"});
    // SUPP is typed into the scratchpad character by character; 1R on the index then takes it and
    // opens the supplemental page with an empty scratchpad.
    Press(unit, {"SUPP", "1R"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "SUPP NAV DATA");
    EXPECT_EQ(Scratchpad(), "");
    // SUP is not the keyword, so 1R opens the ordinary page and the text stays in the scratchpad.
    Press(unit, {"INIT REF", "SUP", "1R"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "REF NAV DATA") << "only SUPP itself asks for it";
    EXPECT_EQ(Scratchpad(), "SUP");
}

TEST_F(PexUnitTest, IndexKeysWithoutPagesDoNothing) {
    unit.Step();
    Press(unit, {"INIT REF"});
    // Press steps after every key, so each key is handled on the index before the next arrives.
    Press(unit, {"2R", "4R", "5R", "6R"});
    const DataPEX screen = Copy();
    EXPECT_EQ(screen.titleLine.text, "INIT/REF INDEX");
    EXPECT_EQ(screen.messageLight, 0);
}

TEST_F(PexUnitTest, IdentPosInitPromptOpensPosInit) {
    unit.Step();
    Press(unit, {"6R"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "POS INIT");
    EXPECT_EQ(Copy().messageLight, 0);
}

TEST_F(PexUnitTest, IdentLinesKeepTheirSmallAndLargeAttributes) {
    unit.Step();
    const DataPEX screen = Copy();
    const DataPEXLine& model = screen.lines[0];
    ASSERT_EQ(model.text, "VR-2");
    for (size_t i = 0; i < model.text.size(); ++i) {
        EXPECT_EQ(model.smallFont[i], 0);
        EXPECT_EQ(model.textColour[i], 0);
        EXPECT_EQ(model.backColour[i], 1);
    }
}

}  // namespace
}  // namespace pex_test
