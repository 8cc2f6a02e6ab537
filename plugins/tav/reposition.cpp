// Great-circle placement on the approach and the timed "setPos" sequence.
#include "plugins/tav/reposition.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"
#include "plugins/tav/tav.h"
#include "varnel/airport.h"
#include "varnel/navigation_database.h"

namespace Tav {

namespace {

// The number of identical position writes queued on each side of the settling pause in SetPos.
constexpr int kSettlingWrites = 100;
constexpr float kSettlingPauseS = 1.0f;

// The aircraft configuration for one distance out on the approach, chosen only by an exact match
// of distanceNm.
struct ApproachRow {
    float distanceNm;
    float airspeedKt;
    int32_t gearHandle;
    int32_t flapsHandleIndex;
    float pitchDeg;
    int32_t onGround;
};

// At 0 nm the aircraft is on the ground with gear handle 1. At 3 nm it is at 140 kt with flaps
// index 6. From 7 nm out the gear handle is 0 and the flaps index falls to 0 at 15 nm.
const ApproachRow kApproachRows[] = {
    {0, 0, 1, 0, 0, 1},      {3, 140, 1, 6, -5, 0},  {5, 150, 1, 4, -5, 0},
    {7, 170, 0, 2, -5, 0},   {10, 190, 0, 1, -5, 0}, {15, 230, 0, 0, -5, 0},
};
// Used when no row matches; its distance field is never compared.
const ApproachRow kOtherDistance = {0, 220, 0, 0, -5, 0};

}  // namespace

float CourseDifferenceDeg(float a, float b) {
    // remainder puts the difference in -180..180 and fabs makes it 0..180. For a = 350 and b = 10,
    // 340 becomes -20 and then 20. A non-finite result gives 0.
    double difference = std::fabs(std::remainder(static_cast<double>(a) - b, 360.0));
    return std::isfinite(difference) ? static_cast<float>(difference) : 0.0f;
}

double AlongCourseNm(double lineLatitudeDeg, double lineLongitudeDeg, float courseDeg, double latitudeDeg,
                     double longitudeDeg) {
    // Spherical right triangle from the line's point L to the point P and its foot F on the line:
    // tan(LF) = tan(LP) cos(angle at L).
    double distance = Geo::CentralAngleRad(lineLatitudeDeg, lineLongitudeDeg, latitudeDeg, longitudeDeg);
    double bearingDeg = Geo::InitialCourseDeg(lineLatitudeDeg, lineLongitudeDeg, latitudeDeg, longitudeDeg);
    // The angle at L between the bearing to P and the line's course.
    double angle = (bearingDeg - courseDeg) * Geo::kDegToRad;
    // atan2 keeps the sign, so a P more than 90 degrees off the course gives a negative distance.
    // The central angle times the Earth radius gives nautical miles.
    return std::atan2(std::sin(distance) * std::cos(angle), std::cos(distance)) * Geo::kSceneryEarthRadiusNm;
}

DataSetPosition ApproachPosition(double latitudeDeg, double longitudeDeg, float courseDeg, float distanceNm,
                                 bool* known) {
    // courseDeg + 180 places the point behind the reference, out on the approach against the
    // course.
    Geo::LatLon place =
        Geo::DestinationPoint(latitudeDeg, longitudeDeg, courseDeg + 180.0, distanceNm, Geo::kSceneryEarthRadiusNm);
    const ApproachRow* row = &kOtherDistance;
    for (const ApproachRow& candidate : kApproachRows) {
        // Exact float equality: 3 matches its row, but 3.5 falls back to kOtherDistance.
        if (candidate.distanceNm == distanceNm) row = &candidate;
    }
    if (known) *known = row != &kOtherDistance;

    DataSetPosition position;
    position.latitude = place.latitudeDeg;
    position.longitude = place.longitudeDeg;
    // Example: 3 nm gives 3 * 318 = 954 ft above ground.
    position.altitudeAboveGround = static_cast<float>(distanceNm * kHeightPerDistanceFtPerNm);
    position.pitch = row->pitchDeg;
    position.bank = 0.0f;
    position.headingTrue = courseDeg;
    position.airspeedTrue = row->airspeedKt;
    position.gearHandle = row->gearHandle;
    position.flapsHandleIndex = row->flapsHandleIndex;
    position.onGround = row->onGround;
    return position;
}

std::string TAV::SetPos() {
    // The value must have exactly four "_" fields; fields[1] names a runway or a parking spot and
    // fields[3] the distance.
    std::vector<std::string> fields = SplitFields(value);
    if (fields.size() != 4) {
        Log(kLogWarning, "WebServer", "Unable to parse setPos request");
        return std::string();
    }
    Airport* airport = navDatabase->FindAirport(fields[0].c_str());
    if (airport == nullptr) return std::string();
    Runway* runway = navDatabase->FindRunway(airport, fields[1].c_str());
    // Both lookups use the same name, and a runway found wins below.
    Parking* parking = navDatabase->FindParking(airport, fields[1].c_str());
    double distance = ReadDecimal(fields[3]);
    // Magnitudes of 1e6 nm or more become 0, which keeps the float cast in range.
    float distanceNm = std::fabs(distance) < 1e6 ? static_cast<float>(distance) : 0.0f;

    double latitude, longitude;
    float course;
    // Distance from the reference point to where distanceNm is counted from, along the course.
    double onCourseExtraNm = 0.0;
    if (runway != nullptr) {
        latitude = runway->latitude;
        longitude = runway->longitude;
        course = runway->heading;
        // The localiser is handled only for a distance out, a runway with an ILS frequency, and a
        // localiser more than 1 degree off the runway heading.
        if (distanceNm > 0 && runway->ilsFrequency != 0.0f &&
            CourseDifferenceDeg(runway->localizerHeading, runway->heading) > 1.0f) {
            // An offset localiser: the aircraft goes onto its course, the distance still counted
            // from the threshold (abeam on the course), so the height gives the glide path to
            // the runway. Measured back from the antenna, the point lies on the course itself.
            course = runway->localizerHeading;
            latitude = runway->ilsLatitude;
            longitude = runway->ilsLongitude;
            // Example: a threshold 2 nm behind the antenna along the course gives AlongCourseNm -2
            // and an extra of 2. A 5 nm request then lands 7 nm back from the antenna, abeam 5 nm
            // from the threshold.
            onCourseExtraNm = -AlongCourseNm(latitude, longitude, course, runway->latitude, runway->longitude);
        }
        // The published approach to this runway is offset from its centreline.
        if (airport->ident == "LPMA" && runway->ident == "05" && distanceNm > 0) {
            latitude = runway->latitude;
            longitude = runway->longitude;
            course = 20.0f;
            onCourseExtraNm = 0.0;
        }
    } else if (parking != nullptr) {
        latitude = parking->latitude;
        longitude = parking->longitude;
        course = parking->parkingHeading;
    } else {
        return std::string();
    }

    bool known = true;
    // Height and configuration always come from distanceNm itself; the second call below supplies
    // only the place.
    DataSetPosition position = ApproachPosition(latitude, longitude, course, distanceNm, &known);
    if (!known) Log(kLogError, "WebServer", "Incorrect distance.");
    if (onCourseExtraNm != 0.0) {
        DataSetPosition onCourse =
            ApproachPosition(latitude, longitude, course, static_cast<float>(distanceNm + onCourseExtraNm), nullptr);
        position.latitude = onCourse.latitude;
        position.longitude = onCourse.longitude;
    }

    // Each queued command runs on a later simulation step, in this order: pause, one write,
    // scenery reload, 100 writes, a one-second wait, 100 more writes. The reply is empty because
    // the move happens later on the main thread.
    Queue(std::make_shared<CommandSetPause>(system));
    Queue(std::make_shared<CommandSetPos>(system, position));
    Queue(std::make_shared<CommandReload>(system));
    for (int i = 0; i < kSettlingWrites; ++i) Queue(std::make_shared<CommandSetPos>(system, position));
    Queue(std::make_shared<CommandSleep>(kSettlingPauseS));
    for (int i = 0; i < kSettlingWrites; ++i) Queue(std::make_shared<CommandSetPos>(system, position));
    return std::string();
}

}  // namespace Tav
