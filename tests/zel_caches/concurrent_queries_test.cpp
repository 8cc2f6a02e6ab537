// Queries 61 to 63 read from several threads while a receiver-like thread keeps refilling the
// caches: every copy is one whole fill, its centre and its samples from the same publication.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "plugins/zel/flight_data_record.h"
#include "plugins/zel/flight_variables.h"
#include "plugins/zel/traffic_data_request.h"
#include "varnel/data_ids.h"
#include "plugins/zel/world_queries.h"

namespace {

using namespace Zel;

constexpr int kFills = 10;
constexpr int kReaders = 3;

/// The terrain sample a fill writes: the fill number and the place, so a mix shows.
float TerrainValue(int fill, int row, int column) {
    return static_cast<float>(fill * 100000 + row * 200 + column);
}

// 20 x 20 tiles of 10 x 10 fill one 200 x 200 level. Every store moves the back centre to fill +
// 1, so after Reset(1, 1) each publication's centre equals its own fill number.
void FillTerrain(TerrainCacheGrid& level, int fill) {
    float tile[100];
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            for (int r = 0; r < 10; ++r) {
                for (int c = 0; c < 10; ++c) tile[r * 10 + c] = TerrainValue(fill, row * 10 + r, column * 10 + c);
            }
            // The last tile publishes and recentres the back picture on the next fill's centre.
            level.StoreTile(row, column, tile, fill + 1, fill + 1);
        }
    }
}

// 2 x 2 tiles of 64 x 64, a uniform 128 x 128 picture whose value is the fill number.
void FillWeather(TerrainCacheGrid& level, int fill) {
    std::vector<float> tile(64 * 64, static_cast<float>(fill));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) level.StoreTile(row, column, tile.data(), fill + 1, fill + 1);
    }
}

// The reply is fill % 37 + 1 other aircraft after the user as entry 1. Fill 5 sends total 7: the
// user plus 6 others. Every entry carries the fill number as altitude and latitude.
void FillTraffic(TrafficCollector& collector, int fill) {
    DWORD aircraft = static_cast<DWORD>(fill % 37 + 1);
    for (DWORD n = 1; n <= aircraft + 1; ++n) {
        TrafficReplyEntry e;
        e.entryNumber = n;
        e.total = aircraft + 1;
        e.objectId = n == 1 ? 1 : 100 + n;
        e.altitude = fill;
        e.latitude = fill;
        collector.Add(e, 1);
    }
}

struct ReaderResult {
    int terrainCopies = 0, weatherCopies = 0, trafficCopies = 0;
    std::string fault;
};

// done is read at the top of each round, so the round that first sees it still runs, after every
// fill. Snapshots live on the heap. Each answer is checked against the fill its own header or
// first entry names.
void Read(const WorldCaches& caches, const FlightDataRecord& record, const std::atomic<bool>& done,
          ReaderResult& out) {
    auto terrain = std::make_unique<TerrainSnapshot>();
    auto weather = std::make_unique<WeatherSnapshot>();
    auto traffic = std::make_unique<TrafficList>();
    auto fault = [&](const std::string& what) {
        if (out.fault.empty()) out.fault = what;
    };
    bool last = false;
    while (!last) {
        last = done.load();
        DataTerrainQuery t;
        t.buffer = terrain.get();
        t.range = 5000.0f;
        if (!AnswerWorldQuery(kDataTerrainQuery, &t, true, caches, record)) fault("61 refused");
        if (t.result == 1) {
            ++out.terrainCopies;
            int fill = static_cast<int>(terrain->centreLatitude);
            if (terrain->centreLongitude != fill || terrain->extent != 40.0f || terrain->size != 200) fault("61 header");
            // Every 7th sample must come from the fill named by the centre latitude.
            for (int i = 0; i < 200 * 200; i += 7) {
                if (terrain->samples[i] != TerrainValue(fill, i / 200, i % 200)) {
                    fault("61 sample " + std::to_string(i) + " not from fill " + std::to_string(fill));
                    break;
                }
            }
        }
        DataWeatherQuery w;
        w.buffer = weather.get();
        w.range = 5000.0f;
        if (!AnswerWorldQuery(kDataWeatherQuery, &w, true, caches, record)) fault("63 refused");
        if (w.result == 1) {
            ++out.weatherCopies;
            float fill = static_cast<float>(weather->centreLatitude);
            // A uniform fill stays the fill's value everywhere once smoothed.
            if (std::fabs(weather->samples[0] - fill) > 1e-4f * fill ||
                std::fabs(weather->samples[127 * 128 + 127] - fill) > 1e-4f * fill ||
                std::fabs(weather->samples[64 * 128 + 64] - fill) > 1e-4f * fill) {
                fault("63 picture not from fill " + std::to_string(fill));
            }
        }
        DataTrafficQuery q;
        q.buffer = traffic.get();
        if (!AnswerWorldQuery(kDataTrafficQuery, &q, true, caches, record)) fault("62 refused");
        if (q.result == 1) {
            ++out.trafficCopies;
            int fill = static_cast<int>(traffic->entries[0].altitude);
            if (traffic->count != fill % 37 + 1) fault("62 count not from fill " + std::to_string(fill));
            for (int i = 0; i < traffic->count; ++i) {
                if (traffic->entries[i].altitude != fill || traffic->entries[i].latitude != fill) {
                    fault("62 entry not from fill " + std::to_string(fill));
                    break;
                }
            }
        }
    }
}

