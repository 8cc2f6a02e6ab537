// Block 42 and the step that fills it: copies the traffic list into the target records,
// classifies every record against the own aircraft and collects the advisories to announce.
// Used on the simulation thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "plugins/welm/advisory_sounds.h"
#include "varnel/data_traffic.h"
#include "varnel/data_world_queries.h"

namespace Welm {

/// The own aircraft as the step needs it.
struct OwnAircraft {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    float altitudeFt = 0.0f;  ///< true altitude, like the traffic's
    float verticalSpeedFpm = 0.0f;
    float radioAltitudeFt = 0.0f;
    bool onGround = false;
};

class TrafficPicture {
public:
    TrafficPicture();

    /// Marks the picture invalid and changes nothing else (own aircraft unknown).
    void Invalidate() { block.valid = 0; }

    /// One step over `list` (the latest copy of the traffic list, or the previous one when this
    /// step's query failed, `queried` false). Advisories to play are appended to `announce`,
    /// resolution advisories first, otherwise in record order. Returns false, with valid 0 and
    /// nothing else changed, when the own aircraft's position or altitude is not a usable number.
    bool Update(const OwnAircraft& own, const TrafficList& list, bool queried, std::vector<Advisory>* announce);

    DataTraffic& Block() { return block; }
    const DataTraffic& Block() const { return block; }

private:
    /// What an aircraft's next step needs to know of its last one.
    struct History {
        int32_t threatClass = kThreatOther;
        float targetRate = 0.0f;
    };

    DataTraffic block;
    // By object id: the simulator removes aircraft from the middle of its list, so a place in the
    // list does not stay with one aircraft.
    std::unordered_map<uint32_t, History> history;
    std::unordered_map<uint32_t, History> next;  // built during a step, then swapped in
};

}  // namespace Welm
