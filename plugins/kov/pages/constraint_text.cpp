// Altitude constraint texts of the LEGS page.
#include "plugins/kov/pages/constraint_text.h"

#include "plugins/kov/pages/perf_text.h"
#include "varnel/route_leg.h"

namespace PEX {
namespace {

/// Flight levels in three digits, as the charts print them.
std::string Level(float feet, float transitionAltitude) {
    if (feet > transitionAltitude) return Printf("FL%03d", static_cast<int>(feet / 100.0f));
    return Printf("%d", static_cast<int>(feet));
}

std::string Altitude(float feet, float transitionAltitude, const char* suffix) {
    return Printf("%5s%s", Level(feet, transitionAltitude).c_str(), suffix);
}

}  // namespace

std::string AltitudeConstraintText(const RouteLeg& leg, float transitionAltitude) {
    if (leg.altitudeRestriction == kRestrictionBetween && leg.altitudeUpper > leg.altitudeLower) {
        // A window open at the bottom is only a ceiling.
        if (leg.altitudeLower <= 0.0f) return Altitude(leg.altitudeUpper, transitionAltitude, "B");
        // The upper limit first, as the two stand one above the other on the map.
        return Level(leg.altitudeUpper, transitionAltitude) + "B " + Level(leg.altitudeLower, transitionAltitude) + "A";
    }
    if (leg.altitudeConstraint == 0.0f) return "-----";
    switch (leg.altitudeRestriction) {
        case kRestrictionAbove: return Altitude(leg.altitudeConstraint, transitionAltitude, "A");
        case kRestrictionBelow: return Altitude(leg.altitudeConstraint, transitionAltitude, "B");
        default: return Altitude(leg.altitudeConstraint, transitionAltitude, "");
    }
}

}  // namespace PEX
