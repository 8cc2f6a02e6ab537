// The route's great circles on the navigation database's sphere.
#include "plugins/kov/route/route_geometry.h"

#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"

namespace RouteGeometry {

double DistanceNm(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    return Geo::Distance(lat1Deg, lon1Deg, lat2Deg, lon2Deg, Geo::kEarthRadiusNm);
}

double InitialCourseDeg(double lat1Deg, double lon1Deg, double lat2Deg, double lon2Deg) {
    return Geo::InitialCourseDeg(lat1Deg, lon1Deg, lat2Deg, lon2Deg);
}

}  // namespace RouteGeometry
