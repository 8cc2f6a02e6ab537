// Great-circle distance, initial course and destination point against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Radians in one degree. On a sphere of radius 1.0 a distance equals the central angle in radians,
// so one degree of arc is kDegree.
constexpr double kDegree = kPi / 180.0;

struct DistanceCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double radius;
    // The expected distance, in the units of radius.
    double expected;
};

TEST(GreatCircle, DistancesWorkedOutByHand) {
    // 179.5 and -179.5 are one degree apart across the date line, so the short way round is
    // expected, not 359 degrees.
    const DistanceCase cases[] = {
        {"same point", 47.5, 8.5, 47.5, 8.5, 1.0, 0.0},
        {"one degree along a meridian", 0.0, 0.0, 1.0, 0.0, 1.0, kDegree},
        {"one degree of latitude far north", 60.0, 10.0, 61.0, 10.0, 1.0, kDegree},
        {"one degree on the equator", 0.0, 0.0, 0.0, 1.0, 1.0, kDegree},
        // On 60 degrees north a parallel has half the equator's length; a short arc is nearly it.
        {"short arc on 60 north", 60.0, 0.0, 60.0, 0.01, 1.0, 0.005 * kDegree},
        {"quarter of the equator", 0.0, 0.0, 0.0, 90.0, 1.0, kPi / 2},
        {"equator to pole", 0.0, 33.0, 90.0, 0.0, 1.0, kPi / 2},
        {"pole to pole", 90.0, 0.0, -90.0, 0.0, 1.0, kPi},
        {"antipodes", 10.0, 20.0, -10.0, -160.0, 1.0, kPi},
        {"across the date line", 0.0, 179.5, 0.0, -179.5, 1.0, kDegree},
        {"radius scales the result", 0.0, 0.0, 1.0, 0.0, Geo::kEarthRadiusNm, 60.0574},
        {"the simulator's sphere", 0.0, 0.0, 1.0, 0.0, Geo::kSimulatorEarthRadiusNm, 60.0405},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With a real radius the expected values are given to four decimals, so the tolerance is
        // 1e-4 absolute. On the unit sphere it is relative, 1e-7 of the value, plus 1e-12, so the
        // same-point case (expected 0) still has a tolerance above zero.
        double tolerance = c.radius > 1.0 ? 1e-4 : 1e-7 * c.expected + 1e-12;
        EXPECT_NEAR(Geo::Distance(c.lat1, c.lon1, c.lat2, c.lon2, c.radius), c.expected, tolerance);
        // Swapping the endpoints must give the same distance.
        EXPECT_NEAR(Geo::Distance(c.lat2, c.lon2, c.lat1, c.lon1, c.radius), c.expected, tolerance) << "reversed";
    }
}

TEST(GreatCircle, PositionThatIsNotANumberCountsAsFarthest) {
    // A NaN latitude gives pi, the largest possible central angle.
    EXPECT_DOUBLE_EQ(Geo::CentralAngleRad(NAN, 0.0, 1.0, 1.0), kPi);
}

struct CourseCase {
    const char* name;
    double lat1, lon1, lat2, lon2;
    double expectedDeg;
};

// Courses are degrees clockwise from north in the range 0 to 360. So west is 270 and the
// south-west diagonal is 180 plus the diagonal, never a negative angle.
TEST(GreatCircle, InitialCoursesWorkedOutByHand) {
    // From the equator to (1, 1): tan(course) = sin(1) cos(1) / sin(1) = cos(1 degree).
    const double diagonal = std::atan(std::cos(kDegree)) / kDegree;  // 44.99564
    const CourseCase cases[] = {
        {"north", 0.0, 0.0, 1.0, 0.0, 0.0},
        {"east", 0.0, 0.0, 0.0, 1.0, 90.0},
        {"south", 0.0, 0.0, -1.0, 0.0, 180.0},
        {"west", 0.0, 0.0, 0.0, -1.0, 270.0},
        {"north-east diagonal", 0.0, 0.0, 1.0, 1.0, diagonal},
        {"north-west diagonal", 0.0, 0.0, 1.0, -1.0, 360.0 - diagonal},
        {"south-west diagonal", 0.0, 0.0, -1.0, -1.0, 180.0 + diagonal},
        {"east across the date line", 0.0, 179.5, 0.0, -179.5, 90.0},
        {"towards the pole from anywhere", 40.0, -74.0, 90.0, 0.0, 0.0},
    };
    for (const CourseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Geo::InitialCourseDeg(c.lat1, c.lon1, c.lat2, c.lon2), c.expectedDeg, 1e-6);
    }
    // Checks the hand-worked value itself. It is slightly under 45 because cos(1 degree) is
    // slightly under 1.
    EXPECT_NEAR(diagonal, 44.99564, 1e-5);
}