// Level 0 of each cache starts centred on 1, 1 so the fills' back centres line up with the fill
// numbers.
TEST(ConcurrentQueries, EveryCopyIsOneWholeFillWhileTheReceiverRefills) {
    WorldCaches caches;
    FlightDataRecord record;  // the aircraft at 0, 0: range 5000 NM picks the first levels
    caches.terrain.Level(0).Reset(1, 1);
    caches.weather.Level(0).Reset(1, 1);
    TrafficCollector collector(caches.traffic);
    std::atomic<bool> done{false};
    std::vector<ReaderResult> results(kReaders);
    std::vector<std::thread> readers;
    for (int i = 0; i < kReaders; ++i) {
        readers.emplace_back(Read, std::cref(caches), std::cref(record), std::cref(done), std::ref(results[i]));
    }
    for (int fill = 1; fill <= kFills; ++fill) {
        FillTerrain(caches.terrain.Level(0), fill);
        FillWeather(caches.weather.Level(0), fill);
        FillTraffic(collector, fill);
    }
    done.store(true);
    for (auto& t : readers) t.join();
    for (const ReaderResult& r : results) {
        EXPECT_EQ(r.fault, "");
        // The last round of every reader starts after the last fill.
        EXPECT_GE(r.terrainCopies, 1);
        EXPECT_GE(r.weatherCopies, 1);
        EXPECT_GE(r.trafficCopies, 1);
    }
}

// Only a null record is accepted without a link. A real record is refused with its result left at
// 7. Connected with nothing published, or with a traffic query lacking a buffer, gives result 0.
// An id that is not a world query is refused.
TEST(ConcurrentQueries, QueriesAnswerOnlyWhileConnectedAndAnnounceThemselves) {
    WorldCaches caches;
    FlightDataRecord record;
    auto terrain = std::make_unique<TerrainSnapshot>();
    DataTerrainQuery t;
    t.buffer = terrain.get();
    t.result = 7;
    EXPECT_TRUE(AnswerWorldQuery(kDataTerrainQuery, nullptr, false, caches, record));
    EXPECT_TRUE(AnswerWorldQuery(kDataTrafficQuery, nullptr, false, caches, record));
    EXPECT_TRUE(AnswerWorldQuery(kDataWeatherQuery, nullptr, false, caches, record));
    EXPECT_FALSE(AnswerWorldQuery(kDataTerrainQuery, &t, false, caches, record));
    EXPECT_EQ(t.result, 7);  // left alone
    EXPECT_TRUE(AnswerWorldQuery(kDataTerrainQuery, &t, true, caches, record));
    EXPECT_EQ(t.result, 0);  // nothing published yet
    DataTrafficQuery q;  // no buffer: nothing to copy into
    q.result = 7;
    EXPECT_TRUE(AnswerWorldQuery(kDataTrafficQuery, &q, true, caches, record));
    EXPECT_EQ(q.result, 0);
    EXPECT_FALSE(AnswerWorldQuery(kDataFailures, &q, true, caches, record));
}

}  // namespace
