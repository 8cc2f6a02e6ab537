// Queries 61 to 63 on full caches, and the handling of one terrain and one cloud-state tile reply
// (reading it within its size, storing it, and the publication it completes every so often).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/pending_tiles.h"
#include "plugins/zel/terrain_data_request.h"
#include "plugins/zel/traffic_data_request.h"
#include "varnel/data_ids.h"
#include "plugins/zel/weather_data_request.h"
#include "plugins/zel/world_queries.h"

namespace {

using namespace Zel;

/// Fills every level of a cache with a ramp so it is published.
void FillCache(GridCache& cache) {
    // Resets with the same two coordinates, 0 and 0, that each StoreTile call below passes.
    cache.ResetAll(0.0, 0.0);
    for (size_t l = 0; l < cache.LevelCount(); ++l) {
        TerrainCacheGrid& level = cache.Level(l);
        // One tile of TileSamples squared floats holding 0, 1, 2, ...; the same buffer is stored
        // into every row and column of the level.
        std::vector<float> tile(static_cast<size_t>(level.TileSamples() * level.TileSamples()));
        for (size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<float>(i);
        for (int r = 0; r < level.TilesPerSide(); ++r) {
            for (int c = 0; c < level.TilesPerSide(); ++c) level.StoreTile(r, c, tile.data(), 0.0, 0.0);
        }
    }
}

// Built once and shared by the three query benchmarks: both grid caches are filled, and the
// traffic cache is fed through a collector.
struct FullCaches {
    FullCaches() {
        FillCache(caches.terrain);
        FillCache(caches.weather);
        TrafficCollector collector(caches.traffic);
        // One entry more than TrafficList::kMaxEntries, numbered from 1, each carrying the same
        // total, so the collector is offered more entries than a TrafficList holds.
        const DWORD total = TrafficList::kMaxEntries + 1;
        for (DWORD n = 1; n <= total; ++n) {
            TrafficReplyEntry e;
            e.entryNumber = n;
            e.total = total;
            e.objectId = n;
            e.altitude = n;
            collector.Add(e, 1);
        }
    }
    WorldCaches caches;
    FlightDataRecord record;
};

// A function-local static, so the caches are built on the first call and reused by every later
// iteration and benchmark.
FullCaches& Full() {
    static FullCaches full;
    return full;
}

void BM_TerrainQuery(benchmark::State& state) {
    auto buffer = std::make_unique<TerrainSnapshot>();
    DataTerrainQuery q;
    q.buffer = buffer.get();
    // The benchmark argument, 1 or 5000 from the registration below, becomes the query range.
    q.range = static_cast<float>(state.range(0));
    for (auto _ : state) {
        AnswerWorldQuery(kDataTerrainQuery, &q, true, Full().caches, Full().record);
        // Reading one output sample keeps the query's writes from being optimized away.
        benchmark::DoNotOptimize(buffer->samples[0]);
    }
    // Throughput counts one whole TerrainSnapshot per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(TerrainSnapshot)));
}
BENCHMARK(BM_TerrainQuery)->Arg(1)->Arg(5000);

void BM_WeatherQuery(benchmark::State& state) {
    auto buffer = std::make_unique<WeatherSnapshot>();
    DataWeatherQuery q;
    q.buffer = buffer.get();
    q.range = 40.0f;
    for (auto _ : state) {
        AnswerWorldQuery(kDataWeatherQuery, &q, true, Full().caches, Full().record);
        benchmark::DoNotOptimize(buffer->samples[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(sizeof(WeatherSnapshot)));
}
BENCHMARK(BM_WeatherQuery);

void BM_TrafficQueryFullList(benchmark::State& state) {
    auto buffer = std::make_unique<TrafficList>();
    DataTrafficQuery q;
    q.buffer = buffer.get();
    for (auto _ : state) {
        AnswerWorldQuery(kDataTrafficQuery, &q, true, Full().caches, Full().record);
        benchmark::DoNotOptimize(buffer->count);
    }
}
BENCHMARK(BM_TrafficQueryFullList);

/// A well-formed ground reply of one tile.
std::vector<uint8_t> GroundReply() {
    // Header bytes are the receive struct's size less one sample; the count samples are packed
    // right after them.
    const size_t header = sizeof(SIMCONNECT_RECV_GROUND_INFO) - sizeof(SIMCONNECT_DATA_GROUND_INFO);
    const DWORD count = kGroundTileSamples * kGroundTileSamples;
    std::vector<uint8_t> bytes(header + count * sizeof(SIMCONNECT_DATA_GROUND_INFO));
    SIMCONNECT_RECV_GROUND_INFO head{};
    // dwSize equals the buffer size, which the benchmark also passes to the reader as the reply
    // size.
    head.dwSize = static_cast<DWORD>(bytes.size());
    head.dwID = SIMCONNECT_RECV_ID_GROUND_INFO;
    head.dwGridWidth = head.dwGridHeight = kGroundTileSamples;
    head.dwArraySize = count;
    std::memcpy(bytes.data(), &head, header);
    for (DWORD i = 0; i < count; ++i) {
        SIMCONNECT_DATA_GROUND_INFO s{};
        // Altitudes 100, 101, 102, ... so every sample differs, and each one is marked valid.
        s.fAlt = 100.0 + i;
        s.bIsValid = 1;
        std::memcpy(bytes.data() + header + i * sizeof(s), &s, sizeof(s));
    }
    return bytes;
}

/// Schedules, matches, reads and stores one tile per iteration; every 400th publishes a level.
void BM_TerrainTileReply(benchmark::State& state) {
    GridCache cache({40.0f, 6.0f, 1.0f, 0.1f}, 200, kGroundTileSamples, false);
    cache.ResetAll(47.0, 8.0);
    PendingTiles pending;
    std::vector<uint8_t> reply = GroundReply();
    const auto* message = reinterpret_cast<const SIMCONNECT_RECV*>(reply.data());
    float samples[kGroundTileSamples * kGroundTileSamples];
    DWORD id = 0;
    for (auto _ : state) {
        TileBox tile;
        // When NextTile has no tile left, the cache is reset at the same position and asked again,
        // so every iteration gets a tile however long the run is.
        if (!cache.NextTile(47.0, 8.0, tile)) {
            cache.ResetAll(47.0, 8.0);
            cache.NextTile(47.0, 8.0, tile);
        }
        // Add then Take with the same id stands for matching a reply to its scheduled tile; id
        // starts at 1 and grows each iteration, so no id repeats.
        pending.Add(tile, ++id);
        pending.Take(id, tile);
        // The same reply bytes are read each iteration into the stack buffer.
        ReadGroundTile(message, static_cast<DWORD>(reply.size()), samples);
        cache.Level(static_cast<size_t>(tile.level)).StoreTile(tile.row, tile.column, samples, 47.0, 8.0);
    }
}
BENCHMARK(BM_TerrainTileReply);

/// The same for cloud-state tiles; every 4th completes a level, whose publication smooths it.
void BM_CloudTileReply(benchmark::State& state) {
    GridCache cache({2.5f, 1.0f, 0.1f}, 128, kCloudTileSamples, true);
    cache.ResetAll(47.0, 8.0);
    // The header is SIMCONNECT_RECV plus two DWORDs; only that many bytes of head are copied, and
    // count one-byte samples follow it.
    const size_t header = sizeof(SIMCONNECT_RECV) + 2 * sizeof(DWORD);
    const DWORD count = kCloudTileSamples * kCloudTileSamples;
    // Every byte starts as 77, so after the header is copied each sample byte is 77.
    std::vector<uint8_t> reply(header + count, 77);
    SIMCONNECT_RECV_CLOUD_STATE head{};
    head.dwSize = static_cast<DWORD>(reply.size());
    head.dwID = SIMCONNECT_RECV_ID_CLOUD_STATE;
    head.dwArraySize = count;
    std::memcpy(reply.data(), &head, header);
    const auto* message = reinterpret_cast<const SIMCONNECT_RECV*>(reply.data());
    std::vector<float> samples(count);
    for (auto _ : state) {
        TileBox tile;
        if (!cache.NextTile(47.0, 8.0, tile)) {
            cache.ResetAll(47.0, 8.0);
            cache.NextTile(47.0, 8.0, tile);
        }
        // No pending tiles are matched here; each iteration reads the reply and stores it into the
        // tile NextTile chose.
        ReadCloudTile(message, static_cast<DWORD>(reply.size()), 0.5f, samples.data());
        cache.Level(static_cast<size_t>(tile.level)).StoreTile(tile.row, tile.column, samples.data(), 47.0, 8.0);
    }
}
BENCHMARK(BM_CloudTileReply);

}  // namespace

BENCHMARK_MAIN();
