// Positions on a sphere: great-circle distance, initial course and the point a distance out
// along a course. Latitudes and longitudes in degrees, the radius chosen by the caller from
// shared/geo/earth_radius.h; the distance comes out in the radius's unit.
#pragma once

namespace Geo {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

/// Angle at the earth's centre between two positions, radians, 0 to pi (haversine, so that short
/// distances keep their precision). A position that is not a number gives pi.
double CentralAngleRad(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

/// Great-circle distance between two positions in the unit of radius.
inline double Distance(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg, double radius) {
    return radius * CentralAngleRad(lat1Deg, lon1Deg, lat2Deg, lon2Deg);
}

/// Initial great-circle course from the first position to the second, degrees true, 0 to 360
/// (a course a rounding below north is 360); 0 when the positions coincide.
double InitialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

struct LatLon {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
};

/// The position reached from (latDeg, lonDeg) along the great circle leaving it at courseDeg
/// (true) after distance (same unit as radius). Longitude -180 to below 180.
LatLon DestinationPoint(double latDeg, double lonDeg, double courseDeg, double distance, double radius);

/// Distance in nautical miles in the flat approximation (kFlatNmPerDegree, longitude scaled by
/// the cosine of the first latitude): cheap, and close to the great circle within some tens of
/// miles away from the poles.
double FlatDistanceNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

}  // namespace Geo
