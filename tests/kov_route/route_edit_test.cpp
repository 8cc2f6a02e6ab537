// Editing the route, EXEC and ERASE with the "MOD" comparison, the block-7 image copy, the
// reference elevation, the course formula's quadrants, and edits racing a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "plugins/kov/route/procedure_runways.h"
#include "plugins/kov/route/route_geometry.h"
#include "tests/kov_route/route_fixture.h"

namespace {

using RouteFixture::Entries;
using RouteFixture::Idents;

TEST(RouteEdit, NewDestinationClearsTheOldOnesSelections) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L KEWR 22L");
    route.SetArrivalProcedures(world.db.FindRunway(world.AirportOf("KEWR"), "22L"), world.Star("MERIT2"),
                               world.Star("MERIT2", "SAX"), world.Approach("I22L"), world.Approach("I22L", "HFD"));
    route.Rebuild(&world.db);
    route.SetDestination(world.AirportOf("KJFK"));
    EXPECT_EQ(route.built, 0);
    TerminalSelection expected;
    expected.airport = world.AirportOf("KJFK");
    EXPECT_EQ(route.arrival, expected);
    EXPECT_NE(route.departure.departureRunway, nullptr) << "the departure side stays";
}

TEST(RouteEdit, NewOriginEmptiesTheRoute) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L DCT DPK J1 HFD KEWR");
    ASSERT_TRUE(route.SetFlightNumber("VN123"));
    route.Activate();
    route.Rebuild(&world.db);
    route.SetOrigin(world.AirportOf("KEWR"));
    EXPECT_EQ(route.departure.airport, world.AirportOf("KEWR"));
    EXPECT_EQ(route.departure.departureRunway, nullptr);
    EXPECT_EQ(route.arrival, TerminalSelection());
    EXPECT_TRUE(route.entries.empty());
    EXPECT_TRUE(route.allLegs.empty());
    EXPECT_TRUE(route.flightNumber.empty());
    EXPECT_EQ(route.status, kRouteNotActivated);
    EXPECT_EQ(route.built, 0);
}

TEST(RouteEdit, FlightNumberOfNineCharactersIsRefused) {
    Route route;
    ASSERT_TRUE(route.SetFlightNumber("ABCDEFGH"));
    EXPECT_FALSE(route.SetFlightNumber("ABCDEFGHI"));
    EXPECT_EQ(route.flightNumber, "ABCDEFGH");
}

TEST(RouteEdit, EntriesBySetAndDelete) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK J1 HFD");
    EXPECT_FALSE(route.SetEntry(2, "", world.Fix("MERIT"))) << "past the end";
    EXPECT_FALSE(route.DeleteEntry(2));
    ASSERT_TRUE(route.SetEntry(1, "", world.Fix("MERIT")));
    EXPECT_EQ(route.entries[1].isDirect, 1);
    ASSERT_TRUE(route.SetEntry(1, "V2", world.Fix("SAX")));
    EXPECT_EQ(route.entries[1].isDirect, 0);
    route.Rebuild(&world.db);
    // V2 does not pass DPK: the airway carries the break on its own line.
    ASSERT_EQ(Entries(route.entries), "DCT>DPK V2>SAX*");
    ASSERT_TRUE(route.DeleteEntry(1));
    route.SetArrivalProcedures(nullptr, world.Star("MERIT2"), nullptr, nullptr, nullptr);
    route.Rebuild(&world.db);
    // The STAR starts at HFD: it carries the break, and the pilot's next line goes in front of
    // it, on the free line, where it closes the gap.
    ASSERT_EQ(Entries(route.entries), "DCT>DPK MERIT2>MERIT*");
    EXPECT_EQ(route.FreeIndex(), 1u);
    route.AppendEntry("", world.Fix("HFD"));
    EXPECT_EQ(Entries(route.entries), "DCT>DPK DCT>HFD MERIT2>MERIT*");
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DCT>DPK DCT>HFD MERIT2>MERIT");
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK HFD MERIT");
    ASSERT_TRUE(route.DeleteEntry(0));
    route.Rebuild(&world.db);
    EXPECT_EQ(Entries(route.entries), "DCT>HFD MERIT2>MERIT");
}

