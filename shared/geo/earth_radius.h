// The radii of the earth sphere the suite works with, each named once with where it applies.
// Places that agreed on a radius share its name; the others keep theirs so that their results
// stay what they were.
#pragma once

namespace Geo {

/// 6372.798 km (the quadratic mean radius) in nautical miles: distances worked out on the
/// navigation data (navigation database, route legs, traffic advisories, ZEL's level selection).
constexpr double kEarthRadiusNm = 3441.0353971260033;

/// 6371.01 km in nautical miles: points placed on scenery (the scenery reader's runway
/// thresholds) and the instructor station's approach positions and along-course distances.
constexpr double kSceneryEarthRadiusNm = 3440.069;

/// 6371 km (the mean radius) in nautical miles: the simulator stand-in's radio receivers.
constexpr double kSimulatorEarthRadiusNm = 3440.065;

/// 6378.137 km (WGS-84 equatorial) in feet: the simulator stand-in moves its aircraft over this.
constexpr double kSimulatorEarthRadiusFt = 20925646.0;

/// Nautical miles per degree of latitude in the flat short-range approximation.
constexpr double kFlatNmPerDegree = 60.0;

}  // namespace Geo
