// The weather around the aircraft: the observation text at its position every 4 s (block 48) and
// the precipitation grid (query 63), four cloud-state tiles of 64 x 64 every 2 s.
#pragma once

#include <vector>

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/pending_tiles.h"
#include "plugins/zel/terrain_data_request.h"
#include "plugins/zel/world_caches.h"

namespace Zel {

class WeatherDataRequest : public DataRequest {
public:
    WeatherDataRequest(HANDLE handle, const FlightDataRecord& record, WorldCaches& caches,
                       RequestClock clock = DefaultRequestClock());
    void Register() override;
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;
    void Update() override;

private:
    void ReceiveObservation(const SIMCONNECT_RECV* message, DWORD size);
    void ReceiveCloudState(const SIMCONNECT_RECV* message, DWORD size);

    const FlightDataRecord& record;
    WorldCaches& caches;
    RequestClock clock;
    PendingTiles pending;
    std::vector<float> samples;  // one tile's values, reused
    DWORD observationRequest = 0;
    double lastObservation = -1e9;
    double lastTiles = -1e9;
    bool started = false;  // whether this link's first round has begun
};

constexpr int kCloudTileSamples = 64;

/// The precipitation of a cloud-state reply of one tile into samples (64 x 64): rate x 0.5 x
/// each density byte; false, logged, when the reply is not a whole tile within its size.
bool ReadCloudTile(const SIMCONNECT_RECV* message, DWORD size, float rate, float* samples);

/// The cloud-state box rule: a range that contains 0 has its upper end moved to -0.001.
void AvoidZeroCrossing(double& lower, double& upper);

}  // namespace Zel
