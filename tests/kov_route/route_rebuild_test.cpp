// The rebuild: generated procedure entries, DIRECT and airway legs, discontinuities, the
// flattened legs and the display legs, checked entry by entry and leg by leg.
#include <gtest/gtest.h>

#include <algorithm>

#include "plugins/kov/route/route_builder.h"
#include "tests/kov_route/route_fixture.h"
#include "varnel/waypoint.h"

namespace {

using RouteFixture::Entries;
using RouteFixture::Idents;

// Half a degree of latitude on the database's sphere.
constexpr double kHalfDegreeNm = 3441.0353971260033 * 0.5 * 3.14159265358979323846 / 180.0;

struct RouteCase {
    const char* name;
    const char* line;
    const char* entries;  // after the rebuild
    const char* allLegs;
    const char* legs;
};

const RouteCase kRoutes[] = {
    {"origin and destination only", "KJFK 04L KEWR 22L", "", "", "04L"},
    {"origin airport without runway", "KJFK KEWR", "", "", "KJFK"},
    // The first entry starts at the departure runway (or the airport without one).
    {"direct chain", "KJFK 04L DCT DPK DCT MERIT KEWR", "DCT>DPK DCT>MERIT", "04L DPK MERIT", "04L DPK MERIT"},
    {"direct as the only entry", "KJFK DCT MERIT", "DCT>MERIT", "KJFK MERIT", "KJFK MERIT"},
    {"two directs to one fix give one leg", "KJFK DCT DPK DCT MERIT DCT MERIT", "DCT>DPK DCT>MERIT DCT>MERIT",
     "KJFK DPK MERIT", "KJFK DPK MERIT"},
    {"airway expanded between entry and exit", "KJFK DCT DPK J1 HFD", "DCT>DPK J1>HFD", "KJFK DPK MERIT HFD",
     "KJFK DPK MERIT HFD"},
    {"airway then airway", "KJFK DCT DPK J1 HFD V2 SAX", "DCT>DPK J1>HFD V2>SAX", "KJFK DPK MERIT HFD SAX",
     "KJFK DPK MERIT HFD SAX"},
    {"first airway of the name that holds the entry", "KJFK DCT MERIT J9 HFD", "DCT>MERIT J9>HFD",
     "KJFK MERIT HFD", "KJFK MERIT HFD"},
    // Stored DPK to HFD and marked both ways: entered HFD to DPK it is flown backwards.
    {"airway against its stored order", "KJFK DCT HFD J1 DPK", "DCT>HFD J1>DPK", "KJFK HFD MERIT DPK",
     "KJFK HFD MERIT DPK"},
    {"one-way airway in its direction", "KJFK DCT DPK J7 HFD", "DCT>DPK J7>HFD", "KJFK DPK MERIT HFD",
     "KJFK DPK MERIT HFD"},
    {"one-way airway against its direction", "KJFK DCT HFD J7 DPK", "DCT>HFD J7>DPK*", "KJFK HFD -",
     "KJFK HFD"},
    {"airway flown only against its stored order", "KJFK DCT HFD J8 DPK", "DCT>HFD J8>DPK",
     "KJFK HFD MERIT DPK", "KJFK HFD MERIT DPK"},
    {"airway flown only against it, entered forwards", "KJFK DCT DPK J8 HFD", "DCT>DPK J8>HFD*",
     "KJFK DPK -", "KJFK DPK"},
    // Two chains under one name: within a chain it is an airway, across the gap it is nothing.
    {"within one chain of a broken airway", "KJFK DCT HFD J5 SAX", "DCT>HFD J5>SAX", "KJFK HFD SAX",
     "KJFK HFD SAX"},
    {"across the gap of a broken airway", "KJFK DCT DPK J5 SAX", "DCT>DPK J5>SAX*", "KJFK DPK -", "KJFK DPK"},
    {"across the gap backwards", "KJFK DCT SAX J5 DPK", "DCT>SAX J5>DPK*", "KJFK SAX -", "KJFK SAX"},
    {"unknown airway", "KJFK DCT DPK DCT MERIT Q99 HFD", "DCT>DPK DCT>MERIT Q99>HFD*", "KJFK DPK MERIT -",
     "KJFK DPK MERIT"},
    // Exit not on the airway: no legs rather than a guess where the airway leads.
    {"exit not on the airway", "KJFK DCT DPK DCT MERIT J1 SAX", "DCT>DPK DCT>MERIT J1>SAX*",
     "KJFK DPK MERIT -", "KJFK DPK MERIT"},
    // An airway first: from the runway, which it does not pass, so it starts nowhere.
    {"airway as the first entry", "KJFK 04L J1 HFD", "J1>HFD*", "-", "04L"},
    // A DIRECT to nothing shows its own box; the next DIRECT goes on from its fix.
    {"direct to an unknown fix", "KJFK DCT DPK DCT NOWHR DCT MERIT", "DCT>DPK DCT>?* DCT>MERIT",
     "KJFK DPK - MERIT", "KJFK DPK MERIT"},
};

TEST(RouteRebuild, RoutesFromLines) {
    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(c.name);
        RouteFixture::World world;
        Route route;
        world.Build(&route, c.line);
        std::string typed = Entries(route.entries);
        route.Rebuild(&world.db);
        EXPECT_EQ(route.built, 1);
        // No generated line goes in among the pilot's lines: each keeps the index (and so the
        // row) it was typed on.
        std::string kept = Entries(route.entries);
        kept.erase(std::remove(kept.begin(), kept.end(), '*'), kept.end());
        EXPECT_EQ(kept, typed);
        EXPECT_EQ(Entries(route.entries), c.entries);
        EXPECT_EQ(Idents(route.allLegs), c.allLegs);
        EXPECT_EQ(Idents(route.legs), c.legs);
    }
}

