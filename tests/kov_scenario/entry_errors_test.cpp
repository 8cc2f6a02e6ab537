// Refused entries on the RTE and DEP/ARR pages: unknown identifiers give NOT IN DATA BASE,
// malformed ones INVALID ENTRY, keys past the first free route line are ignored; none of them
// changes the route or the page. Also the paging of the route entries and a new origin.
#include "tests/kov_scenario/scenario_fixture.h"

namespace scenario {
namespace {

/// What the route image of query 7 shows, as text that compares in one go.
std::string Describe(const RouteImage& route) {
    std::string text = route.departure.airport ? route.departure.airport->ident : "-";
    text += "/" + (route.departure.departureRunway ? route.departure.departureRunway->ident : "-");
    text += " " + (route.arrival.airport ? route.arrival.airport->ident : "-");
    text += " " + route.flightNumber + " " + route.companyRoute + " " + std::to_string(route.status) + ":";
    for (const RouteLeg& leg : route.legs) text += " " + (leg.fix ? leg.fix->ident : "null");
    return text;
}

struct RefusedEntry {
    const char* page;   ///< keys that open the page
    const char* entry;  ///< typed into the scratchpad
    const char* key;
    const char* shown;  ///< message, or the entry itself when the key is ignored
};

TEST_F(Scenario, RefusedEntriesLeaveRouteAndPageUnchanged) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L", "VRN101", "2R"});
    WaitForProcedures("KJFK");
    Keys({"DEP ARR", "1L", "2L", "6R", "NEXT PAGE", "CMK", "2R", "V483", "3L", "DPK", "3R"});
    ASSERT_EQ(ScreenText()[2], "SKORR6             SKORR");
    const std::string route = Describe(CopyRoutes().modified);
    ASSERT_EQ(route, "KJFK/31L KJFK VRN101  0: 31L SKORR CMK RYMES JOHNE DPK");

    const RefusedEntry cases[] = {
        {"RTE", "ZZZZ", "1L", "NOT IN DATA BASE"},          // unknown origin
        {"RTE", "ZZZZ", "1R", "NOT IN DATA BASE"},          // unknown destination
        {"RTE", "99X", "3L", "NOT IN DATA BASE"},           // runway not at the origin
        {"RTE", "ABC", "2L", "NOT IN DATA BASE"},           // no such company route
        {"RTE", ".", "2L", "NOT IN DATA BASE"},             // demonstration airports not in this data
        {"RTE", "VARNEL123", "2R", "INVALID ENTRY"},        // flight number of 9 characters
        {"RTE NEXT PAGE", "Q999", "4L", "INVALID ENTRY"},   // no such airway
        {"RTE NEXT PAGE", "Q999", "3L", "INVALID ENTRY"},   // ... nor on an existing line
        {"RTE NEXT PAGE", "JFK", "3R", "INVALID ENTRY"},    // JFK is not on V483
        {"RTE NEXT PAGE", "QQQQQ", "4R", "NOT IN DATA BASE"},  // unknown fix on the free line
        {"RTE NEXT PAGE", "SEY", "2R", "NOT IN DATA BASE"},    // a procedure point is no fix
        {"RTE NEXT PAGE", "V16", "1L", "INVALID ENTRY"},    // the SID line comes from DEP/ARR
        {"RTE NEXT PAGE", "CCC", "1R", "INVALID ENTRY"},    // ... and so does its end
        {"RTE NEXT PAGE", "DEL", "1R", "INVALID ENTRY"},    // ... which DELETE cannot remove
        {"RTE NEXT PAGE", "CCC", "5R", "CCC"},              // beyond the first free line
        {"RTE NEXT PAGE", "V16", "5L", "V16"},              // beyond the first free line
        {"DEP ARR", "KJF", "6L", "INVALID ENTRY"},          // airports have four letters
        {"DEP ARR", "ZZZZ", "6R", "NOT IN DATA BASE"},      // unknown airport
    };
    for (const RefusedEntry& refused : cases) {
        SCOPED_TRACE(std::string(refused.page) + " " + refused.entry + " " + refused.key);
        if (std::string(refused.page) == "RTE NEXT PAGE") {
            Keys({"RTE", "NEXT PAGE"});
        } else {
            Keys({refused.page});
        }
        Lines before = ScreenText();
        Keys({refused.entry, refused.key});
        Lines after = ScreenText();
        EXPECT_EQ(after.back(), refused.shown);
        before.pop_back();
        after.pop_back();
        EXPECT_EQ(after, before);
        EXPECT_EQ(Describe(CopyRoutes().modified), route);
        Keys({"CLR HELD", "CLR HELD"});
        EXPECT_EQ(Screen().scratchpad, "");
    }
}

TEST_F(Scenario, EntriesPageByFiveAndANewOriginStartsAgain) {
    Keys({"RTE", "KJFK", "1L", "NEXT PAGE"});
    EXPECT_EQ(Screen().pageCount, 2);
    Keys({"CMK", "1R", "V483", "2L", "DPK", "2R", "V16", "3L", "CCC", "3R", "JFK", "4R"});
    // Four entries: two pages, the free line is row 5 of page 2.
    DataPEX screen = Screen();
    EXPECT_EQ(screen.pageNumber, 2);
    EXPECT_EQ(screen.pageCount, 2);
    EXPECT_EQ(ScreenLines(screen)[6], "V16                  CCC");
    EXPECT_EQ(ScreenLines(screen)[8], "DIRECT               JFK");
    EXPECT_EQ(ScreenLines(screen)[10], "-----              -----");
    // An empty scratchpad takes a copy of the line's airway or fix.
    Keys({"2L"});
    EXPECT_EQ(Screen().scratchpad, "V483");
    Keys({"CLR HELD", "3R"});
    EXPECT_EQ(Screen().scratchpad, "CCC");
    Keys({"CLR HELD"});
    // Five: a third page whose first row is the free line.
    Keys({"CMK", "5R"});
    screen = Screen();
    EXPECT_EQ(screen.pageCount, 3);
    EXPECT_EQ(ScreenLines(screen)[10], "DIRECT               CMK");
    Keys({"NEXT PAGE"});
    screen = Screen();
    EXPECT_EQ(screen.pageNumber, 3);
    EXPECT_EQ(ScreenLines(screen)[2], "-----              -----");
    EXPECT_EQ(ScreenLines(screen)[4], "");
    EXPECT_EQ(Describe(CopyRoutes().modified),
              "KJFK/- -   0: KJFK CMK RYMES JOHNE DPK PAZTA CCC JFK CMK");

    // Nine: still three pages, the free line is the last row of the last one.
    Keys({"JFK", "1R", "CMK", "2R", "JFK", "3R", "CMK", "4R"});
    screen = Screen();
    EXPECT_EQ(screen.pageCount, 3);
    EXPECT_EQ(ScreenLines(screen)[8], "DIRECT               CMK");
    EXPECT_EQ(ScreenLines(screen)[10], "-----              -----");

    // A new origin discards the entries; the page shrinks back with them.
    Keys({"PREV PAGE", "PREV PAGE", "PREV PAGE", "1L"});
    EXPECT_EQ(Screen().scratchpad, "KJFK");
    Keys({"1L", "VRN7", "2R"});
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- - VRN7  0: KJFK");
    Keys({"NEXT PAGE", "NEXT PAGE"});
    screen = Screen();
    EXPECT_EQ(screen.pageNumber, 2);
    EXPECT_EQ(screen.pageCount, 2);
    EXPECT_EQ(ScreenLines(screen)[2], "-----              -----");
}

}  // namespace
}  // namespace scenario
