// A whole flight plan typed on the captain's unit: origin, destination, runway and flight number
// on RTE, SID and transition on DEPARTURES, DIRECT and airway entries, STAR, approach and their
// transitions on ARRIVALS, a discontinuity closed by a DIRECT entry, ACTIVATE and EXEC, then a
// modification erased again. Screens are checked after each step and the executed route of
// query 7 leg by leg.
#include "tests/kov_scenario/scenario_fixture.h"
#include "varnel/airport.h"

namespace scenario {
namespace {

const Lines kRouteEmpty = {
    "          RTE",
    " ORIGIN             DEST",
    "-----              @@@@@",
    " CO ROUTE        FLT NO.",
    "-----           --------",
    "                FLT PLAN",
    "                REQUEST>",
    "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kRoutePlan = {
    "          RTE",
    " ORIGIN             DEST",
    "KJFK                KJFK",
    " CO ROUTE        FLT NO.",
    "-----             VRN101",
    " RUNWAY         FLT PLAN",
    "31L             REQUEST>",
    "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kIndex = {
    "     DEP/ARR INDEX",
    "",
    "<DEP      KJFK      ARR>",
    "",
    "          KJFK      ARR>",
    "", "", "", "", "", "",
    " DEP     OTHER      ARR",
    "<----              ---->",
    "",
};

// Runway 31L came from the RTE page, so only the SIDs flown from it are offered.
const Lines kDeparturesForRunway = {
    "    KJFK DEPARTURES",
    "SIDS             RUNWAYS",
    "DEEZZ6               13R",
    "",
    "SKORR6         <SEL> 31L",
    "",
    "                     04L",
    "",
    "                     22R",
    "",
    "                     13L",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

// The chosen SID narrows the runways to its own and offers its transitions.
const Lines kDeparturesChosen = {
    "    KJFK DEPARTURES",
    "SIDS             RUNWAYS",
    "DEEZZ6         <SEL> 31L",
    "",
    "SKORR6 <SEL>         31R",
    "                   TRANS",
    "                   RNGRR",
    "",
    "             <SEL> YNKEE",
    "", "",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

const Lines kEntriesAfterSid = {
    "          RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "-----              -----",
    "", "", "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

// An airway waiting for its exit fix: its own box shows the break, on the line it was typed on.
const Lines kAirwayWithoutExit = {
    "          RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "-- ROUTE DISCONTINUITY -",
    "V483               @@@@@",
    "THEN",
    "-----              -----",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kEnRoute = {
    "          RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "",
    "V483                 DPK",
    "",
    "-----              -----",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kArrivalsForRunway = {
    "     KJFK ARRIVALS",
    "STARS            RUNWAYS",
    "CAMRN5               13R",
    "",
    "PARCH4         <SEL> 31L",
    "",
    "PAWLN1               04L",
    "",
    "PUCKY1               22R",
    "APPROACHES",
    "ILS 31L              13L",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

// STAR PARCH4 with transition SEY and approach ILS 31L: the approach replaces the runway list
// with its transitions.
const Lines kArrivalsStarAndApproach = {
    "     KJFK ARRIVALS",
    "STARS              TRANS",
    "CAMRN5               ENE",
    "",
    "PARCH4 <SEL>       PLYMM",
    "",
    "PAWLN1               PVD",
    "",
    "PUCKY1         <SEL> SEY",
    "APPROACHES         TRANS",
    "ILS 31L <SEL>      CHANT",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

const Lines kArrivalsPage2 = {
    "     KJFK ARRIVALS",
    "",
    "VDM 31L              DPK",
    "                 RWY EXT",
    "RNV 31L           --.-NM",
    "                     FPA",
    "                    -.--",
    "", "", "", "",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

// The free line stands in front of the STAR and holds the one box for the fix that joins it.
const Lines kEntriesPage2 = {
    "          RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "",
    "V483                 DPK",
    "-- ROUTE DISCONTINUITY -",
    "-----              @@@@@",
    "THEN",
    "PARCH4.SEY     (VECTORS)",
    "------------------------",
    "               ACTIVATE>",
    "",
};

// After the STAR's vectors the approach starts anew: the break shows above its own line.
const Lines kEntriesPage3 = {
    "          RTE",
    "-- ROUTE DISCONTINUITY -",
    "ILS 31L.CHANT      CHANT",
    "", "", "", "", "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kActivated = {
    "          RTE",
    " ORIGIN             DEST",
    "KJFK                KJFK",
    " CO ROUTE        FLT NO.",
    "-----             VRN101",
    " RUNWAY         FLT PLAN",
    "31L             REQUEST>",
    "", "", "", "",
    "------------------------",
    "              PERF INIT>",
    "",
};

const Lines kModified = {
    "        MOD RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "-- ROUTE DISCONTINUITY -",
    "-----              @@@@@",
    "THEN",
    "PARCH4.SEY     (VECTORS)",
    "-- ROUTE DISCONTINUITY -",
    "ILS 31L.CHANT      CHANT",
    "------------------------",
    "<ERASE        PERF INIT>",
    "",
};

const Lines kErased = {
    "        ACT RTE",
    " VIA",
    "SKORR6.YNKEE       YNKEE",
    "",
    "DIRECT               CMK",
    "",
    "V483                 DPK",
    "-- ROUTE DISCONTINUITY -",
    "-----              @@@@@",
    "THEN",
    "PARCH4.SEY     (VECTORS)",
    "------------------------",
    "              PERF INIT>",
    "",
};

const Lines kDeparturesActive = {
    "    KJFK DEPARTURES",
    "SIDS             RUNWAYS",
    "DEEZZ6         <ACT> 31L",
    "",
    "SKORR6 <ACT>         31R",
    "                   TRANS",
    "                   RNGRR",
    "",
    "             <ACT> YNKEE",
    "", "",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

// No runway on the page's own record: every SID and runway is offered, and the three SIDs named
// DEEZZ6 show the runways they are for.
const Lines kOtherDepartures = {
    "    KJFK DEPARTURES",
    "SIDS             RUNWAYS",
    "DEEZZ6.04L           13R",
    "",
    "DEEZZ6.04R           31L",
    "",
    "DEEZZ6.31B           04L",
    "",
    "SKORR6               22R",
    "",
    "                     13L",
    "------------------------",
    "<INDEX            ROUTE>",
    "",
};

struct ExpectedLeg {
    const char* ident;
    float distanceNm;
    float courseDeg;
};

void ExpectLegs(const std::vector<RouteLeg>& legs, const std::vector<ExpectedLeg>& expected) {
    ASSERT_EQ(legs.size(), expected.size());
    for (size_t i = 0; i < legs.size(); ++i) {
        ASSERT_NE(legs[i].fix, nullptr) << i;
        EXPECT_EQ(legs[i].fix->ident, expected[i].ident) << i;
        EXPECT_NEAR(legs[i].distance, expected[i].distanceNm, 0.05) << i << " " << expected[i].ident;
        EXPECT_NEAR(legs[i].course, expected[i].courseDeg, 0.05) << i << " " << expected[i].ident;
    }
}

TEST_F(Scenario, FlightPlanFromKeysToExecutedRoute) {
    Keys({"RTE"});
    EXPECT_EQ(ScreenText(), kRouteEmpty);

    Keys({"KJFK", "1L", "KJFK", "1R", "31L", "3L", "VRN101", "2R"});
    EXPECT_EQ(ScreenText(), kRoutePlan);
    Routes routes = CopyRoutes();
    ASSERT_NE(routes.modified.departure.airport, nullptr);
    EXPECT_EQ(routes.modified.departure.airport->ident, "KJFK");
    ASSERT_NE(routes.modified.departure.departureRunway, nullptr);
    EXPECT_EQ(routes.modified.departure.departureRunway->ident, "31L");
    EXPECT_EQ(routes.modified.arrival.airport, routes.modified.departure.airport);
    EXPECT_EQ(routes.modified.flightNumber, "VRN101");
    ASSERT_EQ(routes.modified.legs.size(), 1u);
    EXPECT_EQ(routes.modified.legs[0].fix, routes.modified.departure.departureRunway);

    // The origin entry started the procedure load in the background.
    WaitForProcedures("KJFK");
    Keys({"DEP ARR"});
    EXPECT_EQ(ScreenText(), kIndex);
    Keys({"1L"});
    EXPECT_EQ(ScreenText(), kDeparturesForRunway);
    EXPECT_EQ(Screen().pageCount, 2);
    Keys({"2L", "4R"});
    DataPEX screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kDeparturesChosen);
    EXPECT_EQ(screen.pageCount, 1);
    routes = CopyRoutes();
    ASSERT_NE(routes.modified.departure.sid, nullptr);
    EXPECT_EQ(routes.modified.departure.sid->name, "SKORR6");
    ASSERT_NE(routes.modified.departure.sidTransition, nullptr);
    EXPECT_EQ(routes.modified.departure.sidTransition->name, "YNKEE");

    Keys({"6R", "NEXT PAGE"});
    EXPECT_EQ(ScreenText(), kEntriesAfterSid);
    Keys({"CMK", "2R", "V483", "3L"});
    EXPECT_EQ(ScreenText(), kAirwayWithoutExit);
    // JFK is not on V483: refused, and the airway keeps waiting for its exit.
    Keys({"JFK", "3R"});
    screen = Screen();
    EXPECT_EQ(screen.scratchpad, "INVALID ENTRY");
    EXPECT_EQ(screen.messageLight, 1);
    Keys({"CLR", "CLR", "CLR", "CLR", "DPK", "3R"});
    EXPECT_EQ(ScreenText(), kEnRoute);

    // ARRIVALS of the destination: runway 31L first narrows STARs and approaches to it.
    Keys({"DEP ARR", "2R", "2R"});
    EXPECT_EQ(ScreenText(), kArrivalsForRunway);
    Keys({"2L", "4R", "5L"});
    EXPECT_EQ(ScreenText(), kArrivalsStarAndApproach);
    Keys({"5R", "NEXT PAGE"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kArrivalsPage2);
    EXPECT_EQ(screen.pageNumber, 2);
    EXPECT_EQ(screen.pageCount, 2);
    routes = CopyRoutes();
    const TerminalSelection& arrival = routes.modified.arrival;
    ASSERT_TRUE(arrival.star && arrival.starTransition && arrival.approach && arrival.approachTransition &&
                arrival.arrivalRunway);
    EXPECT_EQ(arrival.star->name, "PARCH4");
    EXPECT_EQ(arrival.star->runway, "31L,31R");
    EXPECT_EQ(arrival.starTransition->name, "SEY");
    EXPECT_EQ(arrival.approach->name, "ILS 31L");
    EXPECT_EQ(arrival.approachTransition->name, "CHANT");
    EXPECT_EQ(arrival.arrivalRunway->ident, "31L");

    // The STAR starts away from the en-route part, and the approach after its vectors.
    Keys({"6R", "NEXT PAGE"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kEntriesPage2);
    EXPECT_EQ(screen.pageCount, 3);
    Keys({"NEXT PAGE"});
    EXPECT_EQ(ScreenText(), kEntriesPage3);
    EXPECT_EQ(Screen().execLight, 0);

    Keys({"PREV PAGE", "PREV PAGE", "6R"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kActivated);
    EXPECT_EQ(screen.execLight, 1);
    Keys({"EXEC"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen)[0], "        ACT RTE");
    EXPECT_EQ(screen.execLight, 0);

    routes = CopyRoutes();
    EXPECT_EQ(routes.active.status, kRouteExecuted);
    EXPECT_EQ(routes.modified.status, kRouteExecuted);
    EXPECT_EQ(routes.active.activeLegIndex, 0u);
    EXPECT_EQ(routes.active.flightNumber, "VRN101");
    EXPECT_EQ(routes.active.departure, routes.modified.departure);
    EXPECT_EQ(routes.active.arrival, routes.modified.arrival);
    // The executed legs: the runway, the SID, DIRECT CMK, V483, then across the first break the
    // STAR from its transition, and across the second (after the vectors) the approach. Points
    // without a position (altitude and vector legs) are not among them.
    ExpectLegs(routes.active.legs, {
                                       {"31L", 0.0f, 0.0f},
                                       {"SKORR", 5.678f, 250.414f},  // from the threshold
                                       {"CESID", 3.683f, 156.295f},
                                       {"YNKEE", 3.421f, 174.068f},
                                       {"CMK", 49.358f, 14.179f},
                                       {"RYMES", 5.781f, 156.705f},
                                       {"JOHNE", 14.914f, 156.726f},
                                       {"DPK", 11.217f, 156.810f},
                                       {"SEY", 81.512f, 73.365f},
                                       {"PARCH", 24.975f, 260.739f},
                                       {"CCC", 32.374f, 251.883f},
                                       {"ROBER", 18.109f, 216.006f},
                                       {"JFK", 33.806f, 264.881f},
                                       {"CHANT", 19.031f, 178.007f},
                                       {"ZACHS", 15.788f, 35.957f},
                                       {"MEALS", 6.701f, 301.005f},
                                       {"31L", 4.905f, 300.924f},
                                       {"CHANT", 18.748f, 177.878f},
                                   });
    ASSERT_EQ(routes.modified.legs.size(), routes.active.legs.size());
    for (size_t i = 0; i < routes.active.legs.size(); ++i) EXPECT_EQ(routes.modified.legs[i], routes.active.legs[i]);
    // The approach runway is the airport's runway object, the same one the departure uses.
    EXPECT_EQ(routes.active.legs[16].fix, routes.active.departure.departureRunway);

    // DELETE on the airway's exit removes the entry: the route is modified until ERASE.
    Keys({"NEXT PAGE", "DEL", "3R"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kModified);
    EXPECT_EQ(screen.execLight, 1);
    EXPECT_EQ(CopyRoutes().modified.legs.size(), 15u);
    Keys({"6L"});
    screen = Screen();
    EXPECT_EQ(ScreenLines(screen), kErased);
    EXPECT_EQ(screen.execLight, 0);
    routes = CopyRoutes();
    ASSERT_EQ(routes.modified.legs.size(), routes.active.legs.size());
    for (size_t i = 0; i < routes.active.legs.size(); ++i) EXPECT_EQ(routes.modified.legs[i], routes.active.legs[i]);

    // The executed selections are marked active.
    Keys({"DEP ARR", "1L"});
    EXPECT_EQ(ScreenText(), kDeparturesActive);
}

// DEPARTURES of an airport typed at DEP/ARR INDEX works on a record of its own, and ARRIVALS of
// the origin on the departure record: neither touches the route's arrival.
TEST_F(Scenario, SelectionsOutsideTheRouteLeaveItAlone) {
    Keys({"RTE", "KJFK", "1L", "31L", "3L"});
    WaitForProcedures("KJFK");
    Keys({"DEP ARR", "KJFK", "6L"});
    EXPECT_EQ(ScreenText(), kOtherDepartures);
    // Three SIDs share the name DEEZZ6: the line chosen is the one taken, here the one for 04R.
    Keys({"2L"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[2], "DEEZZ6.04L           04R");
    EXPECT_EQ(screen[4], "DEEZZ6.04R <SEL>   CANDR");
    Routes routes = CopyRoutes();
    EXPECT_EQ(routes.modified.departure.sid, nullptr);
    EXPECT_EQ(routes.modified.legs.size(), 1u);
    // The same key again takes the choice back.
    Keys({"2L"});
    EXPECT_EQ(ScreenText(), kOtherDepartures);

    Keys({"6L", "1R", "2L"});
    screen = ScreenText();
    EXPECT_EQ(screen[0], "     KJFK ARRIVALS");
    EXPECT_EQ(screen[2], "CAMRN5               ENE");
    EXPECT_EQ(screen[4], "PARCH4.04B <SEL>   PLYMM");
    EXPECT_EQ(screen[6], "PARCH4.13B           PVD");
    routes = CopyRoutes();
    ASSERT_NE(routes.modified.departure.star, nullptr);
    EXPECT_EQ(routes.modified.departure.star->name, "PARCH4");
    EXPECT_EQ(routes.modified.arrival.airport, nullptr);
    EXPECT_EQ(routes.modified.arrival.star, nullptr);
}

}  // namespace
}  // namespace scenario