// Lines typed in front of a STAR or an approach, as the RTE page types them: an airway on the
// free line ("J1"), its exit on the same line ("J1>HFD"), or a DIRECT on the free line
// ("DCT>SAX"). The free line stands before the arrival lines, so a pilot's line never lands
// after them, and no generated line goes in among the pilot's lines.
struct ArrivalCase {
    const char* name;
    const char* line;
    const char* star;  // "NAME" or "NAME.TRANSITION", or null
    const char* approach;
    std::vector<const char*> typed;
    const char* entries;  // after the last rebuild
    const char* allLegs;
};

/// "NAME" or "NAME.TRANSITION" split into the two words.
std::pair<std::string, std::string> ProcedureWords(const char* text) {
    std::string name = text;
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return {name, ""};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

/// Each pilot line (not generated) as "index:VIA>TO".
std::vector<std::string> PilotLines(const Route& route) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < route.entries.size(); ++i) {
        const RouteEntry& entry = route.entries[i];
        if (entry.isProcedure) continue;
        lines.push_back(std::to_string(i) + ":" + (entry.isDirect ? "DCT" : entry.via) + ">" +
                        (entry.to ? entry.to->ident : "?"));
    }
    return lines;
}

const ArrivalCase kArrivalRoutes[] = {
    {"airway to the STAR's first fix", "KJFK DCT DPK KEWR", "MERIT2", nullptr, {"J1", "J1>HFD"},
     "DCT>DPK J1>HFD MERIT2>MERIT", "KJFK DPK MERIT HFD MERIT"},
    {"direct to the STAR transition", "KJFK DCT DPK KEWR", "MERIT2.SAX", nullptr, {"DCT>SAX"},
     "DCT>DPK DCT>SAX MERIT2.SAX>MERIT", "KJFK DPK SAX HFD MERIT"},
    {"airway to the approach transition", "KJFK DCT DPK KEWR", nullptr, "I22L.HFD", {"J1", "J1>HFD"},
     "DCT>DPK J1>HFD I22L.HFD>22L", "KJFK DPK MERIT HFD MERIT 22L"},
    {"every line typed in front of STAR and approach", "KJFK KEWR", "MERIT2", "I22L", {"DCT>DPK", "J1", "J1>HFD"},
     "DCT>DPK J1>HFD MERIT2>MERIT I22L>22L", "KJFK DPK MERIT HFD MERIT 22L"},
    // The airway's own box stands for the gap; the STAR adds none.
    {"airway still waiting for its exit before the STAR", "KJFK DCT DPK KEWR", "MERIT2", nullptr, {"J1"},
     "DCT>DPK J1>?* MERIT2>MERIT", "KJFK DPK - HFD MERIT"},
    // The STAR ends at MERIT, the approach transition starts at HFD: the approach carries that
    // break, and the pilot's DIRECT still goes in front of the STAR.
    {"approach that does not join the STAR", "KJFK DCT DPK KEWR", "MERIT2", "I22L.HFD", {"DCT>HFD"},
     "DCT>DPK DCT>HFD MERIT2>MERIT I22L.HFD>22L*", "KJFK DPK HFD MERIT - HFD MERIT 22L"},
};

