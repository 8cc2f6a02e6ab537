// Route entry as a pilot types it, one key per step on the real plug-in with the sample region:
// VIA and TO on one line, the first entry starting at the runway, airways flown against their
// stored order, every change after EXEC waiting for EXEC, a runway change dropping the SID that
// does not serve it, DELETE on every kind of line, and procedure loads asked for over and over.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/kov_scenario/scenario_fixture.h"
#include "varnel/airport.h"

namespace scenario {
namespace {

/// The route image as one line of text: origin/runway destination flight company status: legs.
std::string Describe(const RouteImage& route) {
    std::string text = route.departure.airport ? route.departure.airport->ident : "-";
    text += "/" + (route.departure.departureRunway ? route.departure.departureRunway->ident : "-");
    text += " " + (route.arrival.airport ? route.arrival.airport->ident : "-");
    text += " " + route.flightNumber + " " + route.companyRoute + " " + std::to_string(route.status) + ":";
    for (const RouteLeg& leg : route.legs) text += " " + (leg.fix ? leg.fix->ident : "null");
    return text;
}

/// Messages starting with prefix, each counted with the repeats the log folded into it.
size_t CountMessages(const TestSupport::LogCapture& log, const std::string& prefix) {
    const std::vector<std::string> messages = log.Messages();
    size_t count = 0;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].rfind(prefix, 0) != 0) continue;
        ++count;
        unsigned repeats = 0;
        if (i + 1 < messages.size() &&
            std::sscanf(messages[i + 1].c_str(), "%*[^<]<Last message was repeated %u", &repeats) == 1)
            count += repeats;
    }
    return count;
}

