// Lookups of the navigation database: airport set, position index, fixes, airways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/navdata/log_has.h"

namespace {

// Builds one object of type T at the given position and hands it to the database; the index is the
// object count before AddObject, so it equals the object's place in GetObjects(), and the first
// object gets 0.
template <typename T>
T* Add(NavigationDatabaseImpl& db, const char* ident, double lat, double lon) {
    T* object = new T();
    object->ident = ident;
    object->latitude = lat;
    object->longitude = lon;
    object->index = static_cast<uint32_t>(db.GetObjects().size());
    db.AddObject(object);
    return object;
}

// Add never sets type, so the kNavAirport checked at the end comes from Airport itself or from
// AddObject; a null ident is answered with null rather than dereferenced.
TEST(NavigationDatabase, FindAirportIgnoresCase) {
    NavigationDatabaseImpl db("", "", nullptr);
    Airport* kjfk = Add<Airport>(db, "KJFK", 40.6, -73.8);
    EXPECT_EQ(db.FindAirport("kjfk"), kjfk);
    EXPECT_EQ(db.FindAirport("KJFK"), kjfk);
    EXPECT_EQ(db.FindAirport("KLGA"), nullptr);
    EXPECT_EQ(db.FindAirport(nullptr), nullptr);
    EXPECT_EQ(kjfk->index, 0u);
    EXPECT_EQ(kjfk->type, static_cast<uint32_t>(kNavAirport));
}

// Enough airports to grow the set several times: each is found by its ident in any case, and
// of two with one ident the first stays, as the list order has it.
TEST(NavigationDatabase, AirportSetKeepsTheFirstOfAnIdentAcrossGrowth) {
    // A thousand idents "K000" to "K999", each at its own longitude, make the set grow several
    // times before the lookups run.
    NavigationDatabaseImpl db("", "", nullptr);
    std::vector<Airport*> airports;
    for (int i = 0; i < 1000; ++i) {
        char ident[8];
        std::snprintf(ident, sizeof ident, "K%03d", i);
        airports.push_back(Add<Airport>(db, ident, 0.0, i * 0.01));
    }
    // A lowercase duplicate of K500 comes after the original; the loop below still expects
    // airports[500] for "k500", so the later one never replaces the earlier.
    Add<Airport>(db, "k500", 1.0, 1.0);
    for (int i = 0; i < 1000; ++i) {
        char lower[8];
        std::snprintf(lower, sizeof lower, "k%03d", i);
        ASSERT_EQ(db.FindAirport(lower), airports[i]) << lower;
    }
    // "K1000" has four digits and so matches none of the generated idents; the empty ident finds
    // nothing either.
    EXPECT_EQ(db.FindAirport("K1000"), nullptr);
    EXPECT_EQ(db.FindAirport(""), nullptr);
    // Clear empties the airport set too, so an ident that was found a moment ago is gone.
    db.Clear();
    EXPECT_EQ(db.FindAirport("K500"), nullptr);
}

// The position is compared exactly: moving the latitude up by a single representable double
// (nextafter) already misses, and the ident comparison here is case-sensitive, unlike FindAirport.
TEST(NavigationDatabase, FindObjectAtNeedsBitIdenticalPosition) {
    NavigationDatabaseImpl db("", "", nullptr);
    Waypoint* wp = Add<Waypoint>(db, "MERIT", 41.381944, -73.137222);
    EXPECT_EQ(db.FindObjectAt("MERIT", 41.381944, -73.137222), wp);
    EXPECT_EQ(db.FindObjectAt("MERIT", std::nextafter(41.381944, 90.0), -73.137222), nullptr);
    EXPECT_EQ(db.FindObjectAt("merit", 41.381944, -73.137222), nullptr);  // case-sensitive
}

// The navaid is added first, yet it comes last: all waypoints precede navaids, waypoints keep
// their insertion order, and the ident matches without regard to case ("dpk" is included).
TEST(NavigationDatabase, FindFixesPrefersAirportThenWaypointsThenNavaids) {
    NavigationDatabaseImpl db("", "", nullptr);
    Navaid* navaid = Add<Navaid>(db, "DPK", 40.79, -73.30);
    Waypoint* first = Add<Waypoint>(db, "DPK", 10.0, 10.0);
    Waypoint* second = Add<Waypoint>(db, "dpk", 11.0, 11.0);
    std::vector<NavObject*> fixes = db.FindFixes("DPK");
    ASSERT_EQ(fixes.size(), 3u);
    EXPECT_EQ(fixes[0], first);
    EXPECT_EQ(fixes[1], second);
    EXPECT_EQ(fixes[2], navaid);

    // Once an airport has the ident, FindFixes returns the airport alone, leaving out the earlier
    // waypoint KJFK.
    Add<Waypoint>(db, "KJFK", 1.0, 1.0);
    Airport* airport = Add<Airport>(db, "KJFK", 40.6, -73.8);
    fixes = db.FindFixes("kjfk");
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0], airport);
    EXPECT_TRUE(db.FindFixes("NONE").empty());
}

