// Scheduling ground information requests and storing their replies.
#include "plugins/zel/terrain_data_request.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/program_clock.h"
#include "plugins/zel/reply_layout.h"
#include "shared/debug/debug.h"

namespace Zel {

namespace {

// Three tiles every 0.025 s allows at most 120 tile requests per second.
constexpr double kPeriod = 0.025;
constexpr int kTilesPerUpdate = 3;
constexpr float kJump = 0.01f;  // radians: a move this large is a reposition, not flight
// The altitude band runs from 0 to this height in the ground information request.
constexpr double kMaxAltitudeFt = 30000.0;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

// The constructor takes the clock as a parameter; this default reads the program clock.
RequestClock DefaultRequestClock() {
    return [] { return Platform::Now(); };
}

TerrainDataRequest::TerrainDataRequest(HANDLE handle, const FlightDataRecord& record, GridCache& cache,
                                       RequestClock clock)
    : DataRequest(handle), record(record), cache(cache), clock(std::move(clock)) {}

// Nothing is requested while inactive or before the record has a user object. An update 0.02 s
// after the last burst is skipped, while one at 0.03 s sends the next burst.
void TerrainDataRequest::Update() {
    if (!active) return;
    // Until the first reply the record's position is no position at all.
    if (record.userObjectId.load(std::memory_order_relaxed) == -1) return;
    double now = clock();
    if (now - lastRequest < kPeriod) return;
    lastRequest = now;
    for (int i = 0; i < kTilesPerUpdate; ++i) RequestTile();
}

// The jump test compares radians, so 0.01 is about 0.57 degrees. The first call always resets the
// cache. Clearing the pending table on a reset makes replies to older requests find no tile and
// get dropped.
void TerrainDataRequest::RequestTile() {
    float latitude = record.Get(kPlaneLatitude);
    float longitude = record.Get(kPlaneLongitude);
    double latitudeDeg = latitude * kDegreesPerRadian;
    double longitudeDeg = longitude * kDegreesPerRadian;
    if (!requested || std::fabs(latitude - previousLatitude) > kJump ||
        std::fabs(longitude - previousLongitude) > kJump) {
        cache.ResetAll(latitudeDeg, longitudeDeg);
        pending.Clear();
    }
    requested = true;
    previousLatitude = latitude;
    previousLongitude = longitude;
    TileBox tile;
    // When the cache has no tile left to ask for, no request ID is taken.
    if (!cache.NextTile(latitudeDeg, longitudeDeg, tile)) return;
    DWORD id = NextRequestId();
    pending.Add(tile, id);
    SimConnect_RequestGroundInfo(handle, id, tile.minLatitude, tile.minLongitude, 0.0, tile.maxLatitude,
                                 tile.maxLongitude, kMaxAltitudeFt, kGroundTileSamples, kGroundTileSamples, 0);
}

// The size is checked before the header is read. Width, height, array size and the byte count must
// all match one tile. Copying each sample with memcpy avoids depending on the alignment of the
// message bytes. Invalid samples become 0.
bool ReadGroundTile(const SIMCONNECT_RECV* message, DWORD size, float* samples) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_GROUND_INFO::rgData);
    if (size < header) return false;
    const auto* reply = static_cast<const SIMCONNECT_RECV_GROUND_INFO*>(message);
    constexpr DWORD count = kGroundTileSamples * kGroundTileSamples;
    if (reply->dwGridWidth != kGroundTileSamples || reply->dwGridHeight != kGroundTileSamples ||
        reply->dwArraySize != count || (size - header) / sizeof(SIMCONNECT_DATA_GROUND_INFO) < count) {
        Log(kLogWarning, "ZEL", "ZEL ignored ground information of %u x %u samples in %u bytes",
            static_cast<unsigned>(reply->dwGridWidth), static_cast<unsigned>(reply->dwGridHeight),
            static_cast<unsigned>(size));
        return false;
    }
    const uint8_t* at = reinterpret_cast<const uint8_t*>(message) + header;
    for (DWORD i = 0; i < count; ++i, at += sizeof(SIMCONNECT_DATA_GROUND_INFO)) {
        SIMCONNECT_DATA_GROUND_INFO sample;
        std::memcpy(&sample, at, sizeof(sample));
        samples[i] = sample.bIsValid ? NarrowToFloat(sample.fAlt) : 0.0f;
    }
    return true;
}

// The pending entry is taken before the samples are checked, so a malformed reply still frees its
// request ID.
void TerrainDataRequest::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_GROUND_INFO::rgData);
    if (message->dwID != SIMCONNECT_RECV_ID_GROUND_INFO || size < header) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_GROUND_INFO*>(message);
    TileBox tile;
    if (!pending.Take(reply->dwRequestID, tile)) {
        Log(kLogWarning, "ZEL", "ZEL ignored ground information for no pending tile (request %u)",
            static_cast<unsigned>(reply->dwRequestID));
        return;
    }
    // The buffer holds exactly one tile, the count ReadGroundTile requires.
    float samples[kGroundTileSamples * kGroundTileSamples];
    if (!ReadGroundTile(message, size, samples)) return;
    if (tile.round != cache.Round()) return;  // asked for before a reset: its place is gone
    // The current aircraft position is passed in so that, if this tile completes the level, the
    // next round is centred on the aircraft.
    double latitudeDeg = record.Get(kPlaneLatitude) * kDegreesPerRadian;
    double longitudeDeg = record.Get(kPlaneLongitude) * kDegreesPerRadian;
    cache.Level(static_cast<size_t>(tile.level)).StoreTile(tile.row, tile.column, samples, latitudeDeg, longitudeDeg);
}

}  // namespace Zel