/// Waits (bounded, only against a hang) until the log holds a message starting with prefix.
void WaitForMessage(const TestSupport::LogCapture& log, const std::string& prefix) {
    for (int waited = 0; waited < 120000 && CountMessages(log, prefix) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// RBV on 1R, J222 on 2L, LAURN on 2R: the airway gets its exit on the line it was typed on.
const Lines kAirwayOnItsLine = {
    "          RTE",
    " VIA",
    "DIRECT               RBV",
    "",
    "J222               LAURN",
    "",
    "-----              -----",
    "", "", "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

TEST_F(Scenario, ViaThenToOnOneLineGivesTheAirwayItsExit) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "NEXT PAGE", "RBV", "1R", "J222", "2L"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[4], "J222               @@@@@") << "one box for the one missing fix";
    EXPECT_EQ(screen[6], "-----              -----");
    Keys({"LAURN", "2R"});
    EXPECT_EQ(ScreenText(), kAirwayOnItsLine);
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- KJFK   0: KJFK RBV LAURN");

    // J70 is stored HARTY-STW-LGA-JFK and marked both ways: flown from JFK it goes backwards.
    Keys({"JFK", "3R", "J70", "4L", "HARTY", "4R"});
    screen = ScreenText();
    EXPECT_EQ(screen[6], "DIRECT               JFK");
    EXPECT_EQ(screen[8], "J70                HARTY");
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- KJFK   0: KJFK RBV LAURN JFK LGA STW HARTY");
    // ... and in its stored order back again.
    Keys({"J70", "5L", "JFK", "5R"});
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- KJFK   0: KJFK RBV LAURN JFK LGA STW HARTY STW LGA JFK");
}

// J222 typed on the first line of a route from runway 31L, which J222 does not pass: while it
// waits for its exit its own box shows the break; once it has its exit it keeps its row, the
// break shown above it, and no generated box comes in front of it.
const Lines kFirstAirwayWaiting = {
    "          RTE",
    " VIA",
    "J222               @@@@@",
    "THEN",
    "-----              -----",
    "", "", "", "",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kFirstAirwayStartsNowhere = {
    "          RTE",
    "-- ROUTE DISCONTINUITY -",
    "J222               LAURN",
    "",
    "-----              -----",
    "", "", "", "",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

// The first entry starts at the runway: a DIRECT alone is flown from it, and an airway that does
// not pass it starts nowhere until the pilot gives it a start.
TEST_F(Scenario, FirstEntryStartsAtTheRunway) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L", "NEXT PAGE", "CMK", "1R"});
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/31L KJFK   0: 31L CMK");
    Keys({"DEL", "1R", "J222", "1L"});
    EXPECT_EQ(ScreenText(), kFirstAirwayWaiting);
    Keys({"LAURN", "1R"});
    EXPECT_EQ(ScreenText(), kFirstAirwayStartsNowhere);
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/31L KJFK   0: 31L");
    // Its exit is still its own: a new one on the same row changes the airway.
    Keys({"JFK", "1R"});
    EXPECT_EQ(ScreenText()[2], "J222                 JFK");
    Keys({"DEL", "1L", "RBV", "1R", "J222", "2L", "LAURN", "2R"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[1], " VIA");
    EXPECT_EQ(screen[2], "DIRECT               RBV");
    EXPECT_EQ(screen[3], "");
    EXPECT_EQ(screen[4], "J222               LAURN");
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/31L KJFK   0: 31L RBV LAURN");

    // A STAR after the en-route part keeps what comes before it.
    WaitForProcedures("KJFK");
    Keys({"DEP ARR", "2R", "1L"});
    const Routes routes = CopyRoutes();
    ASSERT_NE(routes.modified.arrival.star, nullptr);
    EXPECT_EQ(routes.modified.arrival.star->name, "CAMRN5");
    ASSERT_GT(routes.modified.legs.size(), 3u);
    EXPECT_EQ(routes.modified.legs[1].fix->ident, "RBV");
    EXPECT_EQ(routes.modified.legs[2].fix->ident, "LAURN");
}

// En-route lines typed in front of a STAR (CAMRN5, from SIE) and of an approach (ILS 31L, from
// ZACHS), one key per step: the free line stands before the arrival line and holds the one box
// for the fix that joins it; VIA then TO on one row gives the airway its exit; every line stays
// on the row it was typed on.
struct ArrivalStep {
    std::vector<std::string> keys;
    Lines screen;
};

struct ArrivalScript {
    const char* name;
    std::vector<std::string> selection;  // on the destination's ARRIVALS page
    std::vector<ArrivalStep> steps;
    const char* legs;  // Describe of the modified route at the end
};

const ArrivalScript kArrivalScripts[] = {
    {"STAR",
     {"DEP ARR", "2R", "1L"},
     {
         {{"RTE", "NEXT PAGE"},
          {"          RTE", " VIA", "-----              @@@@@", "THEN", "CAMRN5             CAMRN", "", "", "", "",
           "", "", "------------------------", "               ACTIVATE>", ""}},
         {{"RBV", "1R"},
          {"          RTE", " VIA", "DIRECT               RBV", "-- ROUTE DISCONTINUITY -",
           "-----              @@@@@", "THEN", "CAMRN5             CAMRN", "", "", "", "", "------------------------",
           "               ACTIVATE>", ""}},
         {{"J222", "2L"},
          {"          RTE", " VIA", "DIRECT               RBV", "-- ROUTE DISCONTINUITY -",
           "J222               @@@@@", "THEN", "-----              -----", "", "CAMRN5             CAMRN", "", "",
           "------------------------", "               ACTIVATE>", ""}},
         {{"LAURN", "2R"},
          {"          RTE", " VIA", "DIRECT               RBV", "", "J222               LAURN",
           "-- ROUTE DISCONTINUITY -", "-----              @@@@@", "THEN", "CAMRN5             CAMRN", "", "",
           "------------------------", "               ACTIVATE>", ""}},
         // CRI is not where the STAR starts: the DIRECT goes in front of it, and the free line
         // keeps the box.
         {{"CRI", "3R"},
          {"          RTE", " VIA", "DIRECT               RBV", "", "J222               LAURN", "",
           "DIRECT               CRI", "-- ROUTE DISCONTINUITY -", "-----              @@@@@", "THEN",
           "CAMRN5             CAMRN", "------------------------", "               ACTIVATE>", ""}},
     },
     "KJFK/- KJFK   0: KJFK RBV LAURN CRI SIE BOTON HOGGS PANZE KARRS CAMRN"},
    {"approach",
     {"DEP ARR", "2R", "2R", "5L"},
     {
         {{"RTE", "NEXT PAGE", "RBV", "1R", "J222", "2L"},
          {"          RTE", " VIA", "DIRECT               RBV", "-- ROUTE DISCONTINUITY -",
           "J222               @@@@@", "THEN", "-----              -----", "", "ILS 31L            CHANT", "", "",
           "------------------------", "               ACTIVATE>", ""}},
         {{"LAURN", "2R"},
          {"          RTE", " VIA", "DIRECT               RBV", "", "J222               LAURN",
           "-- ROUTE DISCONTINUITY -", "-----              @@@@@", "THEN", "ILS 31L            CHANT", "", "",
           "------------------------", "               ACTIVATE>", ""}},
         {{"ZACHS", "3R"},
          {"          RTE", " VIA", "DIRECT               RBV", "", "J222               LAURN", "",
           "DIRECT             ZACHS", "", "-----              -----", "", "ILS 31L            CHANT",
           "------------------------", "               ACTIVATE>", ""}},
     },
     "KJFK/- KJFK   0: KJFK RBV LAURN ZACHS MEALS 31L CHANT"},
};

TEST_F(Scenario, LinesTypedInFrontOfArrivalsKeepTheirRows) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R"});
    WaitForProcedures("KJFK");
    for (const ArrivalScript& script : kArrivalScripts) {
        SCOPED_TRACE(script.name);
        // A new origin starts an empty route.
        Keys({"RTE", "KJFK", "1L", "KJFK", "1R"});
        Keys(script.selection);
        for (const ArrivalStep& step : script.steps) {
            Keys(step.keys);
            const Lines screen = ScreenText();
            std::string keys;
            for (const std::string& key : step.keys) keys += key + " ";
            EXPECT_EQ(screen, step.screen) << "after " << keys;
            for (const std::string& line : screen) std::printf("    %s\n", line.c_str());
        }
        EXPECT_EQ(Describe(CopyRoutes().modified), script.legs);
    }
}

// DIRECT RBV, then J70 to HARTY, which does not pass RBV: the airway stays on the row it was
// typed on with the break above it, and the next TO typed on that row is still its exit.
const Lines kAirwayWaitingAfterDirect = {
    "          RTE",
    " VIA",
    "DIRECT               RBV",
    "-- ROUTE DISCONTINUITY -",
    "J70                @@@@@",
    "THEN",
    "-----              -----",
    "", "",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

const Lines kAirwayStartsNowhereAfterDirect = {
    "          RTE",
    " VIA",
    "DIRECT               RBV",
    "-- ROUTE DISCONTINUITY -",
    "J70                HARTY",
    "",
    "-----              -----",
    "", "",
    "", "",
    "------------------------",
    "               ACTIVATE>",
    "",
};

TEST_F(Scenario, AnAirwayThatDoesNotJoinKeepsItsRow) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "NEXT PAGE", "RBV", "1R", "J70", "2L"});
    EXPECT_EQ(ScreenText(), kAirwayWaitingAfterDirect);
    Keys({"HARTY", "2R"});
    EXPECT_EQ(ScreenText(), kAirwayStartsNowhereAfterDirect);
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- KJFK   0: KJFK RBV");
    Keys({"STW", "2R"});
    Lines screen = ScreenText();
    EXPECT_EQ(screen[4], "J70                  STW");
    EXPECT_EQ(screen[6], "-----              -----");
    // Typed again after a DIRECT to JFK, which it passes, it joins the route.
    Keys({"DEL", "2L", "JFK", "2R", "J70", "3L", "HARTY", "3R"});
    screen = ScreenText();
    EXPECT_EQ(screen[4], "DIRECT               JFK");
    EXPECT_EQ(screen[5], "");
    EXPECT_EQ(screen[6], "J70                HARTY");
    EXPECT_EQ(Describe(CopyRoutes().modified), "KJFK/- KJFK   0: KJFK RBV JFK LGA STW HARTY");
}

