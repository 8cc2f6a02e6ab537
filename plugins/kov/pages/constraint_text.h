// The altitude constraint of a route leg as the LEGS page shows it: "A" at or above, "B" at or
// below, a window as its upper and lower limit, flight levels above the transition altitude.
#pragma once

#include <string>

struct RouteLeg;

namespace PEX {

/// "-----" when the leg has none; a single altitude right-aligned in five places.
std::string AltitudeConstraintText(const RouteLeg& leg, float transitionAltitude);

}  // namespace PEX
