// simhost's terrain from the sample airports: level fields at their elevations, sea along the low
// coast, hills inland, and every sample runway's 3-degree final clear of the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "simhost/nav_data.h"
#include "simhost/terrain.h"

namespace {

using namespace SimHost;

constexpr double kPi = 3.14159265358979323846;

class SampleTerrain : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nav.LoadAirports(SAMPLE_AIRPORTS));
        ASSERT_GT(nav.Airports().size(), 10u);
        terrain.SetAirports(nav.Airports());
    }
    NavData nav;
    Terrain terrain;
};

TEST_F(SampleTerrain, FieldsAreLevelAtTheirElevation) {
    for (const Airport& a : nav.Airports()) {
        SCOPED_TRACE(a.ident);
        EXPECT_NEAR(terrain.ElevationFt(a.latitudeDeg, a.longitudeDeg), a.elevationFt, 1.0);
        for (const RunwayEnd& end : a.runwayEnds) EXPECT_NEAR(terrain.ElevationFt(end.latitudeDeg, end.longitudeDeg), a.elevationFt, 1.0);
    }
}

TEST_F(SampleTerrain, SeaOffTheCoastHillsInland) {
    // The Atlantic off the Rockaways and the Lower Bay, south of Kennedy.
    EXPECT_EQ(terrain.ElevationFt(40.50, -73.75), 0.0);
    EXPECT_EQ(terrain.ElevationFt(40.52, -73.95), 0.0);
    // The Hudson Highlands between Stewart, Poughkeepsie and Westchester.
    double lowest = 1e9, highest = -1e9;
    for (double lat = 41.25; lat <= 41.45; lat += 0.02) {
        for (double lon = -74.2; lon <= -73.8; lon += 0.02) {
            double e = terrain.ElevationFt(lat, lon);
            lowest = std::min(lowest, e);
            highest = std::max(highest, e);
        }
    }
    EXPECT_GT(lowest, 100.0);
    EXPECT_GT(highest - lowest, 150.0) << "hills, not a plain";
}

TEST_F(SampleTerrain, EveryRunwaysThreeDegreeFinalIsClear) {
    for (const Airport& a : nav.Airports()) {
        for (const RunwayEnd& end : a.runwayEnds) {
            SCOPED_TRACE(a.ident + " " + end.designator);
            double back = (end.headingTrueDeg + 180.0) * kPi / 180.0;
            for (double d = 0.2; d <= 15.0; d += 0.1) {
                double lat = end.latitudeDeg + d / 60.0 * std::cos(back);
                double lon = end.longitudeDeg + d / 60.0 * std::sin(back) / std::cos(end.latitudeDeg * kPi / 180.0);
                double path = a.elevationFt + 50.0 + d * 6076.12 * std::tan(3.0 * kPi / 180.0);
                ASSERT_LT(terrain.ElevationFt(lat, lon), path - 100.0) << d << " NM out";
            }
        }
    }
}

}  // namespace
