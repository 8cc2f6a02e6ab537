// Queries 61 to 63: the ground elevation grid, the other aircraft and the precipitation grid
// around the aircraft (provided by ZEL). The caller owns the buffer and passes the record through
// GetData's out argument; ZEL copies a complete, consistent picture into it.
#pragma once

#include <cstdint>

/// One published grid: sample (row, column) at row * N + column; north-west conventions are the
/// filling request's (row grows with latitude, column with longitude).
template <int N>
struct GridSnapshot {
    static constexpr int kSize = N;
    float samples[N * N];
    double centreLatitude;   ///< degrees
    double centreLongitude;  ///< degrees
    float extent;            ///< degrees of latitude and of longitude covered
    int32_t size;            ///< N
};

using TerrainSnapshot = GridSnapshot<200>;  ///< elevations, feet
using WeatherSnapshot = GridSnapshot<128>;  ///< precipitation intensity

/// Query 61: result is 1 when buffer received the level chosen for range.
struct DataTerrainQuery {
    uint8_t result = 0;
    TerrainSnapshot* buffer = nullptr;
    float range = 0.0f;  ///< nautical miles the caller wants covered
};

/// Query 63.
struct DataWeatherQuery {
    uint8_t result = 0;
    WeatherSnapshot* buffer = nullptr;
    float range = 0.0f;
};

struct TrafficEntry {
    double longitude = 0.0;      ///< degrees
    double latitude = 0.0;       ///< degrees
    float altitude = 0.0f;       ///< feet above sea level (true altitude)
    float verticalSpeed = 0.0f;  ///< feet per second
    uint8_t onGround = 0;
    uint32_t objectId = 0;       ///< the simulator's id of this aircraft, stable while it exists
};

struct TrafficList {
    static constexpr int kMaxEntries = 2000;
    int32_t count = 0;
    TrafficEntry entries[kMaxEntries];
};

/// Query 62: result is 1 when buffer received the latest complete list.
struct DataTrafficQuery {
    uint8_t result = 0;
    TrafficList* buffer = nullptr;
};
