// Great-circle placement on the approach and the timed "setPos" sequence.
#include "reposition.h"

#include <cmath>
#include <memory>

#include "query_decoder.h"
#include "shared/debug/debug.h"
#include "tav.h"
#include "varnel/airport.h"
#include "varnel/navigation_database.h"

namespace Tav {

namespace {

constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951;
constexpr int kSettlingWrites = 100;
constexpr float kSettlingPauseS = 1.0f;

struct ApproachRow {
    float distanceNm;
    float airspeedKt;
    int32_t gearHandle;
    int32_t flapsHandleIndex;
    float pitchDeg;
    int32_t onGround;
};

const ApproachRow kApproachRows[] = {
    {0, 0, 1, 0, 0, 1},      {3, 140, 1, 6, -5, 0},  {5, 150, 1, 4, -5, 0},
    {7, 170, 0, 2, -5, 0},   {10, 190, 0, 1, -5, 0}, {15, 230, 0, 0, -5, 0},
};
const ApproachRow kOtherDistance = {0, 220, 0, 0, -5, 0};

}  // namespace

DataSetPosition ApproachPosition(double latitudeDeg, double longitudeDeg, float courseDeg, float distanceNm,
                                 bool* known) {
    double phi1 = latitudeDeg * kRadiansPerDegree;
    double lambda1 = longitudeDeg * kRadiansPerDegree;
    double delta = distanceNm / kEarthRadiusNm;
    double theta = (courseDeg + 180.0) * kRadiansPerDegree;
    double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    double lambda2 = lambda1;
    if (std::cos(phi2) != 0.0) {
        double ratio = std::sin(theta) * std::sin(delta) / std::cos(phi2);
        ratio = ratio > 1.0 ? 1.0 : ratio < -1.0 ? -1.0 : ratio;
        lambda2 = std::fmod(lambda1 + std::asin(ratio) + kPi, kTwoPi) - kPi;
    }
    const ApproachRow* row = &kOtherDistance;
    for (const ApproachRow& candidate : kApproachRows) {
        if (candidate.distanceNm == distanceNm) row = &candidate;
    }
    if (known) *known = row != &kOtherDistance;

    DataSetPosition position;
    position.latitude = phi2 * kDegreesPerRadian;
    position.longitude = lambda2 * kDegreesPerRadian;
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
    std::vector<std::string> fields = SplitFields(value);
    if (fields.size() != 4) {
        Log(kLogWarning, "WebServer", "Unable to parse setPos request");
        return std::string();
    }
    Airport* airport = navDatabase->FindAirport(fields[0].c_str());
    if (airport == nullptr) return std::string();
    Runway* runway = navDatabase->FindRunway(airport, fields[1].c_str());
    Parking* parking = navDatabase->FindParking(airport, fields[1].c_str());
    double distance = ReadDecimal(fields[3]);
    float distanceNm = std::fabs(distance) < 1e6 ? static_cast<float>(distance) : 0.0f;

    double latitude, longitude;
    float course;
    if (runway != nullptr) {
        latitude = runway->latitude;
        longitude = runway->longitude;
        course = runway->heading;
        if (distanceNm > 0 && runway->ilsFrequency != 0.0f &&
            std::fabs(runway->localizerHeading - runway->heading) > 1.0f) {
            latitude = runway->ilsLatitude;
            longitude = runway->ilsLongitude;
            course = runway->localizerHeading;
        }
        // The published approach to this runway is offset from its centreline.
        if (airport->ident == "LPMA" && runway->ident == "05" && distanceNm > 0) course = 20.0f;
    } else if (parking != nullptr) {
        latitude = parking->latitude;
        longitude = parking->longitude;
        course = parking->parkingHeading;
    } else {
        return std::string();
    }

    bool known = true;
    DataSetPosition position = ApproachPosition(latitude, longitude, course, distanceNm, &known);
    if (!known) Log(kLogError, "WebServer", "Incorrect distance.");

    Queue(std::make_shared<CommandSetPause>(system));
    Queue(std::make_shared<CommandSetPos>(system, position));
    Queue(std::make_shared<CommandReload>(system));
    for (int i = 0; i < kSettlingWrites; ++i) Queue(std::make_shared<CommandSetPos>(system, position));
    Queue(std::make_shared<CommandSleep>(kSettlingPauseS));
    for (int i = 0; i < kSettlingWrites; ++i) Queue(std::make_shared<CommandSetPos>(system, position));
    return std::string();
}

}  // namespace Tav
