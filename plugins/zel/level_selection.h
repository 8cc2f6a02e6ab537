// Which grid level answers a query: the finest level whose half-diagonal still covers the range
// the caller wants around the aircraft.
#pragma once

#include <vector>

namespace Zel {

constexpr double kEarthRadiusNm = 3441.0353971260033;

/// Great-circle distance in nautical miles between two points given in degrees (haversine).
double HaversineNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg);

/// Index into extents (degrees, in the cache's level order) for a range in nautical miles around
/// the aircraft: the smallest extent whose half-diagonal is at least the range, else level 0.
int SelectLevel(const std::vector<float>& extents, double latitudeDeg, double longitudeDeg, double rangeNm);

}  // namespace Zel
