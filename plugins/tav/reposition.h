// Where a repositioning puts the aircraft: a point a distance out from a runway threshold, ILS
// or parking spot against its course, with the configuration for that distance on the approach.
#pragma once

#include "varnel/data_sim_commands.h"

namespace Tav {

constexpr double kEarthRadiusNm = 3440.069;
constexpr double kHeightPerDistanceFtPerNm = 318.0;

/// The position write for a place distanceNm out from (latitudeDeg, longitudeDeg) against
/// courseDeg (true). *known is false when the distance has no row of its own (the 220-knot row
/// is used then).
DataSetPosition ApproachPosition(double latitudeDeg, double longitudeDeg, float courseDeg, float distanceNm,
                                 bool* known);

}  // namespace Tav
