// The database read back from the cache equals the one loaded from the scenery and the text
// files, object for object and field for field (floats bit for bit), on the sample region
// written with the newer scenery records.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "tests/navdata/log_has.h"
#include "tests/support/temp_folder.h"
#include "tools/bgl_writer/sample_scenery.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::TempFolder;

// Compares raw bytes rather than using ==, so a NaN matches the same NaN and -0.0 differs from
// +0.0.
template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Every field of the common part; where names an object in failure messages.
void ExpectSameCommon(const NavObject& a, const NavObject& b, const std::string& where) {
    EXPECT_EQ(a.objectClass, b.objectClass) << where;
    EXPECT_EQ(a.ident, b.ident) << where;
    EXPECT_EQ(a.name, b.name) << where;
    EXPECT_TRUE(SameBits(a.latitude, b.latitude)) << where;
    EXPECT_TRUE(SameBits(a.longitude, b.longitude)) << where;
    EXPECT_EQ(a.type, b.type) << where;
}

// Messages name the airport by ident, with runway and parking idents added after it. The count
// checks use ASSERT, which returns only from this helper, so the test goes on to the next object.
void ExpectSameAirport(const Airport& a, const Airport& b) {
    const std::string& where = a.ident;
    EXPECT_TRUE(SameBits(a.sceneryValue, b.sceneryValue)) << where;
    ASSERT_EQ(a.runways.size(), b.runways.size()) << where;
    for (size_t i = 0; i < a.runways.size(); ++i) {
        const Runway& x = *a.runways[i];
        const Runway& y = *b.runways[i];
        std::string runway = where + " " + x.ident;
        ExpectSameCommon(x, y, runway);
        EXPECT_TRUE(SameBits(x.elevation, y.elevation)) << runway;
        for (auto field : {&Runway::length, &Runway::heading, &Runway::ilsFrequency, &Runway::localizerHeading}) {
            EXPECT_TRUE(SameBits(x.*field, y.*field)) << runway;
        }
        EXPECT_TRUE(SameBits(x.ilsLatitude, y.ilsLatitude)) << runway;
        EXPECT_TRUE(SameBits(x.ilsLongitude, y.ilsLongitude)) << runway;
    }
    ASSERT_EQ(a.parkings.size(), b.parkings.size()) << where;
    for (size_t i = 0; i < a.parkings.size(); ++i) {
        const Parking& x = *a.parkings[i];
        const Parking& y = *b.parkings[i];
        std::string parking = where + " " + x.ident;
        ExpectSameCommon(x, y, parking);
        EXPECT_TRUE(SameBits(x.elevation, y.elevation)) << parking;
        EXPECT_EQ(x.pushback, y.pushback) << parking;
        EXPECT_EQ(x.number, y.number) << parking;
        EXPECT_TRUE(SameBits(x.parkingHeading, y.parkingHeading)) << parking;
        EXPECT_TRUE(SameBits(x.radius, y.radius)) << parking;
    }
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CacheEquality, CachedDatabaseEqualsTheLoadedOneObjectForObject) {
    // The sample region's folder path comes from the build as a macro.
    std::string region = VARNEL_SAMPLE_REGION_DIR;
    Bgl::File file;
    std::string error;
    ASSERT_TRUE(SampleScenery::FromJson(ReadAll(region + "/airports.json"), &file, &error)) << error;
    // The records current editors write, and the summary section beside them.
    for (Bgl::AirportRecord& airport : file.airports) {
        airport.recordId = 0xAB;
        airport.parkingRecordId = 0xAD;
        for (Bgl::ParkingSpot& spot : airport.parkings) spot.altitudeM = airport.altitudeM;
        for (Bgl::RunwayRecord& runway : airport.runways) runway.recordId = 0x3E;
    }
    file.extraSections.push_back({0xAA, 0, {}});
    TempFolder scenery;
    // The sample scenery, edited in the loop above, is written as the one scenery file, and the
    // text files are copied beside it into a separate writable folder.
    ASSERT_TRUE(Bgl::WriteFile(file, scenery / "sample_region.bgl"));
    TempFolder navdata;
    for (const char* name : {"navaids.txt", "waypoints.txt", "airports.txt", "ats.txt"}) {
        TestSupport::CopyFile(region + "/navdata/" + name, navdata / name);
    }

    Gleanix gleanix;
    NavigationDatabaseImpl loaded(scenery.Path() + "/", navdata.Path() + "/", std::make_shared<NDLoaderVasKOV>());
    {
        LogCapture log;
        // The first database uses the real extractor and must write the cache.
        ASSERT_TRUE(loaded.Load([&](IGleanix** out) {
            *out = &gleanix;
            return true;
        }));
        ASSERT_TRUE(Has(log, "info: Generating binary version"));
    }
    NavigationDatabaseImpl cached(scenery.Path() + "/", navdata.Path() + "/", std::make_shared<NDLoaderVasKOV>());
    {
        LogCapture log;
        // This request fails, so the load could succeed only through the cache; the log checks
        // confirm that the text files were not read either.
        ASSERT_TRUE(cached.Load([](IGleanix**) { return false; }));
        ASSERT_TRUE(Has(log, "info: Loading binary version"));
        ASSERT_FALSE(Has(log, "info: Loading text version"));
    }

    EXPECT_EQ(cached.databaseId, loaded.databaseId);
    EXPECT_EQ(cached.dateRange, loaded.dateRange);
    const auto& a = loaded.GetObjects();
    const auto& b = cached.GetObjects();
    ASSERT_EQ(a.size(), b.size());
    // Guards against an empty or shrunken sample, which would let the comparisons pass without
    // checking anything.
    ASSERT_GT(a.size(), 1700u);
    size_t airports = 0, runways = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        std::string where = std::to_string(i) + " " + a[i]->ident;
        ExpectSameCommon(*a[i], *b[i], where);
        EXPECT_EQ(a[i]->index, b[i]->index) << where;
        // Elevation is compared for every object except waypoints.
        if (a[i]->objectClass != NavObjectClass::kWaypoint) {
            EXPECT_TRUE(SameBits(a[i]->elevation, b[i]->elevation)) << where;
        }
        if (Navaid* x = AsNavaid(a[i])) {
            Navaid* y = AsNavaid(b[i]);
            ASSERT_NE(y, nullptr) << where;
            EXPECT_TRUE(SameBits(x->frequency, y->frequency)) << where;
            EXPECT_EQ(x->flag, y->flag) << where;
        }
        if (Airport* x = AsAirport(a[i])) {
            ASSERT_NE(AsAirport(b[i]), nullptr) << where;
            ExpectSameAirport(*x, *AsAirport(b[i]));
            // Looking up an airport by ident on the cached database must return the cached object
            // itself.
            EXPECT_EQ(cached.FindAirport(x->ident.c_str()), b[i]) << where;
            ++airports;
            runways += x->runways.size();
        }
        // The position index answers on the cached database as on the loaded one.
        EXPECT_EQ(cached.FindObjectAt(b[i]->ident, b[i]->latitude, b[i]->longitude),
                  b[loaded.FindObjectAt(a[i]->ident, a[i]->latitude, a[i]->longitude)->index])
            << where;
    }
    // The sample has 23 airports and 98 runway ends, the same totals the extractor test checks.
    EXPECT_EQ(airports, 23u);
    EXPECT_EQ(runways, 98u);

    const auto& airwaysA = loaded.GetAirways();
    const auto& airwaysB = cached.GetAirways();
    ASSERT_EQ(airwaysA.size(), airwaysB.size());
    for (size_t i = 0; i < airwaysA.size(); ++i) {
        EXPECT_EQ(airwaysA[i]->name, airwaysB[i]->name);
        ASSERT_EQ(airwaysA[i]->segments.size(), airwaysB[i]->segments.size()) << airwaysA[i]->name;
        for (size_t s = 0; s < airwaysA[i]->segments.size(); ++s) {
            const AirwaySegment& x = *airwaysA[i]->segments[s];
            const AirwaySegment& y = *airwaysB[i]->segments[s];
            // The loaded segment's end index picks the cached object, which must be the one the
            // cached segment points at.
            EXPECT_EQ(b[x.from->index], y.from) << airwaysA[i]->name << " " << s;
            EXPECT_EQ(b[x.to->index], y.to) << airwaysA[i]->name << " " << s;
            EXPECT_EQ(x.value1, y.value1);
            EXPECT_EQ(x.value2, y.value2);
            EXPECT_EQ(x.value3, y.value3);
        }
    }
}

}  // namespace
