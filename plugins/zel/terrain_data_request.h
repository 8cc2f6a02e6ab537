// The ground elevation grid around the aircraft (query 61): three tiles of 10 x 10 samples asked
// for every 0.025 s, their replies stored into the terrain cache.
#pragma once

#include <functional>

#include "plugins/zel/data_request.h"
#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/grid_cache.h"
#include "plugins/zel/pending_tiles.h"

namespace Zel {

constexpr int kGroundTileSamples = 10;

/// The elevations (feet, 0 where the reply marks a sample invalid) of a ground information reply
/// of one tile into samples (10 x 10, row-major from the south-west); false, logged, when the
/// reply is not a whole tile within its size.
bool ReadGroundTile(const SIMCONNECT_RECV* message, DWORD size, float* samples);

/// Seconds of a monotonic clock; tests pass their own.
using RequestClock = std::function<double()>;
RequestClock DefaultRequestClock();

class TerrainDataRequest : public DataRequest {
public:
    TerrainDataRequest(HANDLE handle, const FlightDataRecord& record, GridCache& cache,
                       RequestClock clock = DefaultRequestClock());
    void Register() override {}
    void Receive(const SIMCONNECT_RECV* message, DWORD size) override;
    void Update() override;

    size_t PendingCount() const { return pending.Size(); }

private:
    void RequestTile();

    const FlightDataRecord& record;
    GridCache& cache;
    RequestClock clock;
    PendingTiles pending;
    double lastRequest = -1e9;
    bool requested = false;  // whether a tile was asked for since the link opened
    float previousLatitude = 0.0f;   // radians, as the record holds them
    float previousLongitude = 0.0f;
};

}  // namespace Zel
