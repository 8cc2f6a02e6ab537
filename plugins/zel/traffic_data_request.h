// The other aircraft within 200 km (query 62) and the simulator's traffic densities (block 66),
// both asked for every second once the user aircraft is known.
#pragma once

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/terrain_data_request.h"
#include "plugins/zel/world_caches.h"

namespace Zel {

/// One aircraft of a by-type reply, as the traffic definition lists its values.
struct TrafficReplyEntry {
    DWORD objectId = 0;
    DWORD entryNumber = 0;  ///< 1-based
    DWORD total = 0;        ///< entries of the whole reply, the user aircraft included
    double altitude = 0.0, latitude = 0.0, longitude = 0.0, verticalSpeed = 0.0, onGround = 0.0;
};

/// Collects the entries of one reply into the back list and publishes it when the last has come.
class TrafficCollector {
public:
    explicit TrafficCollector(TrafficListCache& list) : list(list) {}
    void Add(const TrafficReplyEntry& entry, int32_t userObjectId);

private:
    TrafficListCache& list;
    bool roundDone = true;  // the current reply is published or cleared; its rest is ignored
};

class TrafficDataRequest : public DataRequest {
public:
    TrafficDataRequest(HANDLE handle, const FlightDataRecord& record, WorldCaches& caches,
                       RequestClock clock = DefaultRequestClock());
    void Register() override;
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;
    void Update() override;

private:
    void ReceiveTraffic(const SIMCONNECT_RECV* message, DWORD size);
    void ReceiveDensity(const SIMCONNECT_RECV* message, DWORD size);

    const FlightDataRecord& record;
    WorldCaches& caches;
    RequestClock clock;
    TrafficCollector collector;
    DWORD definition = 0;
    DWORD trafficRequest = 0;
    DWORD densityRequest = 0;
    double lastRequest = -1e9;
};

}  // namespace Zel
