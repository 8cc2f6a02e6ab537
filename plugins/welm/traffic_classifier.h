// The rules that turn one other aircraft's distance and altitude difference into a threat class,
// the climb rate of a resolution advisory, and the advisory announced when a class changes.
#pragma once

#include <cstdint>

#include "plugins/welm/advisory_sounds.h"
#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"

namespace Welm {

/// Great-circle distance between two positions in degrees, nautical miles, on the sphere the
/// navigation data is measured on.
inline double GreatCircleDistanceNm(double latitude1Deg, double longitude1Deg, double latitude2Deg,
                                    double longitude2Deg) {
    return Geo::Distance(latitude1Deg, longitude1Deg, latitude2Deg, longitude2Deg, Geo::kEarthRadiusNm);
}

/// Whether a list entry's position and altitude can be classified at all.
bool IsUsablePosition(double latitudeDeg, double longitudeDeg, double altitudeFt);

constexpr int32_t kNoRuleDecides = -1;

/// Class 0 to 3 for a distance (NM) and an absolute altitude difference (ft), or kNoRuleDecides
/// when the aircraft is close by but well above or below: its class then stays what it was.
int32_t RuleClass(double distanceNm, double altitudeDifferenceFt);

/// RuleClass, with `previous` where no rule decides.
int32_t ClassifyTarget(double distanceNm, double altitudeDifferenceFt, int32_t previous);

/// What the own aircraft's height and state leave of the advisories.
struct Inhibitions {
    bool resolutions = false;  ///< a would-be resolution advisory is given as a traffic advisory
    bool aural = false;        ///< nothing is said
};

/// Below 1000 ft radio altitude no resolution advisory is given; below 400 ft, and on the
/// ground, no advisory is spoken. An unknown height (not a number) inhibits both.
Inhibitions InhibitionsAt(float radioAltitudeFt, bool ownOnGround);

/// The class an aircraft is given once the inhibitions apply: an aircraft on the ground is never
/// more than proximate traffic, and without resolutions a class 3 is a class 2.
int32_t InhibitedClass(int32_t threatClass, bool targetOnGround, const Inhibitions& inhibitions);

/// Resolution advisories are said before, and over, traffic advisories.
bool IsResolutionAdvisory(Advisory advisory);
/// 0 for resolution advisories, 1 for "clear of conflict", 2 for "traffic": lower is said first.
int32_t AdvisoryPriority(Advisory advisory);

/// Climb rate a resolution advisory asks for, feet per minute.
float AdvisoryRate(double distanceNm, double altitudeDifferenceFt);

/// What a class change from `previous` to `current` announces.
struct Announcement {
    bool play = false;
    Advisory advisory = kAdvisoryTraffic;
    bool newRate = false;  ///< a new resolution advisory: the index's targetRate becomes `rate`
};

/// `rate` is AdvisoryRate for this step (used only when current is 3), `targetRate` the index's
/// stored rate, `ownVerticalSpeedFpm` the own aircraft's, `targetAbove` whether the other
/// aircraft is higher than the own one.
Announcement Announce(int32_t previous, int32_t current, float rate, float targetRate, float ownVerticalSpeedFpm,
                      bool targetAbove);

}  // namespace Welm