TEST(RouteRebuild, LinesTypedInFrontOfArrivalsKeepTheirRows) {
    for (const ArrivalCase& c : kArrivalRoutes) {
        SCOPED_TRACE(c.name);
        RouteFixture::World world;
        Route route;
        world.Build(&route, c.line);
        Procedure* star = nullptr;
        Procedure* starTransition = nullptr;
        Procedure* approach = nullptr;
        Procedure* approachTransition = nullptr;
        if (c.star) {
            auto [name, transition] = ProcedureWords(c.star);
            star = world.Star(name.c_str());
            if (!transition.empty()) starTransition = world.Star(name.c_str(), transition.c_str());
        }
        if (c.approach) {
            auto [name, transition] = ProcedureWords(c.approach);
            approach = world.Approach(name.c_str());
            if (!transition.empty()) approachTransition = world.Approach(name.c_str(), transition.c_str());
        }
        route.SetArrivalProcedures(nullptr, star, starTransition, approach, approachTransition);
        route.Rebuild(&world.db);

        size_t lastTyped = 0;
        for (const char* step : c.typed) {
            SCOPED_TRACE(step);
            const std::string text = step;
            const size_t arrow = text.find('>');
            if (arrow == std::string::npos || text.compare(0, arrow, "DCT") == 0) {
                // On the free line: the new line takes the free line's row.
                const size_t freeIndex = route.FreeIndex();
                if (arrow == std::string::npos) {
                    route.AppendEntry(text, nullptr);
                } else {
                    route.AppendEntry("", world.Fix(text.substr(arrow + 1).c_str()));
                }
                ASSERT_LT(freeIndex, route.entries.size());
                EXPECT_EQ(route.entries[freeIndex].isProcedure, 0);
                lastTyped = freeIndex;
            } else {
                // The exit on the row where the airway was typed.
                ASSERT_EQ(route.entries[lastTyped].via, text.substr(0, arrow));
                ASSERT_TRUE(route.SetEntry(lastTyped, text.substr(0, arrow), world.Fix(text.substr(arrow + 1).c_str())));
            }
            const std::vector<std::string> typed = PilotLines(route);
            route.Rebuild(&world.db);
            EXPECT_EQ(PilotLines(route), typed);
            EXPECT_EQ(route.FreeIndex(), lastTyped + 1) << "the free line follows the last line typed";
        }
        EXPECT_EQ(Entries(route.entries), c.entries);
        EXPECT_EQ(Idents(route.allLegs), c.allLegs);
    }
}