TEST(RouteEdit, ExecuteEraseAndModified) {
    RouteFixture::World world;
    Route modified;
    Route active;
    world.Build(&modified, "KJFK 04L DCT DPK J1 HFD KEWR");
    modified.Rebuild(&world.db);
    EXPECT_FALSE(IsModified(modified, active)) << "nothing executed yet";
    modified.Activate();
    EXPECT_EQ(modified.status, kRouteActivated);
    modified.activeLegIndex = 3;
    Execute(&modified, &active);
    EXPECT_EQ(modified.status, kRouteExecuted);
    EXPECT_EQ(active.status, kRouteExecuted);
    EXPECT_EQ(active.activeLegIndex, 0u);
    EXPECT_EQ(Idents(active.legs), "04L DPK MERIT HFD");
    EXPECT_FALSE(IsModified(modified, active));

    modified.AppendEntry("V2", world.Fix("SAX"));
    EXPECT_TRUE(IsModified(modified, active)) << "a new entry counts before the rebuild";
}

TEST(RouteEdit, EditAfterExecIsModifiedUntilErase) {
    RouteFixture::World world;
    Route modified;
    Route active;
    world.Build(&modified, "KJFK 04L DCT DPK J1 HFD KEWR");
    modified.Activate();
    modified.Rebuild(&world.db);
    Execute(&modified, &active);

    struct Edit {
        const char* name;
        void (*apply)(RouteFixture::World&, Route&);
    };
    const Edit edits[] = {
        {"append an entry", [](RouteFixture::World& w, Route& r) { r.AppendEntry("V2", w.Fix("SAX")); }},
        {"change an exit", [](RouteFixture::World& w, Route& r) { (void)r.SetEntry(1, "J1", w.Fix("MERIT")); }},
        {"delete an entry", [](RouteFixture::World&, Route& r) { (void)r.DeleteEntry(1); }},
        {"new destination", [](RouteFixture::World& w, Route& r) { r.SetDestination(w.AirportOf("KJFK")); }},
        {"add an approach",
         [](RouteFixture::World& w, Route& r) {
             r.SetArrivalProcedures(nullptr, nullptr, nullptr, w.Approach("I22L"), nullptr);
         }},
        // Changes that leave every leg where it was still wait for EXEC.
        {"arrival runway",
         [](RouteFixture::World& w, Route& r) {
             r.SetArrivalProcedures(w.db.FindRunway(w.AirportOf("KEWR"), "22L"), nullptr, nullptr, nullptr, nullptr);
         }},
        {"flight number", [](RouteFixture::World&, Route& r) { (void)r.SetFlightNumber("VN9"); }},
        {"departure runway",
         [](RouteFixture::World& w, Route& r) { (void)r.SetDepartureRunway(w.db.FindRunway(w.AirportOf("KJFK"), "22R")); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply(world, modified);
        modified.Rebuild(&world.db);
        EXPECT_TRUE(IsModified(modified, active));
        Erase(&modified, &active);
        EXPECT_FALSE(IsModified(modified, active));
        EXPECT_EQ(Idents(modified.legs), "04L DPK MERIT HFD");
    }
}

// The SID belongs to its runway: a runway it does not serve takes it out, with its transition,
// and the route then starts at the new runway.
TEST(RouteEdit, NewRunwayDropsTheSidThatDoesNotServeIt) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L DCT BRIGS");
    Airport* kjfk = world.AirportOf("KJFK");
    route.SetDepartureProcedures(world.db.FindRunway(kjfk, "04L"), world.Sid("DPK1"), world.Sid("DPK1", "BRIGS"));
    EXPECT_FALSE(route.SetDepartureRunway(world.db.FindRunway(kjfk, "04L"))) << "the same runway keeps it";
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.legs), "04L DPK BRIGS");
    EXPECT_TRUE(route.SetDepartureRunway(world.db.FindRunway(kjfk, "22R")));
    EXPECT_EQ(route.departure.sid, nullptr);
    EXPECT_EQ(route.departure.sidTransition, nullptr);
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.legs), "22R BRIGS");
}

