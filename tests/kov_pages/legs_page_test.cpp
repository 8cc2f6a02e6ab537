// RTE LEGS on a unit over the grid world of the route tests: the list starts at the active
// leg, found by its leg in the flattened legs; plan mode's STEP> and the <CTR> mark; breaks in
// the last row.
#include <cstdio>

#include "plugins/kov/route/route.h"
#include "tests/kov_pages/pex_fixture.h"
#include "tests/kov_route/route_fixture.h"

namespace pex_test {
namespace {

constexpr int32_t kMagenta = 2;
constexpr int32_t kPlanMode = 3;

class LegsPageTest : public PexUnitTest {
protected:
    RouteFixture::World world;
    Route modified;
    Route active;

    void SetUp() override {
        core.modifiedRoute = &modified;
        core.activeRoute = &active;
        core.databaseImpl = &world.db;
        // 04L DPK BRIGS SAX HFD MERIT - HFD MERIT 22L; the display legs leave out the break.
        world.Build(&modified, "KJFK 04L DCT BRIGS DCT SAX KEWR");
        modified.SetDepartureProcedures(world.db.FindRunway(world.AirportOf("KJFK"), "04L"), world.Sid("DPK1"),
                                        world.Sid("DPK1", "BRIGS"));
        modified.SetArrivalProcedures(world.db.FindRunway(world.AirportOf("KEWR"), "22L"), world.Star("MERIT2"),
                                      world.Star("MERIT2", "SAX"), world.Approach("I22L"),
                                      world.Approach("I22L", "HFD"));
        modified.Rebuild(&world.db);
        unit.Step();
    }
    std::vector<std::string> Legs(uint32_t activeLeg) {
        modified.activeLegIndex = activeLeg;
        Press(unit, {"LEGS"});
        unit.Step();
        return ScreenOf(unit);
    }
};

// Display leg 6 is the approach's HFD, which stands at index 7 of the flattened legs: the page
// starts there and shows it in magenta, not the break at index 6.
TEST_F(LegsPageTest, ActiveLegFoundByItsLeg) {
    const std::vector<std::string> expected = {
        "       RTE   LEGS",
        "   0\xB0" "HDG 30.0NM",
        "HFD            ---/ 4000",
        " 180\xB0" "    30.0NM",
        "MERIT          180/ 3000",
        "   0\xB0" "    60.7NM",
        "22L            ---/   50",
        "", "", "", "",
        " RNP/ACTUAL-------------",
        "",
        "",
    };
    EXPECT_EQ(Legs(6), expected);
    const DataPEX screen = Copy();
    EXPECT_EQ(screen.pageCount, 1) << "pages count from the active leg";
    EXPECT_EQ(screen.lines[0].textColour[0], kMagenta);
    EXPECT_EQ(screen.lines[1].textColour[0], 0);
    EXPECT_EQ(screen.titleLine.textColour[0], 4) << "cyan before ACTIVATE";
}

// In plan mode STEP> moves the <CTR> mark leg by leg from the active one, and wraps after the
// last display leg; the mark is found by its leg as well.
TEST_F(LegsPageTest, PlanModeStepsTheMapCentre) {
    core.panelMode = kPlanMode;
    std::vector<std::string> screen = Legs(6);
    EXPECT_EQ(screen[2], "HFD      <CTR> ---/ 4000");
    EXPECT_EQ(screen[11], " RNP/ACTUAL------MAP CTR");
    EXPECT_EQ(screen[12], "                   STEP>");
    const char* const marked[] = {"MERIT    <CTR> 180/ 3000", "22L      <CTR> ---/   50"};
    const int rows[] = {4, 6};
    for (int i = 0; i < 2; ++i) {
        Press(unit, {"6R"});
        screen = ScreenOf(unit);
        EXPECT_EQ(unit.mapCentreStep, i + 1);
        EXPECT_EQ(screen[rows[i]], marked[i]);
    }
    Press(unit, {"6R"});
    EXPECT_EQ(unit.mapCentreStep, 0) << "wrapped after 22L, the last display leg";
    EXPECT_EQ(ScreenOf(unit)[2], "HFD      <CTR> ---/ 4000");
    unit.Step();
    EXPECT_EQ(core.lastMapStep, 0) << "the unit centres the map on the same leg";
}

// A break in row 5 puts its line into row 6's label, which then keeps it whole.
TEST_F(LegsPageTest, BreakInTheLastRow) {
    core.panelMode = kPlanMode;
    const std::vector<std::string> expected = {
        "       RTE   LEGS",
        "  89\xB0" "HDG 45.7NM",
        "BRIGS    <CTR> 250/10000",
        " 304\xB0" "   108.7NM",
        "SAX            ---/-----",
        "  89\xB0" "    45.0NM",
        "HFD            ---/-----",
        " 180\xB0" "    30.0NM",
        "MERIT          ---/ 6000",
        "THEN",
        "@@@@@",
        "-- ROUTE DISCONTINUITY -",
        "                   STEP>",
        "",
    };
    EXPECT_EQ(Legs(2), expected);
    Press(unit, {"NEXT PAGE"});
    const std::vector<std::string> page2 = ScreenOf(unit);
    EXPECT_EQ(page2[1], "   0\xB0" "HDG 30.0NM") << "a break on the page before shows no line here";
    EXPECT_EQ(page2[2], "HFD            ---/ 4000");
    EXPECT_EQ(Copy().pageCount, 2);
}

TEST_F(LegsPageTest, EmptyRouteShowsTheTitleAndTheLastLabel) {
    Route empty;
    core.modifiedRoute = &empty;
    const std::vector<std::string> expected = {
        "       RTE   LEGS", "", "", "", "", "", "", "", "", "", "", " RNP/ACTUAL-------------", "", "",
    };
    EXPECT_EQ(Legs(0), expected);
    EXPECT_EQ(Copy().pageCount, 1);
    Press(unit, {"6R"});
    EXPECT_EQ(unit.mapCentreStep, 0);
}

}  // namespace
}  // namespace pex_test