// Runways and parkings live only in the airport's own lists, never in the database's objects; both
// lookups compare idents without regard to case and return null for a null airport.
TEST(NavigationDatabase, RunwayAndParkingLookups) {
    NavigationDatabaseImpl db("", "", nullptr);
    Airport* airport = Add<Airport>(db, "KJFK", 40.6, -73.8);
    for (const char* ident : {"04L", "22R"}) {
        Runway* runway = new Runway();
        runway->ident = ident;
        airport->runways.push_back(runway);
    }
    Parking* parking = new Parking();
    parking->ident = "GATE A 4";
    airport->parkings.push_back(parking);
    EXPECT_EQ(db.FindRunway(airport, "22r"), airport->runways[1]);
    EXPECT_EQ(db.FindRunway(airport, "13"), nullptr);
    EXPECT_EQ(db.FindRunway(nullptr, "04L"), nullptr);
    EXPECT_EQ(db.FindParking(airport, "gate a 4"), parking);
    EXPECT_EQ(db.FindParking(nullptr, "GATE A 4"), nullptr);
}

// Airways go straight into GetAirways(); "J80" and "j80" are separate entries that one name lookup
// finds together.
TEST(NavigationDatabase, AirwayLookups) {
    NavigationDatabaseImpl db("", "", nullptr);
    Waypoint* a = Add<Waypoint>(db, "AAA", 1, 1);
    Waypoint* b = Add<Waypoint>(db, "BBB", 2, 2);
    Waypoint* c = Add<Waypoint>(db, "CCC", 3, 3);
    for (const char* name : {"J80", "V16", "j80"}) {
        Airway* airway = new Airway();
        airway->name = name;
        db.GetAirways().push_back(airway);
    }
    db.GetAirways()[0]->segments.push_back(new AirwaySegment{a, b, 0, 0, 0});
    db.GetAirways()[2]->segments.push_back(new AirwaySegment{b, c, 0, 0, 0});
    EXPECT_EQ(db.FindAirways("J80").size(), 2u);
    // CCC is the "to" end of a segment of the second J80 entry, so the fix search covers every
    // airway with the name, in any case.
    EXPECT_EQ(db.FindAirwayFix("J80", "ccc"), c);
    EXPECT_EQ(db.FindAirwayFix("J80", "AAA"), nullptr);  // only segment ends ("to") count
    EXPECT_EQ(db.FindAirwayFix("V16", "BBB"), nullptr);
}

// Unload must free the runways, parkings and procedures the airport owns as well as the objects
// and airways, and it clears databaseId and both lookup indexes.
TEST(NavigationDatabase, UnloadFreesEverythingAndLogs) {
    TestSupport::LogCapture log;
    NavigationDatabaseImpl db("", "", nullptr);
    db.databaseId = "AIRAC 1701";
    Airport* airport = Add<Airport>(db, "KJFK", 40.6, -73.8);
    airport->runways.push_back(new Runway());
    airport->parkings.push_back(new Parking());
    airport->procedures = new Procedures();
    Add<Waypoint>(db, "AAA", 1, 1);
    db.GetAirways().push_back(new Airway());
    db.Unload();
    EXPECT_TRUE(Has(log, "info: Unloading KOV database"));
    EXPECT_TRUE(db.GetObjects().empty());
    EXPECT_TRUE(db.GetAirways().empty());
    EXPECT_TRUE(db.databaseId.empty());
    EXPECT_EQ(db.FindAirport("KJFK"), nullptr);
    EXPECT_EQ(db.FindObjectAt("AAA", 1, 1), nullptr);
}

// With R = 3441.0353971260033 the expected value is about 60.057 NM for one degree of latitude at
// the equator.
TEST(NavigationDatabase, DistanceIsHaversineInNauticalMiles) {
    // One degree of latitude on this sphere is R * pi / 180.
    EXPECT_NEAR(NavigationDatabaseImpl::DistanceNm(0, 0, 1, 0), 3441.0353971260033 * 0.017453292519943295, 1e-9);
    EXPECT_NEAR(NavigationDatabaseImpl::DistanceNm(40.64, -73.78, 40.64, -73.78), 0.0, 1e-12);
}

// In the shown expectations, kNavParking and kNavUnknownNavaid both name as "Max".
TEST(NavigationDatabase, TypeNames) {
    EXPECT_STREQ(NavObjectTypeName(kNavVORDME), "VORDME");
    EXPECT_STREQ(NavObjectTypeName(kNavRunway), "RWY");
    EXPECT_STREQ(NavObjectTypeName(kNavParking), "Max");
    EXPECT_STREQ(NavObjectTypeName(kNavUnknownNavaid), "Max");
}

}  // namespace
