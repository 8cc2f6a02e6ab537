// Fix lookup behind every pilot entry of a fix name, on a world-size database: 250 000 objects
// (200 000 waypoints, 12 000 navaids, 38 000 airports) made once in the set-up. A name that is
// an airport is a hash hit; any other name scans the object list twice (waypoints, navaids).
#include <benchmark/benchmark.h>

#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"

namespace {

constexpr int kWaypoints = 200000;
constexpr int kNavaids = 12000;
constexpr int kAirports = 38000;

/// Base-26 letters of n, padded to width with 'A'.
std::string Letters(int n, int width) {
    std::string text(static_cast<size_t>(width), 'A');
    for (int i = width - 1; i >= 0 && n > 0; --i, n /= 26) text[static_cast<size_t>(i)] = static_cast<char>('A' + n % 26);
    return text;
}

struct World {
    NavigationDatabaseImpl db{"", "", nullptr};

    World() {
        db.Reserve(kWaypoints + kNavaids + kAirports);
        // Waypoint names repeat every 150 000, as five-letter names do around the world; the
        // positions spread over the globe.
        for (int i = 0; i < kWaypoints; ++i) Add(new Waypoint(), Letters(i % 150000, 5), i);
        for (int i = 0; i < kNavaids; ++i) Add(new Navaid(), Letters(i % 9000, 3), i);
        for (int i = 0; i < kAirports; ++i) Add(new Airport(), "K" + Letters(i, 3), i);
    }
    ~World() { db.Unload(); }

    void Add(NavObject* object, const std::string& ident, int n) {
        object->ident = ident;
        object->latitude = -80.0 + (n % 1601) * 0.1;
        object->longitude = -179.0 + (n / 1601 % 3581) * 0.1;
        object->index = static_cast<uint32_t>(db.GetObjects().size());
        db.AddObject(object);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void RunFindFixes(benchmark::State& state, const char* ident, size_t expected) {
    World& world = TheWorld();
    state.counters["objects"] = static_cast<double>(world.db.GetObjects().size());
    for (auto _ : state) {
        std::vector<NavObject*> found = world.db.FindFixes(ident);
        if (found.size() != expected) state.SkipWithError("unexpected candidates");
        benchmark::DoNotOptimize(found.data());
    }
}

void BM_FindFixesAirport(benchmark::State& state) { RunFindFixes(state, "KBCD", 1); }
void BM_FindFixesSharedWaypoint(benchmark::State& state) { RunFindFixes(state, Letters(1234, 5).c_str(), 2); }
void BM_FindFixesNavaid(benchmark::State& state) { RunFindFixes(state, Letters(4321, 3).c_str(), 1); }
void BM_FindFixesUnknown(benchmark::State& state) { RunFindFixes(state, "QQQQQ", 0); }
void BM_FindFixesLowerCase(benchmark::State& state) { RunFindFixes(state, "aabvm", 2); }

}  // namespace

BENCHMARK(BM_FindFixesAirport);
BENCHMARK(BM_FindFixesSharedWaypoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFixesNavaid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFixesUnknown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFixesLowerCase)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
