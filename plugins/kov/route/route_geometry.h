// Great-circle distance and initial course between two positions, as the route uses them.
#pragma once

namespace RouteGeometry {

/// Great-circle distance in nautical miles between two positions in degrees (on
/// Geo::kEarthRadiusNm, as the navigation database measures).
double DistanceNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);
/// Initial great-circle course in degrees true, 0 to 360, from the first position to the second.
double InitialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

}  // namespace RouteGeometry
