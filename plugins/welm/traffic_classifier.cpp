// Threat classes, advisory rates and announcements of the traffic alert function.
#include "plugins/welm/traffic_classifier.h"

#include <algorithm>
#include <cmath>

#include "varnel/data_traffic.h"

namespace Welm {

namespace {

// Distance bands in nautical miles and height windows in feet for RuleClass, tried from the
// farthest band inward.
constexpr double kOtherBeyondNm = 6.0;
constexpr double kProximateBeyondNm = 3.3;
constexpr double kProximateWithinFt = 1200.0;
constexpr double kTrafficBeyondNm = 2.1;
constexpr double kTrafficWithinFt = 850.0;
constexpr double kResolutionWithinFt = 600.0;
// Targets within both of these get kSteepRateFpm instead of kNormalRateFpm from AdvisoryRate.
constexpr double kSteepRateWithinNm = 1.5;
constexpr double kSteepRateWithinFt = 300.0;
constexpr float kSteepRateFpm = 2500.0f;
constexpr float kNormalRateFpm = 1500.0f;
// Heights of the usual airborne collision avoidance logic: resolution advisories need room to
// manoeuvre, and near the ground the crew must not be distracted at all.
constexpr float kResolutionsFromRadioAltitudeFt = 1000.0f;
constexpr float kAuralFromRadioAltitudeFt = 400.0f;

}  // namespace

// Every value must be finite (NaN fails too), latitude within 90 either way and longitude within
// 360 either way, so both signed and 0 to 360 longitudes pass.
bool IsUsablePosition(double latitudeDeg, double longitudeDeg, double altitudeFt) {
    return std::isfinite(latitudeDeg) && std::isfinite(longitudeDeg) && std::isfinite(altitudeFt) &&
           std::fabs(latitudeDeg) <= 90.0 && std::fabs(longitudeDeg) <= 360.0;
}

// The first band that matches wins; a target inside a band's distance but outside its height
// window falls through to the nearer bands. E.g. 2.5 nm at 700 ft is a traffic advisory, while 4
// nm at 1500 ft matches nothing and returns kNoRuleDecides. Differences are compared as given, so
// a negative one passes every height test.
int32_t RuleClass(double distanceNm, double altitudeDifferenceFt) {
    if (distanceNm > kOtherBeyondNm) return kThreatOther;
    if (distanceNm > kProximateBeyondNm && altitudeDifferenceFt < kProximateWithinFt) return kThreatProximate;
    if (distanceNm > kTrafficBeyondNm && altitudeDifferenceFt < kTrafficWithinFt) return kThreatTrafficAdvisory;
    if (altitudeDifferenceFt < kResolutionWithinFt) return kThreatResolutionAdvisory;
    return kNoRuleDecides;
}

int32_t ClassifyTarget(double distanceNm, double altitudeDifferenceFt, int32_t previous) {
    int32_t decided = RuleClass(distanceNm, altitudeDifferenceFt);
    // Where no band decides, the target keeps its previous class, which holds a class steady in
    // the gaps between bands.
    return decided == kNoRuleDecides ? previous : decided;
}

Inhibitions InhibitionsAt(float radioAltitudeFt, bool ownOnGround) {
    Inhibitions out;
    bool known = std::isfinite(radioAltitudeFt);
    // A non-finite radio altitude or own aircraft on the ground inhibits both; at 700 ft
    // resolutions are inhibited but aural ones are not.
    out.resolutions = !known || ownOnGround || radioAltitudeFt < kResolutionsFromRadioAltitudeFt;
    out.aural = !known || ownOnGround || radioAltitudeFt < kAuralFromRadioAltitudeFt;
    return out;
}

int32_t InhibitedClass(int32_t threatClass, bool targetOnGround, const Inhibitions& inhibitions) {
    // Any class numbered above kThreatProximate drops to it for a target on the ground; otherwise
    // an inhibited resolution advisory becomes a traffic advisory.
    if (targetOnGround && threatClass > kThreatProximate) return kThreatProximate;
    if (inhibitions.resolutions && threatClass == kThreatResolutionAdvisory) return kThreatTrafficAdvisory;
    return threatClass;
}

bool IsResolutionAdvisory(Advisory advisory) {
    // Every advisory in range except the two traffic ones counts, kAdvisoryClimbNow included.
    return advisory != kAdvisoryTraffic && advisory != kAdvisoryClearConflict && advisory >= 0 &&
           advisory < kAdvisoryCount;
}

int32_t AdvisoryPriority(Advisory advisory) {
    if (advisory == kAdvisoryTraffic) return 2;
    if (advisory == kAdvisoryClearConflict) return 1;
    return 0;
}

float AdvisoryRate(double distanceNm, double altitudeDifferenceFt) {
    // E.g. 1.0 nm at 200 ft gives 2500 fpm, while 1.0 nm at 400 ft gives 1500.
    return distanceNm < kSteepRateWithinNm && altitudeDifferenceFt < kSteepRateWithinFt ? kSteepRateFpm
                                                                                         : kNormalRateFpm;
}

Announcement Announce(int32_t previous, int32_t current, float rate, float targetRate, float ownVerticalSpeedFpm,
                      bool targetAbove) {
    Announcement out;
    bool wasResolution = previous == kThreatResolutionAdvisory;
    bool isResolution = current == kThreatResolutionAdvisory;
    if (wasResolution && !isResolution) {
        // Leaving a resolution advisory for any class announces clear of conflict, even when the
        // target is now a traffic advisory.
        out.play = true;
        out.advisory = kAdvisoryClearConflict;
    } else if (!wasResolution && previous != kThreatTrafficAdvisory && current == kThreatTrafficAdvisory) {
        // Becoming a traffic advisory from a class other than a resolution advisory; a resolution
        // advisory falling back takes the branch above instead.
        out.play = true;
        out.advisory = kAdvisoryTraffic;
    } else if (!wasResolution && isResolution) {
        // newRate is set only here, on entering a resolution advisory.
        out.play = true;
        out.newRate = true;
        // With rate 1500 fpm, own 800 fpm asks for a climb and own 2000 fpm asks to maintain
        // vertical speed; the crossing wordings are used when the target is above.
        if (ownVerticalSpeedFpm < rate)
            out.advisory = targetAbove ? kAdvisoryClimbCrossingClimb : kAdvisoryClimb;
        else
            out.advisory = targetAbove ? kAdvisoryMaintainVerticalSpeedCrossing : kAdvisoryMaintainVerticalSpeed;
    } else if (wasResolution && isResolution) {
        // The stored rate is left alone, so the message repeats while the difference holds.
        if (targetRate < rate) {
            // Staying in a resolution advisory: a target rate below rate asks to increase climb,
            // one above it asks to adjust vertical speed, and equal rates say nothing.
            out.play = true;
            out.advisory = kAdvisoryIncreaseClimb;
        } else if (rate < targetRate) {
            out.play = true;
            out.advisory = kAdvisoryAdjustVerticalSpeed;
        }
    }
    // Other transitions, such as traffic to traffic or traffic to proximate, set no field here.
    return out;
}

}  // namespace Welm