struct DestinationCase {
    const char* name;
    double lat, lon, courseDeg, distance, radius;
    double expectedLat, expectedLon;
};

TEST(GreatCircle, DestinationPointsWorkedOutByHand) {
    // Longitudes come back wrapped into -180..180: one degree west from -179.5 lands on 179.5.
    // 60.0574 miles at kEarthRadiusNm is one degree of arc, matching the distance case above, so
    // 40 north becomes 41.
    const DestinationCase cases[] = {
        {"one degree north", 0.0, 0.0, 0.0, kDegree, 1.0, 1.0, 0.0},
        {"one degree south", 10.0, 20.0, 180.0, kDegree, 1.0, 9.0, 20.0},
        {"a quarter of the equator east", 0.0, 0.0, 90.0, kPi / 2, 1.0, 0.0, 90.0},
        {"west across the date line", 0.0, -179.5, 270.0, kDegree, 1.0, 0.0, 179.5},
        {"east across the date line", 0.0, 179.5, 90.0, kDegree, 1.0, 0.0, -179.5},
        {"sixty miles north on the suite's sphere", 40.0, -74.0, 0.0, 60.0574, Geo::kEarthRadiusNm, 41.0, -74.0},
        {"no distance", 40.0, -74.0, 123.0, 0.0, Geo::kEarthRadiusNm, 40.0, -74.0},
    };
    for (const DestinationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Geo::LatLon out = Geo::DestinationPoint(c.lat, c.lon, c.courseDeg, c.distance, c.radius);
        EXPECT_NEAR(out.latitudeDeg, c.expectedLat, 1e-5);
        EXPECT_NEAR(out.longitudeDeg, c.expectedLon, 1e-5);
    }
}

TEST(GreatCircle, DestinationAndBackAgree) {
    // Out along a course and a distance, then the distance and course measured back from the
    // start to the point reached are the ones given.
    const double starts[][2] = {{40.64, -73.78}, {-33.9, 151.2}, {64.1, -21.9}, {0.0, 179.9}};
    const double courses[] = {0.0, 45.0, 135.0, 225.0, 300.0};
    for (const auto& start : starts) {
        for (double course : courses) {
            SCOPED_TRACE(testing::Message() << start[0] << "," << start[1] << " course " << course);
            // InitialCourseDeg takes no radius, so only the distance check depends on the sphere,
            // and both of its calls use the same radius.
            Geo::LatLon out = Geo::DestinationPoint(start[0], start[1], course, 250.0, Geo::kSceneryEarthRadiusNm);
            EXPECT_NEAR(Geo::Distance(start[0], start[1], out.latitudeDeg, out.longitudeDeg,
                                      Geo::kSceneryEarthRadiusNm),
                        250.0, 1e-6);
            double back = Geo::InitialCourseDeg(start[0], start[1], out.latitudeDeg, out.longitudeDeg);
            // std::remainder maps the difference into -180..180, so a course returned as 359.9999
            // for 0 still counts as equal.
            EXPECT_NEAR(std::remainder(back - course, 360.0), 0.0, 1e-6);
        }
    }
}

// Counts 60 miles per degree, shortens longitude degrees with latitude (one degree at 60 north is
// 30) and combines the two by Pythagoras: 3 and 4 degrees give 5, which is 300. That holds within
// 1e-9 only if the 4 degrees count at full length, as at the starting latitude of 0.
TEST(FlatDistance, SixtyMilesPerDegreeShrinkingWithLatitude) {
    EXPECT_DOUBLE_EQ(Geo::FlatDistanceNm(0.0, 0.0, 1.0, 0.0), 60.0);
    EXPECT_DOUBLE_EQ(Geo::FlatDistanceNm(0.0, 0.0, 0.0, 1.0), 60.0);
    EXPECT_NEAR(Geo::FlatDistanceNm(60.0, 5.0, 60.0, 6.0), 30.0, 1e-9);
    EXPECT_NEAR(Geo::FlatDistanceNm(0.0, 0.0, 3.0, 4.0), 300.0, 1e-9);
}

}  // namespace
