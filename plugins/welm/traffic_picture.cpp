// The traffic step: copy, classify, announce.
#include "traffic_picture.h"

#include <algorithm>
#include <cmath>

#include "traffic_classifier.h"

namespace Welm {

bool TrafficPicture::Update(const OwnAircraft& own, const TrafficList& list, bool queried,
                            std::vector<Advisory>* announce) {
    if (!IsUsablePosition(own.latitudeDeg, own.longitudeDeg, own.altitudeFt)) {
        block.valid = 0;
        return false;
    }
    // An unknown own climb rate is taken as level flight: the advice then asks for a climb.
    float ownVerticalSpeed = std::isfinite(own.verticalSpeedFpm) ? own.verticalSpeedFpm : 0.0f;
    block.valid = queried ? 1 : 0;
    block.resolutionAdvisory = 0;
    block.trafficAdvisory = 0;
    // The count comes from another plug-in's buffer; never trust it past the records we have.
    block.count = std::clamp<int32_t>(list.count, 0, DataTraffic::kMaxTargets);

    for (int32_t i = 0; i < block.count; ++i) {
        const TrafficEntry& entry = list.entries[i];
        TrafficTarget& target = block.targets[i];
        target.longitude = entry.longitude;
        target.latitude = entry.latitude;
        target.altitude = entry.altitude;
        target.verticalSpeed = entry.verticalSpeed;
        target.onGround = entry.onGround;

        if (!IsUsablePosition(target.latitude, target.longitude, target.altitude)) {
            // Nothing is known about this aircraft: no class, no message, a fresh start later.
            target.threatClass = kThreatOther;
            target.previousClass = kThreatOther;
            continue;
        }
        double distanceNm = GreatCircleDistanceNm(own.latitudeDeg, own.longitudeDeg, target.latitude, target.longitude);
        double differenceFt = std::fabs(static_cast<double>(own.altitudeFt) - target.altitude);
        int32_t previous = target.previousClass;
        int32_t decided = RuleClass(distanceNm, differenceFt);
        int32_t current = decided == kNoRuleDecides ? previous : decided;
        if (decided == kThreatTrafficAdvisory) block.trafficAdvisory = 1;
        if (decided == kThreatResolutionAdvisory) block.resolutionAdvisory = 1;

        float rate = target.targetRate;
        if (current == kThreatResolutionAdvisory) {
            rate = AdvisoryRate(distanceNm, differenceFt);
            block.advisoryRate = rate;
        }
        Announcement said = Announce(previous, current, rate, target.targetRate, ownVerticalSpeed,
                                     target.altitude > own.altitudeFt);
        if (said.newRate) target.targetRate = rate;
        if (said.play && announce) announce->push_back(said.advisory);
        target.threatClass = current;
        target.previousClass = current;
    }
    return true;
}

}  // namespace Welm