TEST(RouteRebuild, ProceduresWithTransitionsLegByLeg) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L DCT BRIGS DCT SAX KEWR");
    route.SetDepartureProcedures(world.db.FindRunway(world.AirportOf("KJFK"), "04L"), world.Sid("DPK1"),
                                 world.Sid("DPK1", "BRIGS"));
    route.SetArrivalProcedures(world.db.FindRunway(world.AirportOf("KEWR"), "22L"), world.Star("MERIT2"),
                               world.Star("MERIT2", "SAX"), world.Approach("I22L"), world.Approach("I22L", "HFD"));
    route.Rebuild(&world.db);

    // The route joins the SID at BRIGS; the STAR starts at SAX where the route ends; the
    // approach transition starts at HFD, which is not where the STAR ends (MERIT): the
    // approach line carries the break, and no generated line goes in front of it.
    EXPECT_EQ(Entries(route.entries), "DPK1.BRIGS>BRIGS DCT>BRIGS DCT>SAX MERIT2.SAX>MERIT I22L.HFD>22L*");
    EXPECT_EQ(Idents(route.allLegs), "04L DPK BRIGS SAX HFD MERIT - HFD MERIT 22L");
    // The SID's runway leg is the display list's start, not a second leg.
    EXPECT_EQ(Idents(route.legs), "04L DPK BRIGS SAX HFD MERIT HFD MERIT 22L");

    struct Leg {
        const char* fix;
        float speedKt;
        int speedSource;
        float altitudeFt;
        int altitudeSource;
    };
    const Leg expected[] = {
        {"04L", 0, 1, 0, 1},       {"DPK", 210, 1, 3000, 1}, {"BRIGS", 250, 1, 10000, 1}, {"SAX", 0, 0, 0, 0},
        {"HFD", 0, 1, 0, 1},  // the transition's leg; the STAR's own HFD is the repeat dropped
        {"MERIT", 0, 1, 6000, 1}, {nullptr, 0, 0, 0, 0},       {"HFD", 0, 1, 4000, 1},
        {"MERIT", 180, 1, 3000, 1}, {"22L", 0, 1, 50, 1},
    };
    ASSERT_EQ(route.allLegs.size(), std::size(expected));
    for (size_t i = 0; i < route.allLegs.size(); ++i) {
        SCOPED_TRACE(i);
        const RouteLeg& leg = route.allLegs[i];
        EXPECT_EQ(leg.fix ? leg.fix->ident : "-", expected[i].fix ? expected[i].fix : "-");
        EXPECT_FLOAT_EQ(leg.speedConstraint, expected[i].speedKt);
        EXPECT_EQ(leg.speedConstraintSource, expected[i].speedSource);
        EXPECT_FLOAT_EQ(leg.altitudeConstraint, expected[i].altitudeFt);
        EXPECT_EQ(leg.altitudeConstraintSource, expected[i].altitudeSource);
    }
    // The discontinuity is an all-zero record, and distances continue across it from the last
    // located fix: MERIT to HFD is half a degree due north.
    EXPECT_EQ(route.allLegs[6], RouteLeg());
    EXPECT_NEAR(route.allLegs[7].distance, kHalfDegreeNm, 1e-3);
    EXPECT_NEAR(route.allLegs[7].course, 0.0, 1e-3);
    // HFD to MERIT: due south.
    EXPECT_NEAR(route.allLegs[8].distance, kHalfDegreeNm, 1e-3);
    EXPECT_NEAR(route.allLegs[8].course, 180.0, 1e-3);
    // The display list starts at the departure runway, as a plain leg; DPK is measured from
    // the runway threshold (0.51 degrees north of it).
    EXPECT_EQ(route.legs[0], RouteLeg{route.allLegs[0].fix});
    EXPECT_NEAR(route.legs[1].distance, kHalfDegreeNm * 1.02, 1e-3);
    EXPECT_NEAR(route.legs[1].course, 0.0, 1e-3);
}

// Each restriction kind reaches the route leg with both limits of a window, whichever of the
// procedure's two altitudes holds the upper one.
TEST(RouteRebuild, ProcedureLegsCarryTheirAltitudeRestriction) {
    struct Case {
        int32_t restriction;
        float altitude;
        int32_t second;
        float lower;
        float upper;
    };
    const Case cases[] = {
        {kRestrictionAt, 5000, 0, 5000, 5000},          {kRestrictionAbove, 2500, 0, 2500, 2500},
        {kRestrictionBelow, 24000, 0, 24000, 24000},    {kRestrictionNone, 520, 0, 520, 520},
        {kRestrictionBetween, 1800, 3000, 1800, 3000},  {kRestrictionBetween, 3000, 1800, 1800, 3000},
        {kRestrictionBetween, 4000, 4000, 4000, 4000},
    };
    Waypoint fix;
    Procedure procedure;
    for (const Case& c : cases) {
        ProcedureLeg leg;
        leg.point = &fix;
        leg.altitudeRestriction = c.restriction;
        leg.altitude = c.altitude;
        leg.altitudeConstraint = c.second;
        procedure.legs.push_back(leg);
    }
    std::vector<RouteLeg> legs;
    RouteBuilder::AppendProcedureLegs(&procedure, &legs);
    ASSERT_EQ(legs.size(), std::size(cases));
    for (size_t i = 0; i < legs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(legs[i].altitudeRestriction, cases[i].restriction);
        EXPECT_FLOAT_EQ(legs[i].altitudeConstraint, cases[i].altitude);
        EXPECT_FLOAT_EQ(legs[i].altitudeLower, cases[i].lower);
        EXPECT_FLOAT_EQ(legs[i].altitudeUpper, cases[i].upper);
        EXPECT_EQ(legs[i].altitudeConstraintSource, 1);
    }
    // A leg typed by the pilot has none.
    EXPECT_EQ(RouteLeg().altitudeRestriction, kRestrictionNone);
}

