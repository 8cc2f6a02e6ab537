// Spherical trigonometry for great circles.
#include "shared/geo/great_circle.h"

#include <cmath>

#include "shared/geo/earth_radius.h"

namespace Geo {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Haversine: s is the squared sine of half the central angle. Example: (0,0) to (0,90) gives s =
// 0.5, and 2·asin(√0.5) = π/2.
double CentralAngleRad(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    double phi1 = lat1Deg * kDegToRad;
    double phi2 = lat2Deg * kDegToRad;
    double dPhi = (lat2Deg - lat1Deg) * kDegToRad;
    double dLambda = (lon2Deg - lon1Deg) * kDegToRad;
    double s = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding takes s just past 1 for antipodal points, and below 0 for latitudes past a pole:
    // asin would give a NaN. A NaN position counts as the farthest.
    if (!(s <= 1.0)) s = 1.0;
    if (s < 0.0) s = 0.0;
    return 2.0 * std::asin(std::sqrt(s));
}

// atan2 gives -180 to 180; from (0,0) to (0,-1) it gives -90, returned as 270.
double InitialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    double phi1 = lat1Deg * kDegToRad;
    double phi2 = lat2Deg * kDegToRad;
    double dLambda = (lon2Deg - lon1Deg) * kDegToRad;
    double course = std::atan2(std::sin(dLambda) * std::cos(phi2),
                               std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda)) *
                    kRadToDeg;
    if (course < 0.0) course += 360.0;
    return course;
}

LatLon DestinationPoint(double latDeg, double lonDeg, double courseDeg, double distance, double radius) {
    double phi1 = latDeg * kDegToRad;
    double lambda1 = lonDeg * kDegToRad;
    // delta is the angular distance, so distance and radius must share a unit.
    double delta = distance / radius;
    double theta = courseDeg * kDegToRad;
    double sinPhi2 = std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta);
    // Clamped so rounding cannot push asin's argument past ±1 and give a NaN.
    sinPhi2 = sinPhi2 > 1.0 ? 1.0 : sinPhi2 < -1.0 ? -1.0 : sinPhi2;
    double phi2 = std::asin(sinPhi2);
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * sinPhi2);
    // Shift by π, wrap into 0..2π, shift back: a longitude of 190° becomes 370°, then 10°, then
    // -170°. fmod keeps its argument's sign, hence the correction below.
    lambda2 = std::fmod(lambda2 + kPi, 2.0 * kPi);
    if (lambda2 < 0.0) lambda2 += 2.0 * kPi;
    LatLon out;
    out.latitudeDeg = phi2 * kRadToDeg;
    out.longitudeDeg = (lambda2 - kPi) * kRadToDeg;
    return out;
}

double FlatDistanceNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    double dLat = (lat2Deg - lat1Deg) * kFlatNmPerDegree;
    // A degree of longitude shrinks with latitude: at 60° one degree east is 30 nm.
    double dLon = (lon2Deg - lon1Deg) * kFlatNmPerDegree * std::cos(lat1Deg * kPi / 180.0);
    return std::sqrt(dLat * dLat + dLon * dLon);
}

}  // namespace Geo
