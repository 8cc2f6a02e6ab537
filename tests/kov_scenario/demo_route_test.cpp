// The CO ROUTE "." demonstration route against a small database that has its airports, and
// against one that lacks them.
#include <gtest/gtest.h>

#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/demo_route.h"
#include "plugins/kov/route/route.h"

namespace {

// Fixture that builds a database by hand, with no loader: each helper allocates the object, fills
// in ident and position, and hands it to the database or to its parent airport.
class DemoRoute : public ::testing::Test {
protected:
    ~DemoRoute() override { db.Unload(); }

    template <typename Object>
    Object* Add(const std::string& ident, double lat, double lon) {
        auto* object = new Object();
        object->ident = ident;
        object->latitude = lat;
        object->longitude = lon;
        // The index is the object count before the add, so the first object gets 0 and the second
        // 1.
        object->index = static_cast<uint32_t>(db.GetObjects().size());
        db.AddObject(object);
        return object;
    }

    Runway* AddRunway(Airport* airport, const std::string& ident) {
        auto* runway = new Runway();
        runway->ident = ident;
        // A runway sits on its airport's coordinates, so any leg to or from it measures from the
        // airport.
        runway->latitude = airport->latitude;
        runway->longitude = airport->longitude;
        airport->runways.push_back(runway);
        return runway;
    }

    // Each airway has one segment, from one fix to the next in that order.
    void AddAirway(const std::string& name, NavObject* from, NavObject* to) {
        auto* airway = new Airway();
        airway->name = name;
        auto* segment = new AirwaySegment();
        segment->from = from;
        segment->to = to;
        airway->segments.push_back(segment);
        db.GetAirways().push_back(airway);
    }

    /// Both airports with their runways and procedures (already loaded), the airways and fixes.
    void AddDemonstrationData() {
        // Origin, destination and two airways that meet at PLB: A585 runs ENTRY to PLB and W12E
        // runs PLB to BIDAK.
        Airport* origin = Add<Airport>("WIBB", 0.46, 101.44);
        Airport* destination = Add<Airport>("WIII", -6.12, 106.65);
        AddRunway(origin, "36");
        AddRunway(origin, "18");
        Runway* runway25R = AddRunway(destination, "25R");
        Waypoint* entry = Add<Waypoint>("ENTRY", 0.0, 102.0);
        Waypoint* plb = Add<Waypoint>("PLB", -2.9, 104.7);
        Waypoint* bidak = Add<Waypoint>("BIDAK", -5.0, 105.8);
        Waypoint* finalFix = Add<Waypoint>("FINAL", -6.0, 106.9);
        AddAirway("A585", entry, plb);
        AddAirway("W12E", plb, bidak);

        // Procedures that join the airways up, already loaded (the database has no loader).
        auto* departures = new Procedures();
        // Each procedure joins the next piece at a shared fix. The SID on runway 18 ends at ENTRY,
        // where A585 begins. The STAR starts at BIDAK, where W12E ends, and ends at FINAL, where
        // the approach starts.
        departures->sids.push_back(Procedure{"JATA1A", "18", {Leg(entry)}, {}});
        origin->procedures = departures;
        auto* arrivals = new Procedures();
        arrivals->stars.push_back(Procedure{"BUNI1B", "", {Leg(bidak), Leg(finalFix)}, {}});
        arrivals->approaches.push_back(Procedure{"ILS 25R", "25R", {Leg(finalFix), Leg(runway25R)}, {}});
        destination->procedures = arrivals;
    }

    static ProcedureLeg Leg(NavObject* point) {
        ProcedureLeg leg;
        leg.point = point;
        return leg;
    }

    NavigationDatabaseImpl db{"", "", nullptr};
    Route route;
};

TEST_F(DemoRoute, SetsUpTheWholeFlightPlan) {
    AddDemonstrationData();
    // A stale flight number and an entry to WIII go in first, so the test can show that loading
    // replaces them.
    route.flightNumber = "OLD1";
    route.AppendEntry("", db.FindAirport("WIII"));
    ASSERT_TRUE(PEX::LoadDemonstrationRoute(&route, &db));

    EXPECT_EQ(route.companyRoute, ".");
    EXPECT_EQ(route.flightNumber, "");
    // Zero means the loaded route still waits for Rebuild, which sets built to 1.
    EXPECT_EQ(route.built, 0);
    ASSERT_TRUE(route.departure.airport && route.departure.departureRunway && route.departure.sid);
    EXPECT_EQ(route.departure.airport->ident, "WIBB");
    EXPECT_EQ(route.departure.departureRunway->ident, "18");
    EXPECT_EQ(route.departure.sid->name, "JATA1A");
    ASSERT_TRUE(route.arrival.airport && route.arrival.arrivalRunway && route.arrival.star && route.arrival.approach);
    EXPECT_EQ(route.arrival.airport->ident, "WIII");
    EXPECT_EQ(route.arrival.arrivalRunway->ident, "25R");
    EXPECT_EQ(route.arrival.star->name, "BUNI1B");
    EXPECT_EQ(route.arrival.approach->name, "ILS 25R");
    // Only the two airway lines are entries; the SID, STAR and approach are stored as procedures,
    // not as lines.
    ASSERT_EQ(route.entries.size(), 2u);
    EXPECT_EQ(route.entries[0].via, "A585");
    ASSERT_NE(route.entries[0].to, nullptr);
    EXPECT_EQ(route.entries[0].to->ident, "PLB");
    EXPECT_EQ(route.entries[1].via, "W12E");
    ASSERT_NE(route.entries[1].to, nullptr);
    EXPECT_EQ(route.entries[1].to->ident, "BIDAK");

    // The rebuild joins it up: SID, both airways, STAR and approach.
    route.Rebuild(&db);
    // Five entries after the rebuild, in the order SID, A585, W12E, STAR, approach, because each
    // piece ends where the next begins.
    ASSERT_EQ(route.entries.size(), 5u);
    EXPECT_EQ(route.entries[0].via, "JATA1A");
    EXPECT_EQ(route.entries[3].via, "BUNI1B");
    EXPECT_EQ(route.entries[4].via, "ILS 25R");
}

TEST_F(DemoRoute, WithoutItsAirportsLeavesTheRouteAlone) {
    // Only the origin exists and WIII is missing, so loading fails and leaves flight number,
    // company route and departure as they were.
    Add<Airport>("WIBB", 0.46, 101.44);
    route.flightNumber = "KEEP1";
    route.companyRoute = "MINE";
    EXPECT_FALSE(PEX::LoadDemonstrationRoute(&route, &db));
    EXPECT_EQ(route.flightNumber, "KEEP1");
    EXPECT_EQ(route.companyRoute, "MINE");
    EXPECT_EQ(route.departure.airport, nullptr);
}

}  // namespace