TEST(RouteRebuild, DistancesAndCoursesFromThePreviousLocatedFix) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK J1 HFD V2 SAX DCT BRIGS");
    route.Rebuild(&world.db);
    ASSERT_EQ(Idents(route.allLegs), "KJFK DPK MERIT HFD SAX BRIGS");
    struct Expected {
        double distanceNm;
        double courseDeg;
        double courseTolerance;
    };
    const Expected expected[] = {
        {0.0, 0.0, 0.0},  // the origin, from itself
        {kHalfDegreeNm, 0.0, 1e-3},  // the first fix, from the origin
        {kHalfDegreeNm, 0.0, 1e-3},
        {kHalfDegreeNm, 0.0, 1e-3},
        {44.980, 270.331, 1e-3},  // one degree west at 41.5N: the great circle starts north of west
        {108.736, 122.866, 1e-3},  // south-east to BRIGS
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(route.allLegs[i].fix ? route.allLegs[i].fix->ident : "-");
        EXPECT_NEAR(route.allLegs[i].distance, expected[i].distanceNm, 1e-3);
        EXPECT_NEAR(route.allLegs[i].course, expected[i].courseDeg, expected[i].courseTolerance);
    }
    EXPECT_GT(route.allLegs[4].course, 180.0f);
    EXPECT_LT(route.allLegs[4].course, 360.0f);
}

TEST(RouteRebuild, FixesWithoutCoordinatesStayOutOfTheDisplayLegs) {
    RouteFixture::World world;
    Waypoint nowhere;
    nowhere.ident = "ZERO";
    Route route;
    world.Build(&route, "KJFK DCT DPK");
    route.AppendEntry("", &nowhere);
    route.AppendEntry("", world.Fix("MERIT"));
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK ZERO MERIT");
    EXPECT_EQ(Idents(route.legs), "KJFK DPK MERIT");
    EXPECT_EQ(route.allLegs[2].distance, 0.0f);
    // MERIT is measured from DPK, the previous fix with coordinates.
    EXPECT_NEAR(route.allLegs[3].distance, kHalfDegreeNm, 1e-3);
}

// Only (0, 0) means "no position": a fix on the equator or the prime meridian is a real place.
TEST(RouteRebuild, FixesOnTheEquatorAndPrimeMeridianKeepTheirLegs) {
    RouteFixture::World world;
    Waypoint equator;
    equator.ident = "EQUAT";
    equator.longitude = -73.0;
    Waypoint meridian;
    meridian.ident = "GREEN";
    meridian.latitude = 0.5;
    Route route;
    world.Build(&route, "KJFK");
    route.AppendEntry("", &equator);
    route.AppendEntry("", &meridian);
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.legs), "KJFK EQUAT GREEN");
    // Forty degrees due south, then half a degree north and 73 degrees east.
    EXPECT_NEAR(route.legs[1].distance, 80 * kHalfDegreeNm, 1e-2);
    EXPECT_NEAR(route.legs[1].course, 180.0, 1e-3);
    EXPECT_GT(route.legs[2].distance, 4000.0f);
    EXPECT_GT(route.legs[2].course, 0.0f);
    EXPECT_LT(route.legs[2].course, 90.0f);
}

