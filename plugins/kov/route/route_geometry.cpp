// Great-circle distance (haversine) and initial course on a sphere.
#include "plugins/kov/route/route_geometry.h"

#include <algorithm>
#include <cmath>

namespace RouteGeometry {

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

double DistanceNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    double phi1 = lat1Deg * kDegToRad;
    double phi2 = lat2Deg * kDegToRad;
    double dPhi = (lat2Deg - lat1Deg) * kDegToRad;
    double dLambda = (lon2Deg - lon1Deg) * kDegToRad;
    double s = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2.0 * kEarthRadiusNm * std::asin(std::sqrt(std::min(1.0, s)));
}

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

}  // namespace RouteGeometry