struct Change {
    const char* name;
    std::vector<std::string> keys;
    std::string active;  ///< Describe of the active route after EXEC
};

// Every difference between the modified and the active route lights MOD and EXEC, and EXEC
// carries it over.
TEST_F(Scenario, EveryChangeAfterExecWaitsForExec) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L", "VRN101", "2R", "6R", "EXEC"});
    ASSERT_EQ(Describe(CopyRoutes().active), "KJFK/31L KJFK VRN101  2: 31L");
    const Change changes[] = {
        {"departure runway", {"RTE", "04L", "3L"}, "KJFK/04L KJFK VRN101  2: 04L"},
        {"flight number", {"RTE", "VRN202", "2R"}, "KJFK/04L KJFK VRN202  2: 04L"},
        {"flight number deleted", {"RTE", "DEL", "2R"}, "KJFK/04L KJFK   2: 04L"},
        {"arrival runway", {"DEP ARR", "2R", "2R"}, "KJFK/04L KJFK   2: 04L"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Keys(change.keys);
        Keys({"RTE"});
        DataPEX screen = Screen();
        EXPECT_EQ(ScreenLines(screen)[0], "        MOD RTE");
        EXPECT_EQ(screen.execLight, 1);
        Keys({"EXEC"});
        screen = Screen();
        EXPECT_EQ(ScreenLines(screen)[0], "        ACT RTE");
        EXPECT_EQ(screen.execLight, 0);
        const Routes routes = CopyRoutes();
        EXPECT_EQ(Describe(routes.active), change.active);
        EXPECT_EQ(routes.active.departure, routes.modified.departure);
        EXPECT_EQ(routes.active.arrival, routes.modified.arrival);
    }
    const Routes routes = CopyRoutes();
    ASSERT_NE(routes.active.arrival.arrivalRunway, nullptr);
    EXPECT_EQ(routes.active.arrival.arrivalRunway->ident, "31L");
}

