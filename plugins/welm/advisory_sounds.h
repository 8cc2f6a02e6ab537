// The nine aural advisories: their order (which is also the order they are loaded in) and the
// asset each one is spoken from.
#pragma once

#include <cstdint>

namespace Welm {

enum Advisory : int32_t {
    kAdvisoryTraffic = 0,
    kAdvisoryClearConflict,
    kAdvisoryClimb,
    kAdvisoryClimbCrossingClimb,
    kAdvisoryMaintainVerticalSpeed,
    kAdvisoryMaintainVerticalSpeedCrossing,
    kAdvisoryIncreaseClimb,
    kAdvisoryClimbNow,  ///< loaded with the others; no rule announces it
    kAdvisoryAdjustVerticalSpeed,
    kAdvisoryCount,
};

/// Asset path of an advisory relative to the working directory, e.g. "data\\SND\\Traffic.sndx".
const char* AdvisorySoundPath(Advisory advisory);

}  // namespace Welm
