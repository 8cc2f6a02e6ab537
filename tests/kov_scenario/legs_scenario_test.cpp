// RTE LEGS and HOLD typed on the captain's unit one key per step against the real plug-in: a
// route of a SID, DIRECT, airway, STAR and approach with its breaks listed five legs a page,
// the active leg in magenta, a break closed from LEGS, the map-centre step wrapping, and a hold
// entered at a fix of the route.
#include <cstdio>

#include "tests/kov_scenario/scenario_fixture.h"
#include "varnel/data_ids.h"
#include "varnel/pex_unit.h"

namespace scenario {
namespace {

constexpr int32_t kWhite = 0;
constexpr int32_t kMagenta = 2;
constexpr int32_t kCyan = 4;

// Before ACTIVATE: the title in cyan, the SID's climb to 520 ft the active leg (the runway it
// starts from is the route's origin, not a leg of the list). "A": at or above.
const Lines kLegsPage1 = {
    "       RTE   LEGS",
    "   0\xB0" "HDG  0.0NM",
    "(00520)       ---/  520A",
    " 250\xB0" "     5.7NM",
    "SKORR         210/ 2500A",
    " 156\xB0" "     3.7NM",
    "CESID         250/ 2500A",
    " 174\xB0" "     3.4NM",
    "YNKEE          ---/-----",
    "  14\xB0" "    49.4NM",
    "CMK            ---/-----",
    " RNP/ACTUAL-------------",
    "",
    "",
};

// V483 to DPK, then the break in front of the STAR: SEY shows the break's line instead of its
// course.
const Lines kLegsPage2 = {
    "       RTE   LEGS",
    " 156\xB0" "HDG  5.8NM",
    "RYMES          ---/-----",
    " 156\xB0" "    14.9NM",
    "JOHNE          ---/-----",
    " 156\xB0" "    11.2NM",
    "DPK            ---/-----",
    "THEN",
    "@@@@@",
    "-- ROUTE DISCONTINUITY -",
    "SEY            ---/-----",
    " RNP/ACTUAL-------------",
    "",
    "",
};

const Lines kLegsPage3 = {
    "       RTE   LEGS",
    " 260\xB0" "HDG 25.0NM",
    "PARCH          ---/-----",
    " 251\xB0" "    32.4NM",
    "CCC            ---/-----",
    " 216\xB0" "    18.1NM",
    "ROBER          ---/-----",
    " 264\xB0" "    33.8NM",
    "JFK            ---/-----",
    "   0\xB0" "     0.0NM",
    "(VECTORS)      ---/-----",
    " RNP/ACTUAL-------------",
    "",
    "",
};

const Lines kLegsPage4 = {
    "       RTE   LEGS",
    "THEN",
    "@@@@@",
    "-- ROUTE DISCONTINUITY -",
    "CHANT         ---/ 2000A",
    "  35\xB0" "    15.8NM",
    "ZACHS          ---/ 2000",
    " 301\xB0" "     6.7NM",
    "MEALS          ---/ 1800",
    " 300\xB0" "     4.9NM",
    "31L            ---/   71",
    " RNP/ACTUAL-------------",
    "",
    "",
};

const Lines kLegsPage5 = {
    "       RTE   LEGS",
    "   0\xB0" "HDG  0.0NM",
    "(00500)       ---/  500A",
    " 177\xB0" "    18.7NM",
    "CHANT         ---/ 3000A",
    "", "", "", "", "", "",
    " RNP/ACTUAL-------------",
    "",
    "",
};

// DELETE on the box: a DIRECT to SEY joins the STAR, and the route waits for EXEC.
const Lines kLegsClosed = {
    "     MOD RTE   LEGS",
    " 156\xB0" "HDG  5.8NM",
    "RYMES          ---/-----",
    " 156\xB0" "    14.9NM",
    "JOHNE          ---/-----",
    " 156\xB0" "    11.2NM",
    "DPK            ---/-----",
    "  73\xB0" "    81.5NM",
    "SEY            ---/-----",
    " 260\xB0" "    25.0NM",
    "PARCH          ---/-----",
    " RNP/ACTUAL-------------",
    "",
    "",
};

// The DIRECT is the pilot's line on the free line's row, in front of the STAR.
const Lines kRouteClosed = {
    "        MOD RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "",
    "V483                 DPK",
    "",
    "DIRECT               SEY",
    "",
    "-----              -----",
    "------------------------",
    "<ERASE        PERF INIT>",
    "",
};

// The break after the STAR's vectors sits in row 5: its line takes row 6's label. No line the
// pilot could type goes between STAR and approach, so DELETE cannot close it.
const Lines kApproachBreakRefused = {
    "     ACT RTE   LEGS",
    " 251\xB0" "HDG 32.4NM",
    "CCC            ---/-----",
    " 216\xB0" "    18.1NM",
    "ROBER          ---/-----",
    " 264\xB0" "    33.8NM",
    "JFK            ---/-----",
    "   0\xB0" "     0.0NM",
    "(VECTORS)      ---/-----",
    "THEN",
    "@@@@@",
    "-- ROUTE DISCONTINUITY -",
    "",
    "INVALID ENTRY",
};

const Lines kHoldAt = {
    "          HOLD",
    "", "", "", "", "", "", "", "",
    " HOLD AT",
    "@@@@@",
    "------------------------",
    "",
    "",
};

// The hold at DPK takes the course flown into DPK (V483, 156.8 degrees) inbound, right turns.
const Lines kHoldModified = {
    "      MOD RTE HOLD",
    " FIX",
    "DPK",
    " QUAD/RADIAL",
    "--/---\xB0",
    " INBD CRS/DIR",
    "157\xB0" "/R TURN",
    " LEG TIME",
    "1.0 MIN",
    " LEG DIST",
    "--.-NM",
    "------------------------",
    "<ERASE",
    "",
};

class LegsScenario : public Scenario {
protected:
    /// KJFK 31L to KJFK: SID SKORR6.YNKEE, DIRECT CMK, V483 to DPK, STAR PARCH4.SEY and ILS 31L
    /// from CHANT, typed as a pilot does.
    void TypeRoute() {
        Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L"});
        WaitForProcedures("KJFK");
        Keys({"DEP ARR", "1L", "2L", "4R", "6R", "NEXT PAGE", "CMK", "2R", "V483", "3L", "DPK", "3R"});
        Keys({"DEP ARR", "2R", "2R", "2L", "4R", "5L", "5R"});
    }
    /// The unit as the navigation display reads it (block 8).
    PEXUnit* Unit() {
        void* block = nullptr;
        EXPECT_TRUE(system->GetData(kDataPEXUnitCaptain, &block));
        return static_cast<PEXUnit*>(block);
    }
    /// Checks the screen and prints it, so the run shows what the pilot sees.
    void ExpectScreen(const Lines& expected) {
        const Lines screen = ScreenText();
        EXPECT_EQ(screen, expected);
        for (const std::string& line : screen) std::printf("    |%s\n", line.c_str());
        std::printf("\n");
    }
};

/// Colour of the first character of a row's left text.
int32_t LeftColour(const DataPEX& screen, int row) { return screen.lines[row].textColour[0]; }

TEST_F(LegsScenario, RouteLegsPageByPage) {
    TypeRoute();
    Keys({"LEGS"});
    DataPEX screen = Screen();
    EXPECT_EQ(screen.pageNumber, 1);
    EXPECT_EQ(screen.pageCount, 5);
    EXPECT_EQ(screen.titleLine.textColour[0], kCyan);
    EXPECT_EQ(LeftColour(screen, 0), kMagenta) << "the active leg";
    for (int row = 1; row < 5; ++row) EXPECT_EQ(LeftColour(screen, row), kWhite) << row;
    for (const Lines* page : {&kLegsPage1, &kLegsPage2, &kLegsPage3, &kLegsPage4, &kLegsPage5}) {
        ExpectScreen(*page);
        Keys({"NEXT PAGE"});
    }
    EXPECT_EQ(Screen().pageNumber, 5) << "the last page stays";
    Keys({"PREV PAGE", "PREV PAGE", "PREV PAGE", "PREV PAGE"});
    EXPECT_EQ(ScreenText(), kLegsPage1);

    // Executed: white title, the same active leg.
    Keys({"RTE", "6R", "EXEC", "LEGS"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen)[0], "     ACT RTE   LEGS");
    EXPECT_EQ(screen.titleLine.textColour[0], kWhite);
    EXPECT_EQ(LeftColour(screen, 0), kMagenta);
    EXPECT_EQ(screen.execLight, 0);
}

TEST_F(LegsScenario, DeleteClosesTheBreakInFrontOfTheStar) {
    TypeRoute();
    Keys({"RTE", "6R", "EXEC", "LEGS", "NEXT PAGE", "DEL", "4L"});
    ExpectScreen(kLegsClosed);
    EXPECT_EQ(Screen().execLight, 1);
    Keys({"RTE", "NEXT PAGE"});
    ExpectScreen(kRouteClosed);
    Keys({"EXEC"});
    const Routes routes = CopyRoutes();
    ASSERT_GT(routes.active.legs.size(), 9u);
    EXPECT_EQ(routes.active.legs[7].fix->ident, "DPK");
    EXPECT_EQ(routes.active.legs[8].fix->ident, "SEY");

    // The break after the STAR's vectors stays.
    Keys({"LEGS", "NEXT PAGE", "NEXT PAGE", "DEL", "5L"});
    ExpectScreen(kApproachBreakRefused);
    // A fix typed into the break ahead of the STAR goes in front of it as well.
    Keys({"CLR HELD", "CLR HELD", "DEL", "DEL", "RTE", "NEXT PAGE", "4R"});
    EXPECT_EQ(ScreenText()[8], "-----              @@@@@") << "the DIRECT to SEY is gone again";
    Keys({"LEGS", "NEXT PAGE", "CRI", "4L"});
    Lines legs = ScreenText();
    EXPECT_EQ(legs[6], "DPK            ---/-----");
    EXPECT_EQ(legs[8], "CRI            ---/-----");
    EXPECT_EQ(legs[9], "THEN");
    EXPECT_EQ(legs[10], "@@@@@");
}

// In plan mode the navigation display centres on the leg STEP reaches; the step wraps after
// the last leg. This deck has no display control panel, so the page offers no STEP> prompt,
// and the key steps all the same.
TEST_F(LegsScenario, StepWrapsAfterTheLastLeg) {
    TypeRoute();
    Keys({"RTE", "6R", "EXEC", "LEGS"});
    const size_t legCount = CopyRoutes().active.legs.size();
    ASSERT_EQ(legCount, 18u);
    EXPECT_EQ(ScreenText()[12], "") << "no STEP> without plan mode";
    for (size_t step = 1; step < legCount; ++step) {
        Keys({"6R"});
        EXPECT_EQ(Unit()->mapCentreStep, static_cast<int32_t>(step));
    }
    Keys({"6R"});
    EXPECT_EQ(Unit()->mapCentreStep, 0);
}

TEST_F(LegsScenario, HoldEnteredAtAFix) {
    TypeRoute();
    Keys({"RTE", "6R", "EXEC", "HOLD"});
    ExpectScreen(kHoldAt);
    // Not on the route, and not a fix at all.
    Keys({"CRI", "5L"});
    EXPECT_EQ(Screen().scratchpad, "INVALID ENTRY");
    Keys({"CLR HELD", "CLR HELD", "XYZZY", "5L"});
    EXPECT_EQ(Screen().scratchpad, "NOT IN DATA BASE");
    Keys({"CLR HELD", "CLR HELD", "DPK", "5L"});
    ExpectScreen(kHoldModified);
    EXPECT_EQ(Screen().execLight, 1);
    Keys({"EXEC"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[0], "      ACT RTE HOLD");
    EXPECT_EQ(screen[12], "") << "nothing to erase";
    EXPECT_EQ(Screen().execLight, 0);
    // DELETE on the fix takes the hold away again, as a modification.
    Keys({"DEL", "1L"});
    Lines erasable = kHoldAt;
    erasable[12] = "<ERASE";
    ExpectScreen(erasable);
    EXPECT_EQ(Screen().execLight, 1);
}

// Procedures with altitude windows and a ceiling in the flight levels: CESID 2500 to 5000 ft
// and YNKEE at or below FL240 on the SID, MEALS 1800 to 3000 ft on the approach.
class WindowScenario : public LegsScenario {
protected:
    WindowScenario() {
        procedureEdits = {
            {"<Sid_Transition Name=\"YNKEE\">", "<AltitudeCons>0</AltitudeCons>\n\t\t\t\t\t<AltitudeRestriction>above",
             "<AltitudeCons>05000</AltitudeCons>\n\t\t\t\t\t<AltitudeRestriction>between"},
            {"<Sid_Transition Name=\"YNKEE\">", "<Altitude>0</Altitude>\n\t\t\t\t\t<AltitudeCons>0</AltitudeCons>\n\t\t\t\t\t<AltitudeRestriction>at",
             "<Altitude>24000</Altitude>\n\t\t\t\t\t<AltitudeCons>0</AltitudeCons>\n\t\t\t\t\t<AltitudeRestriction>below"},
            {"<Approach Name=\"ILS31L\">", "<AltitudeCons>01800</AltitudeCons>\n\t\t\t\t<AltitudeRestriction>between",
             "<AltitudeCons>03000</AltitudeCons>\n\t\t\t\t<AltitudeRestriction>between"},
        };
    }
};

TEST_F(WindowScenario, WindowsAndLevelsOnTheLegsPage) {
    TypeRoute();
    Keys({"LEGS"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[4], "SKORR         210/ 2500A");
    EXPECT_EQ(screen[6], "CESID    250/5000B 2500A");
    EXPECT_EQ(screen[8], "YNKEE         ---/FL240B");
    Keys({"NEXT PAGE", "NEXT PAGE", "NEXT PAGE"});
    screen = ScreenText();
    EXPECT_EQ(screen[6], "ZACHS          ---/ 2000");
    EXPECT_EQ(screen[8], "MEALS    ---/3000B 1800A");

    // The route other plug-ins copy carries the window and its kind.
    const Routes routes = CopyRoutes();
    const RouteLeg* meals = nullptr;
    for (const RouteLeg& leg : routes.modified.legs)
        if (leg.fix && leg.fix->ident == "MEALS") meals = &leg;
    ASSERT_NE(meals, nullptr);
    EXPECT_EQ(meals->altitudeRestriction, kRestrictionBetween);
    EXPECT_FLOAT_EQ(meals->altitudeLower, 1800.0f);
    EXPECT_FLOAT_EQ(meals->altitudeUpper, 3000.0f);
    EXPECT_FLOAT_EQ(meals->altitudeConstraint, 1800.0f);

    // Above a lower transition altitude the same limits read as flight levels.
    Keys({"INIT REF", "3L", "40", "4R", "LEGS"});
    screen = ScreenText();
    EXPECT_EQ(screen[4], "SKORR         210/ 2500A");
    EXPECT_EQ(screen[6], "CESID   250/FL050B 2500A");
    for (const std::string& line : screen) std::printf("    |%s\n", line.c_str());
}

}  // namespace
}  // namespace scenario
