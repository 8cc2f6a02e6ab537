// One leg of a flight plan: the fix it goes to, the constraints a procedure put on it, and the
// distance and course from the previous fix.
#pragma once

#include <cstdint>

#include "varnel/altitude_restriction.h"

class NavObject;

struct RouteLeg {
    /// The fix this leg goes to (not owned); null marks a discontinuity in a flattened list.
    NavObject* fix = nullptr;
    float speedConstraint = 0.0f;          ///< knots
    int32_t speedConstraintSource = 0;     ///< 1 when taken from a procedure
    float altitudeConstraint = 0.0f;       ///< feet
    int32_t altitudeConstraintSource = 0;  ///< 1 when taken from a procedure
    float distance = 0.0f;                 ///< nautical miles from the previous fix with coordinates
    float course = 0.0f;                   ///< degrees true from that fix, 0 to 360
    // Added after the fields above so that their offsets stay as readers know them.
    int32_t altitudeRestriction = kRestrictionNone;  ///< ProcedureAltitudeRestriction
    float altitudeLower = 0.0f;  ///< feet: the window's lower altitude, else altitudeConstraint
    float altitudeUpper = 0.0f;  ///< feet: the window's upper altitude, else altitudeConstraint

    bool operator==(const RouteLeg& other) const {
        return fix == other.fix && speedConstraint == other.speedConstraint &&
               speedConstraintSource == other.speedConstraintSource &&
               altitudeConstraint == other.altitudeConstraint &&
               altitudeConstraintSource == other.altitudeConstraintSource && distance == other.distance &&
               course == other.course && altitudeRestriction == other.altitudeRestriction &&
               altitudeLower == other.altitudeLower && altitudeUpper == other.altitudeUpper;
    }
    bool operator!=(const RouteLeg& other) const { return !(*this == other); }
};
