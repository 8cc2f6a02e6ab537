// IDENT and INIT/REF INDEX: their screens and where their prompts lead, by key script.
#include "tests/kov_pages/pex_fixture.h"

namespace pex_test {
namespace {

using Lines = std::vector<std::string>;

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
    FakeDatabase database("", "");
    core.database = &database;
    unit.Step();
    const Lines screen = ScreenOf(unit);
    EXPECT_EQ(screen[4], "NONE               00/00");
}

TEST_F(PexUnitTest, InitRefOpensIndexAndPromptsLeadBack) {
    unit.Step();
    Press(unit, {"INIT REF"});
    unit.Step();
    EXPECT_EQ(ScreenOf(unit), kIndex);

    Press(unit, {"1L"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "IDENT");

    Press(unit, {"6L"});
    unit.Step();
    EXPECT_EQ(Copy().titleLine.text, "INIT/REF INDEX");
}

struct PromptCase {
    const char* key;
    const char* why;
};

TEST_F(PexUnitTest, PromptsToPagesNotBuiltShowInop) {
    const PromptCase indexPrompts[] = {
        {"6L", "OFFSET"}, {"1R", "NAV DATA"}, {"3R", "ALTN DEST"},
    };
    unit.Step();
    Press(unit, {"INIT REF"});
    unit.Step();
    for (const PromptCase& c : indexPrompts) {
        SCOPED_TRACE(c.why);
        Press(unit, {c.key});
        unit.Step();
        const DataPEX screen = Copy();
        EXPECT_EQ(screen.titleLine.text, "INIT/REF INDEX");
        EXPECT_EQ(screen.scratchpad, "KEY/FUNCTION INOP");
        Press(unit, {"CLR"});
    }
}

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
    };
    unit.Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        for (const char* key : c.keys) {
            if (!key) continue;
            Press(unit, {key});
            unit.Step();
        }
        const DataPEX screen = Copy();
        EXPECT_EQ(screen.titleLine.text, c.title);
        EXPECT_EQ(screen.messageLight, 0);
    }
}

TEST_F(PexUnitTest, SuppInScratchpadStillLeadsToNavDataPrompt) {
    unit.Step();
    Press(unit, {"INIT REF"});
    Press(unit, {"SUPP", "1R"});
    EXPECT_EQ(Scratchpad(), "KEY/FUNCTION INOP");
    Press(unit, {"CLR"});
    EXPECT_EQ(Scratchpad(), "SUPP");
}

TEST_F(PexUnitTest, IndexKeysWithoutPagesDoNothing) {
    unit.Step();
    Press(unit, {"INIT REF"});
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
