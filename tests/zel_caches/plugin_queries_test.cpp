// The caches through the plug-in, loaded by the host against a real simhost: queries 61 to 63
// routed and refused without a link, the weather text of block 48, the traffic list of query 62
// against simhost's own traffic, and the traffic densities of block 66.
#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstring>
#include <mutex>
#include <memory>
#include <tuple>
#include <vector>

#include "tests/support/simhost_process.h"
#include "varnel/data_air_data.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/data_traffic_density.h"
#include "varnel/data_world_queries.h"
#include "simhost/weather.h"
#include "tests/zel/zel_fixture.h"

namespace ZelTest {

namespace {

// The same theme drives simhost and a local Weather model, so the expected observation text can be
// computed here.
const char* const kTheme = "weather/themes/bldstorm";
constexpr DWORD kTrafficDefinition = 1;

/// simhost's traffic as a client of its own sees it: every aircraft but the user.
struct Seen {
    DWORD total = 0;
    std::vector<TrafficEntry> others;
};

// A second client for simhost: it sets traffic density and reads every aircraft itself for
// comparison.
class Controller {
public:
    bool Open() { return client.Open("ZelCacheController") >= 0; }
    HANDLE Handle() const { return client.Handle(); }
    void SetDensity(DWORD a, DWORD b, DWORD c, DWORD d) {
        SimConnect_SetTrafficDensity(client.Handle(), a, b, c, d, d, 3, 0);
    }
    // The definition is added once, and each call uses a fresh request id. Replies matching that
    // id are collected until an entry number reaches the total. It returns false when WaitFor
    // gives nullptr.
    bool Traffic(Seen& out) {
        HANDLE h = client.Handle();
        if (!defined) {
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, "Plane Altitude", "feet");
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, "Plane Latitude", "degrees");
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, "Plane Longitude", "degrees");
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, "Vertical Speed", "Feet per second");
            SimConnect_AddToDataDefinition(h, kTrafficDefinition, "SIM ON GROUND", "Bool");
            defined = true;
        }
        DWORD request = nextRequest++;
        SimConnect_RequestDataOnSimObjectType(h, request, kTrafficDefinition, 200000,
                                              SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT);
        out = Seen();
        for (;;) {
            const SimLinkTest::Message* m = client.WaitFor([request](const SimLinkTest::Message& m) {
                return m.Id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE &&
                       m.As<SIMCONNECT_RECV_SIMOBJECT_DATA>().dwRequestID == request;
            });
            if (m == nullptr) return false;
            const auto& d = m->As<SIMCONNECT_RECV_SIMOBJECT_DATA>();
            out.total = d.dwoutof;
            double v[5];
            // The data arrives as five doubles in definition order: altitude, latitude, longitude,
            // vertical speed, on ground.
            std::memcpy(v, &d.dwData, sizeof(v));
            // Object 1 is skipped as the user aircraft, so others excludes it while total still
            // counts it.
            if (d.dwObjectID != 1) {
                TrafficEntry e;
                e.altitude = static_cast<float>(v[0]);
                e.latitude = v[1];
                e.longitude = v[2];
                e.verticalSpeed = static_cast<float>(v[3]);
                e.onGround = v[4] != 0.0 ? 1 : 0;
                out.others.push_back(e);
            }
            if (d.dwentrynumber >= d.dwoutof) return true;
        }
    }

private:
    SimLinkTest::Client client;
    bool defined = false;
    DWORD nextRequest = 100;
};