TEST(RouteEdit, ImageCopyHoldsThePublicPart) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK 04L DCT DPK J1 HFD KEWR 22L");
    ASSERT_TRUE(route.SetFlightNumber("VN42"));
    route.Activate();
    route.Rebuild(&world.db);
    RouteImage image;
    route.CopyImage(&image);
    EXPECT_EQ(image.departure, route.departure);
    EXPECT_EQ(image.arrival, route.arrival);
    EXPECT_EQ(image.flightNumber, "VN42");
    EXPECT_EQ(image.status, kRouteActivated);
    EXPECT_EQ(image.legs, route.legs);
    EXPECT_EQ(image.activeLegIndex, 0u);
    route.CopyImage(nullptr);
}

TEST(RouteEdit, ReferenceElevationOfTheNearerAirport) {
    RouteFixture::World world;
    Route route;
    float elevationFt = -1.0f;
    EXPECT_FALSE(ReferenceElevation(route, 40.0, -73.0, &elevationFt)) << "no airports";
    EXPECT_EQ(elevationFt, -1.0f);
    struct Case {
        const char* line;
        double latitudeDeg;
        float expectedFt;
    };
    const Case cases[] = {
        {"KJFK KEWR", 40.2, 13.0f},  // nearer the origin
        {"KJFK KEWR", 41.9, 18.0f},  // nearer the destination
        {"KJFK KEWR", 41.0, 13.0f},  // half way: the origin
        {"KJFK", 41.9, 13.0f},       // no destination
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.latitudeDeg));
        world.Build(&route, c.line);
        ASSERT_TRUE(ReferenceElevation(route, c.latitudeDeg, -73.0, &elevationFt));
        EXPECT_EQ(elevationFt, c.expectedFt);
    }
}

TEST(RouteGeometry, CourseQuadrants) {
    struct Case {
        const char* name;
        double lat2;
        double lon2;
        double low;
        double high;
    };
    const Case cases[] = {
        {"north", 41.0, -73.0, 0.0, 1e-9},       {"south", 39.0, -73.0, 180.0 - 1e-9, 180.0 + 1e-9},
        {"east", 40.0, -72.0, 89.0, 90.0},       {"west", 40.0, -74.0, 270.0, 271.0},
        {"north-west", 41.0, -74.0, 270.0, 360.0}, {"itself", 40.0, -73.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double course = RouteGeometry::InitialCourseDeg(40.0, -73.0, c.lat2, c.lon2);
        EXPECT_GE(course, c.low) << c.name;
        EXPECT_LE(course, c.high) << c.name;
    }
    EXPECT_NEAR(RouteGeometry::DistanceNm(0.0, 0.0, 0.0, 180.0), 3441.0353971260033 * 3.14159265358979323846, 1e-6);
}

// Pages edit on the simulation thread while the rebuild runs without the lock; an edit that
// lands meanwhile must win, never a stale result.
TEST(RouteEdit, EditsDuringRebuildsAreNeverLost) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT DPK J1 HFD");
    std::atomic<bool> done{false};
    std::thread rebuilder([&] {
        while (!done.load()) route.Rebuild(&world.db);
    });
    for (int i = 0; i < 2000; ++i) {
        (void)route.SetEntry(1, "J1", world.Fix(i % 2 ? "HFD" : "MERIT"));
    }
    done = true;
    rebuilder.join();
    route.Rebuild(&world.db);
    EXPECT_EQ(Idents(route.allLegs), "KJFK DPK MERIT HFD");
    EXPECT_EQ(route.built, 1);
}

}  // namespace

