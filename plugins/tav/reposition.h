// Where a repositioning puts the aircraft: a point a distance out from a runway threshold (on the
// localiser's course where that is offset) or parking spot against its course, with the
// configuration for that distance on the approach.
#pragma once

#include "varnel/data_sim_commands.h"

namespace Tav {

constexpr double kHeightPerDistanceFtPerNm = 318.0;

/// The position write for a place distanceNm out from (latitudeDeg, longitudeDeg) against
/// courseDeg (true). *known is false when the distance has no row of its own (the 220-knot row
/// is used then).
DataSetPosition ApproachPosition(double latitudeDeg, double longitudeDeg, float courseDeg, float distanceNm,
                                 bool* known);

/// The difference of two courses in degrees, 0 to 180, whatever turns of 360 lie between them.
float CourseDifferenceDeg(float a, float b);

/// How far the foot of (latitudeDeg, longitudeDeg) on the great circle through
/// (lineLatitudeDeg, lineLongitudeDeg) with courseDeg (true) lies from that line point, in
/// nautical miles in the course's direction (negative: behind it).
double AlongCourseNm(double lineLatitudeDeg, double lineLongitudeDeg, float courseDeg, double latitudeDeg,
                     double longitudeDeg);

}  // namespace Tav
