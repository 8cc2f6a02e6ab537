// Route rebuild of a 60-leg route (SID, six airways joined by DIRECT legs, STAR, approach)
// against a database holding only those airways, and against one with world-size airways
// (7 000 airways of 9 segments), where finding an airway by name scans them all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/route/route.h"

namespace {

// Builds a database of optional filler airways and six route airways, an origin with a SID and a
// destination with a STAR and an approach. It also keeps the list of entries that Fill appends, in
// order, to a route.
struct World {
    NavigationDatabaseImpl db{"", "", nullptr};
    Airport* origin = nullptr;
    Airport* destination = nullptr;
    // The procedure sets are stored into the airports. Fill passes the addresses of their vector
    // elements, so those vectors must not grow after Fill.
    Procedures* departures = new Procedures();
    Procedures* arrivals = new Procedures();
    // An empty via string marks a DIRECT entry to the fix.
    std::vector<std::pair<std::string, NavObject*>> routeEntries;  // (via, to)

    NavObject* Add(NavObject* object, const std::string& ident, double lat, double lon) {
        object->ident = ident;
        object->latitude = lat;
        object->longitude = lon;
        // The index is the object's position in the object list, read before AddObject appends it,
        // so the first object gets 0.
        object->index = static_cast<uint32_t>(db.GetObjects().size());
        db.AddObject(object);
        return object;
    }

    /// An airway of segmentCount segments heading north-east from (lat, lon); returns its fixes.
    std::vector<NavObject*> AddAirway(const std::string& name, double lat, double lon, size_t segmentCount) {
        std::vector<NavObject*> fixes;
        // Makes segmentCount + 1 fixes, each 0.2 degrees north and 0.3 degrees east of the one
        // before. With seven segments, J100 gets J100F0 to J100F7.
        for (size_t i = 0; i <= segmentCount; ++i)
            fixes.push_back(Add(new Waypoint(), name + "F" + std::to_string(i), lat + 0.2 * i, lon + 0.3 * i));
        auto* airway = new Airway();
        airway->name = name;
        // Segment i runs from fix i to fix i + 1, so the segments form one chain.
        for (size_t i = 0; i < segmentCount; ++i) {
            auto* segment = new AirwaySegment();
            segment->from = fixes[i];
            segment->to = fixes[i + 1];
            airway->segments.push_back(segment);
        }
        // The airway goes straight onto the database's airway list, so a lookup by name there
        // passes any filler airways as well.
        db.GetAirways().push_back(airway);
        return fixes;
    }

    // Every leg gets the same speed and altitude constraint.
    Procedure MakeProcedure(const std::string& name, const std::vector<NavObject*>& points) {
        Procedure procedure;
        procedure.name = name;
        for (NavObject* point : points) {
            ProcedureLeg leg;
            leg.point = point;
            leg.speed = 250.0f;
            leg.altitude = 10000.0f;
            procedure.legs.push_back(leg);
        }
        return procedure;
    }