TEST_F(Scenario, NewRunwayDropsTheSidThatDoesNotServeIt) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L"});
    WaitForProcedures("KJFK");
    Keys({"DEP ARR", "1L", "2L", "4R", "RTE", "NEXT PAGE"});
    EXPECT_EQ(ScreenText()[2], "SKORR6.YNKEE       YNKEE");
    // SKORR6 is flown from 31L and 31R: 31R keeps it, 04L does not.
    Keys({"PREV PAGE", "31R", "3L"});
    ASSERT_NE(CopyRoutes().modified.departure.sid, nullptr);
    Keys({"04L", "3L"});
    const Routes routes = CopyRoutes();
    EXPECT_EQ(routes.modified.departure.sid, nullptr);
    EXPECT_EQ(routes.modified.departure.sidTransition, nullptr);
    EXPECT_EQ(Describe(routes.modified), "KJFK/04L KJFK   0: 04L");
    EXPECT_TRUE(log.Contains("SID SKORR6 does not serve runway 04L: removed"));
    Keys({"NEXT PAGE"});
    EXPECT_EQ(ScreenText()[2], "-----              -----");
}

struct Deletion {
    const char* page;  ///< "RTE" or "RTE NEXT PAGE"
    const char* key;
    const char* shown;  ///< the scratchpad after the key
    const char* route;  ///< Describe of the modified route after the key
};

