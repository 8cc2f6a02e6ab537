// The traffic step: copy, classify, announce.
#include "plugins/welm/traffic_picture.h"

#include <algorithm>
#include <cmath>

#include "plugins/welm/traffic_classifier.h"

namespace Welm {

TrafficPicture::TrafficPicture() {
    history.reserve(DataTraffic::kMaxTargets);
    next.reserve(DataTraffic::kMaxTargets);
}

bool TrafficPicture::Update(const OwnAircraft& own, const TrafficList& list, bool queried,
                            std::vector<Advisory>* announce) {
    if (!IsUsablePosition(own.latitudeDeg, own.longitudeDeg, own.altitudeFt)) {
        block.valid = 0;
        return false;
    }
    // An unknown own climb rate is taken as level flight: the advice then asks for a climb.
    float ownVerticalSpeed = std::isfinite(own.verticalSpeedFpm) ? own.verticalSpeedFpm : 0.0f;
    const Inhibitions inhibitions = InhibitionsAt(own.radioAltitudeFt, own.onGround);
    block.valid = queried ? 1 : 0;
    block.resolutionAdvisory = 0;
    block.trafficAdvisory = 0;
    // The count comes from another plug-in's buffer; never trust it past the records we have.
    block.count = std::clamp<int32_t>(list.count, 0, DataTraffic::kMaxTargets);
    size_t firstSaid = announce ? announce->size() : 0;
    auto say = [&](Advisory advisory, bool targetOnGround) {
        if (announce && !inhibitions.aural && !targetOnGround) announce->push_back(advisory);
    };

    next.clear();
    for (int32_t i = 0; i < block.count; ++i) {
        const TrafficEntry& entry = list.entries[i];
        TrafficTarget& target = block.targets[i];
        target.longitude = entry.longitude;
        target.latitude = entry.latitude;
        target.altitude = entry.altitude;
        target.verticalSpeed = entry.verticalSpeed;
        target.onGround = entry.onGround;
        target.objectId = entry.objectId;

        History was;
        auto found = history.find(entry.objectId);
        if (found != history.end()) was = found->second;
        History& now = next[entry.objectId];

        if (!IsUsablePosition(target.latitude, target.longitude, target.altitude)) {
            // Nothing is known about this aircraft: no class, no message, a fresh start later.
            now = History();
            target.threatClass = kThreatOther;
            target.previousClass = kThreatOther;
            target.targetRate = 0.0f;
            continue;
        }
        bool targetOnGround = target.onGround != 0;
        double distanceNm = GreatCircleDistanceNm(own.latitudeDeg, own.longitudeDeg, target.latitude, target.longitude);
        double differenceFt = std::fabs(static_cast<double>(own.altitudeFt) - target.altitude);
        int32_t previous = was.threatClass;
        int32_t decided = RuleClass(distanceNm, differenceFt);
        int32_t current = InhibitedClass(decided == kNoRuleDecides ? previous : decided, targetOnGround, inhibitions);
        if (decided != kNoRuleDecides) {
            if (current == kThreatTrafficAdvisory) block.trafficAdvisory = 1;
            if (current == kThreatResolutionAdvisory) block.resolutionAdvisory = 1;
        }

        float rate = was.targetRate;
        if (current == kThreatResolutionAdvisory) {
            rate = AdvisoryRate(distanceNm, differenceFt);
            block.advisoryRate = rate;
        }
        Announcement said = Announce(previous, current, rate, was.targetRate, ownVerticalSpeed,
                                     target.altitude > own.altitudeFt);
        now.threatClass = current;
        now.targetRate = said.newRate ? rate : was.targetRate;
        if (said.play) say(said.advisory, targetOnGround);
        target.threatClass = current;
        target.previousClass = current;
        target.targetRate = now.targetRate;
    }
    // An aircraft gone from the simulator's picture is no longer a conflict.
    for (const auto& [objectId, gone] : history) {
        if (gone.threatClass == kThreatResolutionAdvisory && next.find(objectId) == next.end()) {
            say(kAdvisoryClearConflict, false);
            break;
        }
    }
    history.swap(next);
    if (announce) {
        std::stable_sort(announce->begin() + static_cast<std::ptrdiff_t>(firstSaid), announce->end(),
                         [](Advisory a, Advisory b) { return AdvisoryPriority(a) < AdvisoryPriority(b); });
    }
    return true;
}

}  // namespace Welm