    explicit World(size_t fillerAirways) {
        // Filler airways Z0, Z1 and so on are added before anything else. Their start is 1 degree
        // of latitude apart, cycling every 80, with longitude stepping 0.5 degrees per 80. For i =
        // 6999 that gives a start at (-1.0, -126.5).
        for (size_t i = 0; i < fillerAirways; ++i)
            AddAirway("Z" + std::to_string(i), -40.0 + (i % 80), -170.0 + (i / 80) * 0.5, 9);
        origin = static_cast<Airport*>(Add(new Airport(), "KORG", 30.0, -100.0));
        destination = static_cast<Airport*>(Add(new Airport(), "KDST", 45.0, -75.0));
        std::vector<NavObject*> sidFixes;
        for (int i = 0; i < 5; ++i)
            sidFixes.push_back(Add(new Waypoint(), "SID" + std::to_string(i), 30.1 + 0.1 * i, -99.9 + 0.1 * i));
        departures->sids.push_back(MakeProcedure("DEP1", sidFixes));
        origin->procedures.store(departures);

        // Six airways of 7 segments each; a DIRECT leg joins one to the next.
        double lat = 31.0;
        double lon = -99.0;
        // Each airway adds two entries: DIRECT to its first fix, then along the airway to its last
        // fix. The next airway starts 0.3 degrees beyond that fix, so J100 starts at (31, -99),
        // ends at (32.4, -96.9), and J101 starts at (32.7, -96.6).
        for (int a = 0; a < 6; ++a) {
            std::vector<NavObject*> fixes = AddAirway("J" + std::to_string(100 + a), lat, lon, 7);
            routeEntries.emplace_back("", fixes.front());
            routeEntries.emplace_back("J" + std::to_string(100 + a), fixes.back());
            lat = fixes.back()->latitude + 0.3;
            lon = fixes.back()->longitude + 0.3;
        }
        // The STAR starts where a last DIRECT leg ends and the approach where the STAR ends, so
        // the route joins up without discontinuities.
        std::vector<NavObject*> starFixes, approachFixes;
        for (int i = 0; i < 4; ++i)
            starFixes.push_back(Add(new Waypoint(), "STR" + std::to_string(i), 44.0 + 0.1 * i, -76.0 + 0.1 * i));
        // The last entry is DIRECT to the STAR's first fix.
        routeEntries.emplace_back("", starFixes.front());
        // The approach's first fix is the same object as the STAR's last fix.
        approachFixes.push_back(starFixes.back());
        for (int i = 1; i < 4; ++i)
            approachFixes.push_back(Add(new Waypoint(), "APP" + std::to_string(i), 44.5 + 0.1 * i, -75.5 + 0.1 * i));
        arrivals->stars.push_back(MakeProcedure("ARR1", starFixes));
        arrivals->approaches.push_back(MakeProcedure("I22", approachFixes));
        destination->procedures.store(arrivals);
    }

    // Runways and transitions are passed as null. The entries are appended in the order the
    // constructor listed them.
    void Fill(Route* route) {
        route->SetOrigin(origin);
        route->SetDepartureProcedures(nullptr, &departures->sids[0], nullptr);
        route->SetDestination(destination);
        route->SetArrivalProcedures(nullptr, &arrivals->stars[0], nullptr, &arrivals->approaches[0], nullptr);
        for (auto& [via, to] : routeEntries) route->AppendEntry(via, to);
    }
};

// The first Rebuild happens outside the loop. Each timed iteration makes an edit first, so every
// timed Rebuild is a full one rather than a rebuild of an unchanged route.
void RunRebuild(benchmark::State& state, size_t fillerAirways) {
    World world(fillerAirways);
    Route route;
    world.Fill(&route);
    route.Rebuild(&world.db);
    for (auto _ : state) {
        route.SetDepartureRunway(nullptr);  // any edit clears `built`
        route.Rebuild(&world.db);
        benchmark::DoNotOptimize(route.legs.data());
    }
    // The counters are read after the last rebuild. The break count adds 1 for each leg in allLegs
    // whose fix is null.
    state.counters["legs"] = static_cast<double>(route.legs.size());
    state.counters["breaks"] = 0;
    for (const RouteLeg& leg : route.allLegs) state.counters["breaks"] += leg.fix == nullptr;
    state.counters["entries"] = static_cast<double>(route.entries.size());
}

void BM_RouteRebuild60Legs(benchmark::State& state) {
    RunRebuild(state, 0);
}

void BM_RouteRebuild60LegsWorldAirways(benchmark::State& state) {
    RunRebuild(state, 7000);
}

// There is no edit between rebuilds here, so the loop times Rebuild on a route that is already
// built.
void BM_RouteRebuildUnchanged(benchmark::State& state) {
    World world(0);
    Route route;
    world.Fill(&route);
    route.Rebuild(&world.db);
    for (auto _ : state) route.Rebuild(&world.db);
}

}  // namespace

BENCHMARK(BM_RouteRebuild60Legs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteRebuild60LegsWorldAirways)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteRebuildUnchanged);
BENCHMARK_MAIN();