// VIA typed on a line, then its TO on the same line: while the exit is missing the airway shows
// the break with its own box, and no generated line comes before it to take the TO.
TEST(RouteRebuild, AnAirwayWaitingForItsExitKeepsItsLine) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK DCT MERIT");
    route.AppendEntry("J1", nullptr);
    route.AppendEntry("", world.Fix("SAX"));
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DCT>DPK DCT>MERIT J1>?* DCT>SAX");
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK MERIT - SAX");
    ASSERT_TRUE(route.SetEntry(2, "J1", world.Fix("HFD")));
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DCT>DPK DCT>MERIT J1>HFD DCT>SAX");
    EXPECT_EQ(Idents(route.legs), "KJFK DPK MERIT HFD SAX");
}

// Start fixes are worked out at every rebuild: once the SID goes, the first entry starts at the
// runway again, and a STAR after a lone DIRECT keeps the DIRECT.
TEST(RouteRebuild, StartFixesFollowTheEntriesTheyComeFrom) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L J1 HFD KEWR 22L");
    Runway* runway = world.db.FindRunway(world.AirportOf("KJFK"), "04L");
    route.SetDepartureProcedures(runway, world.Sid("DPK1"), nullptr);
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DPK1>DPK J1>HFD");
    EXPECT_EQ(Idents(route.legs), "04L DPK MERIT HFD");
    route.SetDepartureProcedures(runway, nullptr, nullptr);
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "J1>HFD*");
    EXPECT_EQ(Idents(route.legs), "04L");

    Route direct;
    world.Build(&direct, "KJFK DCT HFD KEWR");
    direct.SetArrivalProcedures(nullptr, world.Star("MERIT2"), nullptr, nullptr, nullptr);
    direct.Rebuild(&world.db);
    EXPECT_EQ(Entries(direct.entries), "DCT>HFD MERIT2>MERIT");
    EXPECT_EQ(Idents(direct.legs), "KJFK HFD MERIT");
}

TEST(RouteRebuild, GeneratedEntriesAreMadeAfreshEachTime) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT BRIGS DCT MERIT J1 HFD KEWR");
    route.SetDepartureProcedures(nullptr, world.Sid("DPK1"), nullptr);
    route.Rebuild(&world.db);
    std::string first = Entries(route.entries);
    EXPECT_EQ(first, "DPK1>DPK DCT>BRIGS DCT>MERIT J1>HFD");
    // An edit forces a rebuild over the generated entries; they must not pile up.
    ASSERT_TRUE(route.SetEntry(3, "J1", world.Fix("HFD")));
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), first);
    // Removing the SID removes its entry and the break after it.
    route.SetDepartureProcedures(nullptr, nullptr, nullptr);
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DCT>BRIGS DCT>MERIT J1>HFD");
}

TEST(RouteRebuild, NothingHappensWhileBuilt) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK J1 HFD");
    route.Rebuild(&world.db);
    // Changing an input behind the route's back (no edit operation) is not seen.
    route.entries.back().to = world.Fix("MERIT");
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK MERIT HFD");
    route.SetEntry(route.entries.size() - 1, "J1", world.Fix("MERIT"));
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK MERIT");
}

TEST(RouteRebuild, WithoutDatabaseAirwaysBreakTheRoute) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK J1 HFD");
    route.Rebuild(nullptr);
    EXPECT_EQ(Entries(route.entries), "DCT>DPK J1>HFD*");
}

TEST(RouteRebuild, FlattenDropsRepeatsByObjectOrIdent) {
    RouteFixture::World world;
    Waypoint twin;
    twin.ident = "dpk";
    twin.latitude = 1.0;
    twin.longitude = 1.0;
    RouteEntry a;
    a.entryLegs = {RouteLeg{world.Fix("DPK")}, RouteLeg{&twin}};
    RouteEntry empty1;
    RouteEntry empty2;
    RouteEntry b;
    b.entryLegs = {RouteLeg{world.Fix("MERIT")}, RouteLeg{world.Fix("MERIT")}};
    EXPECT_EQ(Idents(RouteBuilder::Flatten({empty1, a, empty1, empty2, b, empty2})), "- DPK - MERIT -");
}

}  // namespace
