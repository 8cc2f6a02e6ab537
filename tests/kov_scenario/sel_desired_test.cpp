// SEL DESIRED on the real plug-in with the sample region, where NEL names both the Lakehurst
// TACAN (loaded as a DME) and, a mile north-east of it, the Lakehurst NDB: the candidate the pilot
// picks, not the first one listed, enters the route on the line that asked.
#include <cstdio>
#include <string>

#include "tests/kov_scenario/scenario_fixture.h"
#include "varnel/nav_object.h"

namespace scenario {
namespace {

/// Prints a screen the way the pilot sees it, framed to 24 columns.
void Show(const char* what, const Lines& screen) {
    std::printf("%s\n+------------------------+\n", what);
    for (const std::string& row : screen) std::printf("|%-24s|\n", row.c_str());
    std::printf("+------------------------+\n");
}

std::string LastLeg(const RouteImage& route) {
    if (route.legs.empty() || !route.legs.back().fix) return "none";
    const NavObject* fix = route.legs.back().fix;
    return fix->ident + " " + NavObjectTypeName(fix->type);
}

// Entered after DIRECT JFK, the candidates are listed from JFK: the NDB north-east of the TACAN
// first. The degree sign is byte 0xB0 of the screen font.
const Lines kNelFromJfk = {
    "    SEL DESIRED NEL",
    " NDB    LAKEHURST",
    "396   N40\xB0" "02.7 W074\xB0" "20.1",
    " DME    LAKEHURST",
    "111.8 N40\xB0" "02.2 W074\xB0" "21.2",
    "", "", "", "", "", "", "", "",
    "",
};

const Lines kRouteWithTheTacan = {
    "          RTE",
    " VIA",
    "DIRECT               JFK",
    "",
    "DIRECT               NEL",
    "",
    "-----              -----",
    "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

TEST_F(Scenario, SelDesiredHandsThePilotsChoiceToTheRoute) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "NEXT PAGE", "JFK", "1R", "NEL", "2R"});
    Show("NEL typed after JFK", ScreenText());
    EXPECT_EQ(ScreenText(), kNelFromJfk);
    EXPECT_EQ(LastLeg(CopyRoutes().modified), "JFK VORDME") << "nothing enters before the choice";

    // The second candidate, the TACAN. The choice goes back through the key queue and the route
    // is rebuilt at the start of a step: one step more than a key typed on the asking page.
    Keys({"2L"});
    Keys({});
    Show("after 2L", ScreenText());
    EXPECT_EQ(ScreenText(), kRouteWithTheTacan);
    EXPECT_EQ(LastLeg(CopyRoutes().modified), "NEL DME");

    // Chosen again on the same line, from the right-hand key: now the NDB replaces it.
    Keys({"NEL", "2R", "1R"});
    Keys({});
    EXPECT_EQ(ScreenText(), kRouteWithTheTacan);
    EXPECT_EQ(LastLeg(CopyRoutes().modified), "NEL NDB");
}

TEST_F(Scenario, SelDesiredLeftForAnotherPageAnswersNothing) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "NEXT PAGE", "NEL", "1R"});
    const Lines asked = ScreenText();
    Show("NEL as the first entry: database order", asked);
    EXPECT_EQ(asked[0], "    SEL DESIRED NEL");
    EXPECT_EQ(asked[1], " DME    LAKEHURST") << "no reference: listed as stored";
    EXPECT_EQ(asked.back(), "") << "the entry left the scratchpad";

    // RTE instead of a choice: the route stays as it was, and the free line's key later finds
    // no answer waiting for it.
    Keys({"RTE", "NEXT PAGE", "1R"});
    EXPECT_EQ(LastLeg(CopyRoutes().modified), "KJFK APT");
    const Lines route = ScreenText();
    EXPECT_EQ(route[2], "-----              -----");
    EXPECT_EQ(route.back(), "");
    Keys({"NEL", "1R", "3L"});  // a row without a candidate does nothing
    EXPECT_EQ(ScreenText()[0], "    SEL DESIRED NEL");
    Keys({"1L"});
    Keys({});
    EXPECT_EQ(LastLeg(CopyRoutes().modified), "NEL DME");
}

}  // namespace
}  // namespace scenario