// Runway texts of procedure files: which runways a procedure serves, and the short label that
// tells same-named procedures apart on the DEP/ARR pages.
TEST(ProcedureRunways, ServedRunwaysAndLabels) {
    struct Case {
        const char* text;
        const char* runway;
        bool serves;
        const char* label;
    };
    const Case cases[] = {
        {"", "31L", true, ""},              // no runway text: every runway
        {"04R", "04R", true, "04R"},
        {"04R", "04L", false, "04R"},
        {"31L,31R", "31r", true, "31B"},    // both sides of one number, any case
        {"31L,31R", "13L", false, "31B"},
        {"RW22L", "22L", true, "22L"},      // the file's "RW" prefix
        {"04L, 22R", "22R", true, "04L"},   // different numbers: the first one
        {"13", "13", true, "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.runway);
        EXPECT_EQ(ServesRunway(c.text, c.runway), c.serves);
        EXPECT_EQ(RunwayLabel(c.text), c.label);
    }
}

// The display legs leave out breaks and fixes without a position, so an index into them is
// not an index into the flattened legs: each display leg is found by its leg.
TEST(RouteLegs, FlattenedIndexOfEachDisplayLeg) {
    struct Case {
        const char* name;
        const char* line;
        bool sidAndArrival;
        const char* expected;  // flattened index of each display leg, "-" for none
    };
    const Case cases[] = {
        // 04L DPK BRIGS SAX HFD MERIT - HFD MERIT 22L: the break shifts the approach by one.
        {"break before the approach", "KJFK 04L DCT BRIGS DCT SAX KEWR", true, "0 1 2 3 4 5 7 8 9"},
        // The runway is the origin but no leg of the list when the first entry starts nowhere.
        {"origin not among the legs", "KJFK 04L J1 HFD", false, "-"},
        // A DIRECT from the runway starts with the runway itself.
        {"direct from the runway", "KJFK 04L DCT DPK J1 HFD", false, "0 1 2 3"},
        // The airway after a break: KJFK DPK MERIT - SAX.
        {"airway that cannot be flown", "KJFK DCT DPK DCT MERIT J1 SAX DCT SAX", false, "0 1 2 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFixture::World world;
        Route route;
        world.Build(&route, c.line);
        if (c.sidAndArrival) {
            route.SetDepartureProcedures(world.db.FindRunway(world.AirportOf("KJFK"), "04L"), world.Sid("DPK1"),
                                         world.Sid("DPK1", "BRIGS"));
            route.SetArrivalProcedures(world.db.FindRunway(world.AirportOf("KEWR"), "22L"), world.Star("MERIT2"),
                                       world.Star("MERIT2", "SAX"), world.Approach("I22L"),
                                       world.Approach("I22L", "HFD"));
        }
        route.Rebuild(&world.db);
        const std::vector<int64_t> indices = FlattenedIndices(route);
        ASSERT_EQ(indices.size(), route.legs.size());
        std::string text;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (!text.empty()) text += ' ';
            text += indices[i] < 0 ? "-" : std::to_string(indices[i]);
            if (indices[i] >= 0) {
                EXPECT_EQ(route.allLegs[static_cast<size_t>(indices[i])].fix, route.legs[i].fix) << i;
            }
        }
        EXPECT_EQ(text, c.expected);
    }
}

// DELETE on a break, or a fix typed into it, from the LEGS page.
TEST(RouteLegs, BreaksClosedAndFilled) {
    struct Case {
        const char* name;
        const char* line;
        const char* star;     // STAR of KEWR, or null
        const char* fill;     // fix typed into the break, or null for DELETE
        bool accepted;
        const char* entries;  // after the rebuild
        const char* allLegs;
    };
    const Case cases[] = {
        {"airway that cannot be flown becomes a DIRECT to its exit", "KJFK DCT DPK DCT MERIT J1 SAX", nullptr, nullptr,
         true, "DCT>DPK DCT>MERIT DCT>SAX", "KJFK DPK MERIT SAX"},
        {"airway without an exit goes", "KJFK DCT DPK J1 - DCT SAX", nullptr, nullptr, true, "DCT>DPK DCT>SAX",
         "KJFK DPK SAX"},
        {"STAR joined by a DIRECT to its first fix", "KJFK DCT DPK KEWR", "MERIT2", nullptr, true,
         "DCT>DPK DCT>HFD MERIT2>MERIT", "KJFK DPK HFD MERIT"},
        {"fix typed into the break before the STAR", "KJFK DCT DPK KEWR", "MERIT2", "SAX", true,
         "DCT>DPK DCT>SAX MERIT2>MERIT*", "KJFK DPK SAX - HFD MERIT"},
        {"fix typed in front of an airway without an exit", "KJFK DCT DPK J1 -", nullptr, "MERIT", true,
         "DCT>DPK DCT>MERIT J1>?*", "KJFK DPK MERIT -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteFixture::World world;
        Route route;
        world.Build(&route, c.line);
        if (c.star) route.SetArrivalProcedures(nullptr, world.Star(c.star), nullptr, nullptr, nullptr);
        route.Rebuild(&world.db);
        const auto gap = std::find_if(route.allLegs.begin(), route.allLegs.end(),
                                      [](const RouteLeg& leg) { return !leg.fix; });
        ASSERT_NE(gap, route.allLegs.end());
        const size_t index = static_cast<size_t>(gap - route.allLegs.begin());
        EXPECT_FALSE(route.CloseDiscontinuity(index - 1)) << "a fix is no break";
        const bool accepted =
            c.fill ? route.FillDiscontinuity(index, world.Fix(c.fill)) : route.CloseDiscontinuity(index);
        EXPECT_EQ(accepted, c.accepted);
        route.Rebuild(&world.db);
        EXPECT_EQ(Entries(route.entries), c.entries);
        EXPECT_EQ(Idents(route.allLegs), c.allLegs);
    }
}

// An approach that does not join the STAR before it: no pilot's line goes between them.
TEST(RouteLegs, BreakBetweenStarAndApproachStays) {
    RouteFixture::World world;
    Route route;
    world.Build(&route, "KJFK DCT HFD KEWR");
    route.SetArrivalProcedures(nullptr, world.Star("MERIT2"), nullptr, world.Approach("I22L"),
                               world.Approach("I22L", "HFD"));
    route.Rebuild(&world.db);
    ASSERT_EQ(Idents(route.allLegs), "KJFK HFD MERIT - HFD MERIT 22L");
    EXPECT_FALSE(route.CloseDiscontinuity(3));
    EXPECT_FALSE(route.FillDiscontinuity(3, world.Fix("SAX")));
    EXPECT_EQ(route.built, 1) << "nothing changed";
}

// A hold is part of what EXEC carries over, and it goes with its fix.
TEST(RouteLegs, HoldIsAModificationAndFollowsItsFix) {
    RouteFixture::World world;
    Route modified;
    Route active;
    world.Build(&modified, "KJFK DCT DPK DCT MERIT KEWR");
    modified.Rebuild(&world.db);
    Execute(&modified, &active);
    EXPECT_FALSE(IsModified(modified, active));
    RouteHold hold;
    hold.fix = world.Fix("MERIT");
    hold.inboundCourseDeg = 0.0f;
    modified.SetHold(hold);
    modified.Rebuild(&world.db);
    EXPECT_TRUE(IsModified(modified, active));
    Execute(&modified, &active);
    EXPECT_EQ(active.hold, hold);
    ASSERT_TRUE(modified.DeleteEntry(1));
    modified.Rebuild(&world.db);
    EXPECT_EQ(modified.hold.fix, nullptr) << "MERIT left the route";
    Erase(&modified, &active);
    EXPECT_EQ(modified.hold, hold);
}