// DELETE removes what its line holds, and gives INVALID ENTRY where there is nothing to remove.
TEST_F(Scenario, DeleteRemovesWhatTheLineHolds) {
    Keys({"RTE", "KJFK", "1L", "KJFK", "1R", "31L", "3L", "VRN101", "2R"});
    Keys({"NEXT PAGE", "CMK", "1R", "V483", "2L", "DPK", "2R"});
    ASSERT_EQ(Describe(CopyRoutes().modified), "KJFK/31L KJFK VRN101  0: 31L CMK RYMES JOHNE DPK");
    const Deletion deletions[] = {
        {"RTE", "1L", "INVALID ENTRY", "KJFK/31L KJFK VRN101  0: 31L CMK RYMES JOHNE DPK"},  // the origin stays
        {"RTE", "2L", "INVALID ENTRY", "KJFK/31L KJFK VRN101  0: 31L CMK RYMES JOHNE DPK"},  // no company route
        {"RTE", "2R", "", "KJFK/31L KJFK   0: 31L CMK RYMES JOHNE DPK"},
        {"RTE", "2R", "INVALID ENTRY", "KJFK/31L KJFK   0: 31L CMK RYMES JOHNE DPK"},  // already gone
        {"RTE NEXT PAGE", "1R", "", "KJFK/31L KJFK   0: 31L"},  // the DIRECT line
        // The airway moves up to the first line, which it starts nowhere, with no break line
        // put in front of it; it goes by its VIA.
        {"RTE NEXT PAGE", "1L", "", "KJFK/31L KJFK   0: 31L"},
        {"RTE NEXT PAGE", "1L", "INVALID ENTRY", "KJFK/31L KJFK   0: 31L"},  // the free line
        {"RTE", "3L", "", "KJFK/- KJFK   0: KJFK"},
        {"RTE", "1R", "", "KJFK/- -   0: KJFK"},
        {"RTE", "1R", "INVALID ENTRY", "KJFK/- -   0: KJFK"},
    };
    for (const Deletion& deletion : deletions) {
        SCOPED_TRACE(std::string(deletion.page) + " " + deletion.key);
        if (std::string(deletion.page) == "RTE NEXT PAGE") {
            Keys({"RTE", "NEXT PAGE"});
        } else {
            Keys({"RTE"});
        }
        Keys({"DEL", deletion.key});
        EXPECT_EQ(Screen().scratchpad, deletion.shown);
        EXPECT_EQ(Describe(CopyRoutes().modified), deletion.route);
        Keys({"CLR HELD", "CLR HELD"});
    }
    Keys({"RTE", "NEXT PAGE"});
    EXPECT_EQ(ScreenText()[2], "-----              -----");
}

// Opening the arrivals of an airport without a procedure file again and again tries the file
// once; once the file is there, the next opening loads it.
TEST_F(Scenario, ProceduresAreLoadedOncePerAirportUntilTheFileChanges) {
    const std::string notLoaded = "info: Procedures for 'KEWR' not loaded.";
    Keys({"RTE", "KJFK", "1L", "KEWR", "1R", "DEP ARR", "2R"});
    WaitForMessage(log, notLoaded);
    for (int i = 0; i < 60; ++i) Keys({"DEP ARR", "2R"});
    EXPECT_EQ(ScreenText()[0], "     KEWR ARRIVALS");
    EXPECT_EQ(CountMessages(log, notLoaded), 1u);
    EXPECT_EQ(CountMessages(log, "info: Procedures for 'KEWR'"), 1u);

    TestSupport::CopyFile(folder / "navdata/LEVELD_PROC/KJFK.xml", folder / "navdata/LEVELD_PROC/KEWR.xml");
    Keys({"DEP ARR", "2R"});
    WaitForProcedures("KEWR");
    WaitForMessage(log, "info: Procedures for 'KEWR' loaded in");
    for (int i = 0; i < 10; ++i) Keys({"DEP ARR", "2R"});
    EXPECT_EQ(CountMessages(log, "info: Procedures for 'KEWR' loaded in"), 1u);
    EXPECT_EQ(CountMessages(log, "info: Procedures for 'KEWR'"), 2u);
    EXPECT_EQ(ScreenText()[1], "STARS            RUNWAYS");
}

}  // namespace
}  // namespace scenario
