// Which grid level answers a query: the finest level whose half-diagonal still covers the range
// the caller wants around the aircraft.
#pragma once

#include <vector>

#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"

namespace Zel {

/// Great-circle distance in nautical miles between two points given in degrees, on the sphere
/// the navigation data is measured on.
inline double HaversineNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    return Geo::Distance(lat1Deg, lon1Deg, lat2Deg, lon2Deg, Geo::kEarthRadiusNm);
}

/// Index into extents (degrees, in the cache's level order) for a range in nautical miles around
/// the aircraft: the smallest extent whose half-diagonal is at least the range, else level 0.
int SelectLevel(const std::vector<float>& extents, double latitudeDeg, double longitudeDeg, double rangeNm);

}  // namespace Zel
