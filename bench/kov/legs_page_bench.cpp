// One KOV step as the plug-in runs it with both control display units on RTE LEGS: a route of
// a SID, DIRECT legs, a STAR and an approach with a break, executed, the active leg a few legs
// on, so each render maps the active leg and the map centre into the flattened legs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "plugins/kov/core/pex_core_adapter.h"
#include "tests/kov_core/fake_system.h"
#include "tests/kov_route/route_fixture.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace {

void BM_KovStepLegs(benchmark::State& state) {
    KovTest::FakeSystem system;
    KOVCore core(&system);
    while (!core.IsInitialised()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    RouteFixture::World world;
    Route& modified = core.ModifiedRoute();
    world.Build(&modified, "KJFK 04L DCT BRIGS DCT SAX DCT HFD DCT MERIT DCT DPK DCT BRIGS DCT SAX KEWR");
    modified.SetDepartureProcedures(world.db.FindRunway(world.AirportOf("KJFK"), "04L"), world.Sid("DPK1"),
                                    world.Sid("DPK1", "BRIGS"));
    modified.SetArrivalProcedures(world.db.FindRunway(world.AirportOf("KEWR"), "22L"), world.Star("MERIT2"),
                                  world.Star("MERIT2", "SAX"), world.Approach("I22L"), world.Approach("I22L", "HFD"));
    modified.Rebuild(&world.db);
    modified.Activate();
    modified.Rebuild(&world.db);
    Execute(&modified, &core.ActiveRoute());
    modified.activeLegIndex = 3;
    PexCoreAdapter adapter(&core);
    PEXUnit captain(0, &adapter);
    PEXUnit firstOfficer(1, &adapter);
    for (PEXUnit* unit : {&captain, &firstOfficer}) {
        unit->Step();
        unit->QueueKey(kPEXKeyLegs);
        unit->Step();
    }
    captain.QueueKey(kPEXKeyLineSelectRight1 + 5);  // STEP
    captain.Step();
    for (auto _ : state) {
        core.Step();
        captain.Step();
        firstOfficer.Step();
        benchmark::DoNotOptimize(captain.currentPage.get());
    }
    state.counters["legs"] = static_cast<double>(modified.allLegs.size());
}

BENCHMARK(BM_KovStepLegs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
