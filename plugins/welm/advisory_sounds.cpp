// Asset paths of the aural advisories, in load order.
#include "plugins/welm/advisory_sounds.h"

namespace Welm {

namespace {

// Indexed by Advisory, so the entries keep the enum's order; the array size ties their count to
// kAdvisoryCount.
const char* const kSoundPaths[kAdvisoryCount] = {
    "data\\SND\\Traffic.sndx",
    "data\\SND\\ClearConflict.sndx",
    "data\\SND\\Climb.sndx",
    "data\\SND\\ClimbCrossingClimb.sndx",
    "data\\SND\\MaintainVerticalSpeed.sndx",
    "data\\SND\\MaintainVerticalSpeedCrossing.sndx",
    "data\\SND\\IncreaseClimb.sndx",
    "data\\SND\\ClimbNow.sndx",
    "data\\SND\\AdjustVerticalSpeed.sndx",
};

}  // namespace

// Any value outside 0 to kAdvisoryCount - 1 gets an empty path instead of an index past the array.
const char* AdvisorySoundPath(Advisory advisory) {
    return advisory >= 0 && advisory < kAdvisoryCount ? kSoundPaths[advisory] : "";
}

}  // namespace Welm
