// The aircraft's receivers: NAV1/NAV2 (VOR radial, CDI, TO/FROM, DME, localiser and glide slope),
// ADF bearings and the marker beacons, from the navigation data simhost loaded.
#pragma once

#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"
#include "simhost/aircraft_state.h"
#include "simhost/nav_data.h"

namespace SimHost {

/// Recomputes every receiver from the aircraft's position and the tuned frequencies.
void UpdateRadios(AircraftState& aircraft, const NavData& data);

/// Great-circle distance (NM) and initial true bearing (degrees) from point 1 to point 2.
inline double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    return Geo::Distance(lat1, lon1, lat2, lon2, Geo::kSimulatorEarthRadiusNm);
}
inline double BearingDeg(double lat1, double lon1, double lat2, double lon2) {
    return Geo::InitialCourseDeg(lat1, lon1, lat2, lon2);
}

}  // namespace SimHost