// Sorting the tuples makes the comparison independent of the order each client received the
// aircraft in.
std::vector<std::tuple<double, double, float, float, int>> Sorted(const TrafficEntry* entries, int count) {
    std::vector<std::tuple<double, double, float, float, int>> out;
    for (int i = 0; i < count; ++i) {
        const TrafficEntry& e = entries[i];
        out.emplace_back(e.latitude, e.longitude, e.altitude, e.verticalSpeed, e.onGround);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ZelCaches : public ZelHost {
protected:
    // The query record's address goes in place of GetData's out pointer. The provider fills the
    // record itself.
    bool Query(int32_t id, void* record) { return system->GetData(id, reinterpret_cast<void**>(record)); }
    bool Traffic() {
        DataTrafficQuery q;
        q.buffer = traffic.get();
        // True only when the query is accepted and a copy was made.
        return Query(kDataTrafficQuery, &q) && q.result == 1;
    }
    bool Connected() {
        auto* p = Block<DataPosition>(kDataPosition);
        return p != nullptr && p->valid == 1;
    }
    std::unique_ptr<TrafficList> traffic = std::make_unique<TrafficList>();
};

// The plug-in still announces the three queries without a simulator, but refuses them and leaves
// result at 7.
TEST_F(ZelCaches, QueriesAreRoutedWithoutASimulatorButRefused) {
    NoSimulator();
    Load();
    for (int32_t id : {kDataTerrainQuery, kDataTrafficQuery, kDataWeatherQuery}) {
        EXPECT_GE(system->GetPlugins().ProviderOf(id), 0) << id;
    }
    auto terrain = std::make_unique<TerrainSnapshot>();
    DataTerrainQuery t;
    t.buffer = terrain.get();
    t.result = 7;
    EXPECT_FALSE(Query(kDataTerrainQuery, &t));
    EXPECT_EQ(t.result, 7);
    DataTrafficQuery q;
    q.buffer = traffic.get();
    q.result = 7;
    EXPECT_FALSE(Query(kDataTrafficQuery, &q));
    EXPECT_EQ(q.result, 7);
}

// Connected but no level finished: the query is accepted with result 0, and the buffer keeps its
// -5 size.
TEST_F(ZelCaches, TerrainQueryBeforeAnyLevelIsCompleteAnswersWithoutACopy) {
    SimLinkTest::SimhostProcess simhost;
    Load();
    ASSERT_TRUE(StepUntil([&] { return Connected(); }));
    auto terrain = std::make_unique<TerrainSnapshot>();
    terrain->size = -5;
    DataTerrainQuery t;
    t.buffer = terrain.get();
    t.range = 10.0f;
    t.result = 7;
    EXPECT_TRUE(Query(kDataTerrainQuery, &t));
    EXPECT_EQ(t.result, 0);
    EXPECT_EQ(terrain->size, -5);
}

// The air data block's text is read under its own lock until it matches the local observation at
// 0, 0, 0.
TEST_F(ZelCaches, WeatherTextOfBlock48IsTheObservationAtTheAircraft) {
    SimLinkTest::SimhostProcess simhost;
    Controller controller;
    ASSERT_TRUE(controller.Open());
    SimConnect_WeatherSetModeGlobal(controller.Handle());
    SimConnect_WeatherSetModeTheme(controller.Handle(), kTheme);
    SimHost::Weather local;
    ASSERT_TRUE(local.SetTheme(kTheme));
    const std::string expected = local.ObservationText(0, 0, 0);
    Load();
    ASSERT_TRUE(StepUntil([&] {
        auto* air = Block<DataAirData>(kDataAirData);
        if (air == nullptr || air->valid != 1 || air->textLock == nullptr) return false;
        std::lock_guard<std::mutex> guard(*air->textLock);
        return air->weatherText == expected;
    }));
}

// Densities 50, 40, 30, 20 are expected in block 66 as 0.5, 0.4, 0.3, 0.2. Once more than three
// aircraft exist, simhost is paused so both clients read the same frame. The list must match the
// controller's others, count total - 1, and hold no entry at the user's position.
TEST_F(ZelCaches, TrafficListIsSimhostsTrafficWithoutTheUserAndDensitiesReachBlock66) {
    SimLinkTest::SimhostProcess simhost({"--seed", "7"});
    Controller controller;
    ASSERT_TRUE(controller.Open());
    controller.SetDensity(50, 40, 30, 20);
    Load();
    ASSERT_TRUE(StepUntil([&] {
        auto* d = Block<DataTrafficDensity>(kDataTrafficDensity);
        return d != nullptr && d->airA == 0.5f && d->airB == 0.4f && d->groundC == 0.3f && d->groundD == 0.2f;
    }));
    // A crowd in place, then frozen so both clients see the same frame.
    Seen seen;
    ASSERT_TRUE(StepUntil([&] { return controller.Traffic(seen) && seen.total > 3; }));
    Observer pauser;
    ASSERT_TRUE(pauser.Open());
    ASSERT_TRUE(pauser.Pause());
    ASSERT_TRUE(controller.Traffic(seen));
    auto expected = Sorted(seen.others.data(), static_cast<int>(seen.others.size()));
    ASSERT_TRUE(StepUntil([&] { return Traffic() && Sorted(traffic->entries, traffic->count) == expected; }))
        << "simhost has " << expected.size() << " others, the list " << traffic->count;
    EXPECT_EQ(traffic->count, static_cast<int32_t>(seen.total) - 1);  // the user is left out
    auto* position = Block<DataPosition>(kDataPosition);
    ASSERT_NE(position, nullptr);
    for (int i = 0; i < traffic->count; ++i) {
        EXPECT_FALSE(std::fabs(traffic->entries[i].latitude - position->latitude) < 1e-6 &&
                     std::fabs(traffic->entries[i].longitude - position->longitude) < 1e-6);
    }
}

// The crowd appears, then density 0 clears it until simhost reports only the user. A density of 1
// then shows in block 66 as 0.01, after which the published list must be empty.
TEST_F(ZelCaches, OnlyTheUserInRangeIsAnEmptyList) {
    SimLinkTest::SimhostProcess simhost({"--seed", "3"});
    Controller controller;
    ASSERT_TRUE(controller.Open());
    controller.SetDensity(60, 60, 0, 0);
    Load();
    ASSERT_TRUE(StepUntil([&] { return Traffic() && traffic->count > 0; }));
    controller.SetDensity(0, 0, 0, 0);
    Seen seen;
    ASSERT_TRUE(StepUntil([&] { return controller.Traffic(seen) && seen.total == 1; }));
    // A density change after the crowd left: once block 66 shows it, a traffic round asked for
    // together with it has come back holding the user alone.
    controller.SetDensity(0, 0, 0, 1);
    ASSERT_TRUE(StepUntil([&] {
        auto* d = Block<DataTrafficDensity>(kDataTrafficDensity);
        return d != nullptr && d->groundD == 0.01f;
    }));
    ASSERT_TRUE(Traffic());
    EXPECT_EQ(traffic->count, 0) << "the aircraft that left are gone from the list";
}

/// What one reading thread saw.
struct ReaderLog {
    std::atomic<int> weatherCopies{0};
    std::atomic<int> trafficCopies{0};
    std::string fault;
};

// Three threads query terrain, weather and traffic while StepUntil keeps stepping the host.
// Headers must read 200 / 40 for terrain and 128 / 2.5 for weather, and counts must stay within
// 0..kMaxEntries. Stepping continues until each reader has at least one weather and three traffic
// copies.
TEST_F(ZelCaches, QueriesFromSeveralThreadsWhileTheReceiverFillsGetWholeCopies) {
    SimLinkTest::SimhostProcess simhost({"--seed", "5"});
    Controller controller;
    ASSERT_TRUE(controller.Open());
    SimConnect_WeatherSetModeGlobal(controller.Handle());
    SimConnect_WeatherSetModeTheme(controller.Handle(), kTheme);
    controller.SetDensity(50, 50, 50, 50);
    Load();
    ASSERT_TRUE(StepUntil([&] { return Connected(); }));
    std::atomic<bool> stop{false};
    std::vector<ReaderLog> logs(3);
    std::vector<std::thread> readers;
    for (ReaderLog& log : logs) {
        readers.emplace_back([&, this] {
            auto terrain = std::make_unique<TerrainSnapshot>();
            auto weather = std::make_unique<WeatherSnapshot>();
            auto list = std::make_unique<TrafficList>();
            auto fault = [&](const char* what) {
                if (log.fault.empty()) log.fault = what;
            };
            while (!stop.load()) {
                DataTerrainQuery t;
                t.buffer = terrain.get();
                t.range = 5000.0f;
                if (!Query(kDataTerrainQuery, &t)) fault("61 refused");
                if (t.result == 1 && (terrain->size != 200 || terrain->extent != 40.0f)) fault("61 header");
                DataWeatherQuery w;
                w.buffer = weather.get();
                w.range = 5000.0f;
                if (!Query(kDataWeatherQuery, &w)) fault("63 refused");
                if (w.result == 1) {
                    if (weather->size != 128 || weather->extent != 2.5f) fault("63 header");
                    ++log.weatherCopies;
                }
                DataTrafficQuery q;
                q.buffer = list.get();
                if (!Query(kDataTrafficQuery, &q)) fault("62 refused");
                if (q.result == 1) {
                    if (list->count < 0 || list->count > TrafficList::kMaxEntries) fault("62 count");
                    ++log.trafficCopies;
                }
            }
        });
    }
    bool seen = StepUntil([&] {
        for (ReaderLog& log : logs) {
            if (log.weatherCopies.load() == 0 || log.trafficCopies.load() < 3) return false;
        }
        return true;
    });
    // Readers are stopped and joined before their faults are read.
    stop.store(true);
    for (auto& t : readers) t.join();
    EXPECT_TRUE(seen);
    for (ReaderLog& log : logs) EXPECT_EQ(log.fault, "");
}

}  // namespace

}  // namespace ZelTest
