// How a procedure restricts the altitude at a fix, shared by procedure legs and route legs.
#pragma once

#include <cstdint>

/// A window ("between") holds at or above its lower and at or below its upper altitude.
enum ProcedureAltitudeRestriction : int32_t {
    kRestrictionAt = 0,
    kRestrictionAbove = 1,
    kRestrictionBelow = 2,
    kRestrictionNone = 3,
    kRestrictionBetween = 4,
};
