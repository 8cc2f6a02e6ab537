// One KOV step as the plug-in runs it: the core step with the performance derivations, then both
// control display units rendering TAKEOFF REF or PERF INIT with every value set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "plugins/kov/core/pex_core_adapter.h"
#include "tests/kov_core/fake_system.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace {

// Queues one key per character and steps the unit after each, so the unit takes the keys one at a
// time. '.' and '/' use their own key codes and every other character its own character code. The
// closing key then places the typed text on a line; "270/45", for example, makes six key steps and
// then the line select.
void Type(PEXUnit& unit, const char* text, int32_t key) {
    for (const char* c = text; *c; ++c) {
        const int32_t code = *c == '.' ? int32_t{kPEXKeyDot} : *c == '/' ? int32_t{kPEXKeySlash} : int32_t{*c};
        unit.QueueKey(code);
        unit.Step();
    }
    unit.QueueKey(key);
    unit.Step();
}

// Fuel and air data are set on the fake system before the core is built. Both units are brought to
// PERF INIT, the captain fills it, and then both units move on to the page under test.
void KovStep(benchmark::State& state, int32_t pageKey) {
    KovTest::FakeSystem system;
    system.provideFuel = true;
    system.provideAirData = true;
    system.fuel.leftQuantity = 12000.0f;
    system.fuel.rightQuantity = 12000.0f;
    system.airData.totalAirTemperature = 15.0f;
    KOVCore core(&system);
    while (!core.IsInitialised()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PexCoreAdapter adapter(&core);
    PEXUnit captain(0, &adapter);
    PEXUnit firstOfficer(1, &adapter);
    for (PEXUnit* unit : {&captain, &firstOfficer}) {
        unit->Step();
        unit->QueueKey(kPEXKeyInitRef);
        unit->Step();
        unit->QueueKey(kPEXKeyLineSelectLeft1 + 2);  // PERF INIT
        unit->Step();
    }
    Type(captain, "48.2", kPEXKeyLineSelectLeft1 + 2);
    Type(captain, "5", kPEXKeyLineSelectLeft1 + 3);
    Type(captain, "80", kPEXKeyLineSelectLeft1 + 4);
    Type(captain, "350", kPEXKeyLineSelectRight1);
    Type(captain, "270/45", kPEXKeyLineSelectRight1 + 1);
    Type(captain, "10", kPEXKeyLineSelectLeft1);
    if (pageKey != kPEXKeyLineSelectLeft1 + 2) {
        for (PEXUnit* unit : {&captain, &firstOfficer}) {
            unit->QueueKey(kPEXKeyInitRef);
            unit->Step();
            unit->QueueKey(pageKey);
            unit->Step();
        }
        Type(captain, "5", kPEXKeyLineSelectLeft1);
        Type(captain, "12", kPEXKeyLineSelectLeft1 + 2);
    }
    // Only this loop is timed: one core step and one step of each unit. The key steps of the
    // set-up are not counted.
    for (auto _ : state) {
        core.Step();
        captain.Step();
        firstOfficer.Step();
        benchmark::DoNotOptimize(captain.currentPage.get());
    }
}

void BM_KovStepTakeoffRef(benchmark::State& state) { KovStep(state, kPEXKeyLineSelectLeft1 + 3); }
void BM_KovStepPerfInit(benchmark::State& state) { KovStep(state, kPEXKeyLineSelectLeft1 + 2); }

BENCHMARK(BM_KovStepTakeoffRef)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KovStepPerfInit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
