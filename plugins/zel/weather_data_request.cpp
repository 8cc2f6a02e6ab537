// Observation and cloud-state requests and their replies.
#include "plugins/zel/weather_data_request.h"

#include <cstddef>
#include <cstring>

#include "plugins/zel/reply_layout.h"
#include "shared/debug/debug.h"

namespace Zel {

namespace {

// Seconds between observation requests.
constexpr double kObservationPeriod = 4.0;
// Seconds between rounds of cloud-state tile requests.
constexpr double kTilePeriod = 2.0;
// At most four tiles are asked for in each round.
constexpr int kTilesPerUpdate = 4;
// Half-height of the cloud box around the aircraft: at 3000 ft the box spans 2500 to 3500 ft.
constexpr double kBandFt = 500.0;
// The record holds the position in radians; the simulator calls take degrees.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

}  // namespace

// For example, -0.5 to 0.5 becomes -0.5 to -0.001, and -0.5 to 0 also becomes -0.5 to -0.001.
// Ranges 0 to 0.5 and -1 to -0.5 stay unchanged.
void AvoidZeroCrossing(double& lower, double& upper) {
    // A box starting exactly at 0 would turn upside down; only a real crossing is moved.
    if (lower < 0.0 && upper >= 0.0) upper = -0.001;
}

WeatherDataRequest::WeatherDataRequest(HANDLE handle, const FlightDataRecord& record, WorldCaches& caches,
                                       RequestClock clock)
    : DataRequest(handle), record(record), caches(caches), clock(std::move(clock)) {}

// Only the observation id is fixed; each tile gets a fresh request id in Update.
void WeatherDataRequest::Register() {
    observationRequest = NextRequestId();
}

void WeatherDataRequest::Update() {
    if (!active) return;
    if (record.userObjectId.load(std::memory_order_relaxed) == -1) return;
    double now = clock();
    double latitudeDeg = record.Get(kPlaneLatitude) * kDegreesPerRadian;
    double longitudeDeg = record.Get(kPlaneLongitude) * kDegreesPerRadian;
    double altitudeFt = record.Get(kPlaneAltitude);
    // The observation timer runs on its own, so the early tile return below never delays it.
    if (now - lastObservation >= kObservationPeriod) {
        lastObservation = now;
        SimConnect_WeatherRequestInterpolatedObservation(handle, observationRequest, static_cast<float>(latitudeDeg),
                                                         static_cast<float>(longitudeDeg),
                                                         static_cast<float>(altitudeFt));
    }
    if (now - lastTiles < kTilePeriod) return;
    lastTiles = now;
    GridCache& grid = caches.weather;
    // The levels are centred only when they publish; the first round of a link must start around
    // the aircraft, not around wherever the cache was left or created.
    if (!started) {
        grid.ResetAll(latitudeDeg, longitudeDeg);
        started = true;
    }
    for (int i = 0; i < kTilesPerUpdate; ++i) {
        TileBox tile;
        // When NextTile has no tile to offer, the round ends with fewer than four requests.
        if (!grid.NextTile(latitudeDeg, longitudeDeg, tile)) break;
        DWORD id = NextRequestId();
        // The tile is recorded under its id so that ReceiveCloudState can place the reply.
        pending.Add(tile, id);
        double minLat = tile.minLatitude, maxLat = tile.maxLatitude;
        double minLon = tile.minLongitude, maxLon = tile.maxLongitude;
        // Only the request's box is adjusted; the pending tile keeps its own bounds.
        AvoidZeroCrossing(minLat, maxLat);
        AvoidZeroCrossing(minLon, maxLon);
        SimConnect_WeatherRequestCloudState(handle, id, static_cast<float>(minLat), static_cast<float>(minLon),
                                            static_cast<float>(altitudeFt - kBandFt), static_cast<float>(maxLat),
                                            static_cast<float>(maxLon), static_cast<float>(altitudeFt + kBandFt), 0);
    }
}

void WeatherDataRequest::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    if (message->dwID == SIMCONNECT_RECV_ID_WEATHER_OBSERVATION) ReceiveObservation(message, size);
    if (message->dwID == SIMCONNECT_RECV_ID_CLOUD_STATE) ReceiveCloudState(message, size);
}

void WeatherDataRequest::ReceiveObservation(const SIMCONNECT_RECV* message, DWORD size) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_WEATHER_OBSERVATION::szMetar);
    if (size < header) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_WEATHER_OBSERVATION*>(message);
    if (reply->dwRequestID != observationRequest) return;
    const char* text = reinterpret_cast<const char*>(message) + header;
    // strnlen is bounded by the bytes after the header, so text without a terminator stops at the
    // message end.
    caches.SetWeatherText(std::string(text, strnlen(text, size - header)));
}

bool ReadCloudTile(const SIMCONNECT_RECV* message, DWORD size, float rate, float* samples) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_CLOUD_STATE::rgbData);
    if (size < header) return false;
    const auto* reply = static_cast<const SIMCONNECT_RECV_CLOUD_STATE*>(message);
    constexpr DWORD count = kCloudTileSamples * kCloudTileSamples;
    // Each cell is one byte, so a whole tile needs count bytes after the header.
    if (reply->dwArraySize != count || size - header < count) {
        Log(kLogWarning, "ZEL", "ZEL ignored cloud state of %u cells in %u bytes",
            static_cast<unsigned>(reply->dwArraySize), static_cast<unsigned>(size));
        return false;
    }
    const uint8_t* cells = reinterpret_cast<const uint8_t*>(message) + header;
    // For example, with rate 2.0 a cell of 255 gives 255 and a cell of 0 gives 0.
    for (DWORD i = 0; i < count; ++i) samples[i] = rate * 0.5f * cells[i];
    return true;
}

void WeatherDataRequest::ReceiveCloudState(const SIMCONNECT_RECV* message, DWORD size) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_CLOUD_STATE::rgbData);
    if (size < header) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_CLOUD_STATE*>(message);
    TileBox tile;
    // Take removes the pending entry, so a repeated reply with the same id is logged and ignored.
    if (!pending.Take(reply->dwRequestID, tile)) {
        Log(kLogWarning, "ZEL", "ZEL ignored cloud state for no pending tile (request %u)",
            static_cast<unsigned>(reply->dwRequestID));
        return;
    }
    // Resizing costs nothing after the first reply.
    samples.resize(kCloudTileSamples * kCloudTileSamples);
    // The precipitation rate at the time of reception scales the whole tile.
    if (!ReadCloudTile(message, size, record.Get(kAmbientPrecipRate), samples.data())) return;
    GridCache& grid = caches.weather;
    // A tile asked for under a round other than the grid's current one is dropped.
    if (tile.round != grid.Round()) return;
    // StoreTile is given the aircraft position at the time of reception, not the position when the
    // tile was requested.
    double latitudeDeg = record.Get(kPlaneLatitude) * kDegreesPerRadian;
    double longitudeDeg = record.Get(kPlaneLongitude) * kDegreesPerRadian;
    grid.Level(static_cast<size_t>(tile.level)).StoreTile(tile.row, tile.column, samples.data(), latitudeDeg, longitudeDeg);
}

}  // namespace Zel
