// Cost of the display units: one ORDA simulation step with every block provided, and one
// 1024 x 768 display unit showing the engine display beside the systems page, the systems page
// beside the first officer's map (and full width), drawn with a font built as the host builds
// its fonts. Wall time, with glFinish, since llvmpipe rasterises on threads of its own.
// --png=PATH draws the engine display and systems unit once into PATH and runs nothing else.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "plugins/orda/framework/multi_function_displays.h"
#include "shared/file/file.h"
#include "tests/orda_eicas/eicas_window_setup.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"
#include "host/resources/png_writer.h"
#include "varnel/data_air_data.h"
#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_flight_ident.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_fuel.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_ids.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_routes.h"
#include "varnel/data_yad.h"
#include "varnel/display_info.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Every block the units read, valid, served as the host routes them.
class Bus : public TestSupport::NullSystem {
public:
    Bus() {
        hydraulics = {1, 0.97f, 2980.0f, 0.95f, 3010.0f};
        gear.valid = 1;
        for (GearRecord* r : {&gear.centre, &gear.left, &gear.right}) r->wheel[0] = r->wheel[1] = {1.5f, 160.0f};
        controls.valid = 1;
        controls.leftAileron = {0, 0.3f};
        controls.rightAileron = {0, -0.3f};
        controls.elevator = {0, -0.2f};
        controls.rudder = {0, 0.1f};
        transponder = {1, 4512};
        ident.valid = 1;
        ident.atcId = "N737VA";
        ident.atcAirline = "Blue Sky Air";
        ident.flightNumber = 42;
        ident.textLock = &identLock;
        management.valid = 1;
        management.flightTime = 3725.0f;
        modified.flightNumber = "BSA42";
        // Take-off thrust, flaps 5, the centre tank nearly empty (816 kg).
        airData.valid = 1;
        airData.totalAirTemperature = 17.4f;
        engines.valid = 1;
        for (EngineRecord& e : engines.engine)
            e = {0.95f, 0.983f, 0.983f, 0.979f, 874.0f, 0.978f, 10600.0f, 61.0f, 104.0f, 0.82f, 0.8f};
        flaps.valid = 1;
        flaps.leadingEdgeIndication = flaps.leadingEdgeSelection = 0.5f;
        flaps.trailingEdgeAngle = flaps.flapDetent = 5.0f;
        fuel = {1, 8630.0f, 8600.0f, 8630.0f, 8400.0f, 28800.0f, 1800.0f};
        blocks = {{kDataAirData, &airData}, {kDataEngines, &engines}, {kDataFlaps, &flaps}, {kDataFuel, &fuel},
                  {kDataHydraulics, &hydraulics}, {kDataLandingGear, &gear}, {kDataFlightControls, &controls},
                  {kDataTransponder, &transponder}, {kDataFlightIdent, &ident}, {kDataFlightManagement, &management},
                  {kDataYADCaptain, &yad}, {kDataYADFirstOfficer, &yad}};
    }
    bool GetData(int32_t id, void** out) override {
        if (id == kDataRoutes) {
            auto* request = reinterpret_cast<DataRoutes*>(out);
            *request->modified = modified;
            *request->active = active;
            request->result = 1;
            return true;
        }
        auto it = blocks.find(id);
        if (it == blocks.end()) return false;
        *out = it->second;
        return true;
    }
    std::shared_ptr<Font> GetFont(int32_t index) override { return index <= 1 ? font : nullptr; }

    std::shared_ptr<Font> font;

private:
    DataAirData airData;
    DataEngines engines;
    DataFlaps flaps;
    DataFuel fuel;
    DataHydraulics hydraulics;
    DataLandingGear gear;
    DataFlightControls controls;
    DataTransponder transponder;
    DataFlightIdent ident;
    std::mutex identLock;
    DataFlightManagement management;
    DataYAD yad;
    RouteImage modified, active;
    std::map<int32_t, void*> blocks;
};

Bus* bus = nullptr;

// The host's frame clear: all three buffers at once. Depth and stencil share one buffer, and
// clearing only one of them is a masked read-modify-write that costs llvmpipe twice the clear.
void ClearAsHost() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OrdaStep(benchmark::State& state) {
    MultiFunctionDisplays displays(bus);
    displays.Select(2);  // every screen kind placed
    for (auto _ : state) displays.Simulate(0.01f);
}
BENCHMARK(OrdaStep)->Unit(benchmark::kMicrosecond);

// One unit: arg 0 SYS beside the first officer's map, arg 1 SYS full width.
void UnitWithSystemsPage(benchmark::State& state) {
    MultiFunctionDisplays displays(bus);
    displays.Select(2);
    if (state.range(0) == 1) displays.GetUnit(MultiFunctionDisplays::kFOIDU).SetSlots({displays.Sys(), nullptr, 3});
    displays.Simulate(0.01f);
    DisplayInfo info{kDisplayFOIDU, 0, 0, kWidth, kHeight};
    for (int i = 0; i < 3; ++i) displays.Draw(info);  // shader variants compiled outside the timing
    glFinish();
    for (auto _ : state) {
        ClearAsHost();
        displays.Draw(info);
        glFinish();
    }
}
BENCHMARK(UnitWithSystemsPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine display beside the systems page on one unit, half and half.
void PlaceEngineAndSystems(MultiFunctionDisplays& displays) {
    displays.GetUnit(MultiFunctionDisplays::kFOIDU).SetSlots({displays.Eicas(), displays.Sys(), 2});
    displays.Simulate(0.01f);
}

// Arg 1 draws without a font, to tell the texts from the lines and fills.
void UnitWithEngineAndSystemsPages(benchmark::State& state) {
    std::shared_ptr<Font> font = bus->font;
    if (state.range(0) == 1) bus->font.reset();
    MultiFunctionDisplays displays(bus);
    PlaceEngineAndSystems(displays);
    DisplayInfo info{kDisplayFOIDU, 0, 0, kWidth, kHeight};
    for (int i = 0; i < 3; ++i) displays.Draw(info);
    glFinish();
    for (auto _ : state) {
        ClearAsHost();
        displays.Draw(info);
        glFinish();
    }
    bus->font = font;
}
BENCHMARK(UnitWithEngineAndSystemsPages)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What the frame costs without any unit: the clear and the wait for the rasteriser.
void ClearOnly(benchmark::State& state) {
    for (auto _ : state) {
        ClearAsHost();
        glFinish();
    }
}
BENCHMARK(ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first officer's map alone, full width (its failure flag only, for now).
void UnitWithMapOnly(benchmark::State& state) {
    MultiFunctionDisplays displays(bus);
    displays.Simulate(0.01f);
    DisplayInfo info{kDisplayFOIDU, 0, 0, kWidth, kHeight};
    for (int i = 0; i < 3; ++i) displays.Draw(info);
    glFinish();
    for (auto _ : state) {
        ClearAsHost();
        displays.Draw(info);
        glFinish();
    }
}
BENCHMARK(UnitWithMapOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The captain's outboard unit: the auxiliary page beside the primary flight display.
void UnitWithAuxiliaryPage(benchmark::State& state) {
    MultiFunctionDisplays displays(bus);
    displays.Simulate(0.01f);
    DisplayInfo info{kDisplayCODU, 0, 0, kWidth, kHeight};
    for (int i = 0; i < 3; ++i) displays.Draw(info);
    glFinish();
    for (auto _ : state) {
        ClearAsHost();
        displays.Draw(info);
        glFinish();
    }
}
BENCHMARK(UnitWithAuxiliaryPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "orda_bench: no OpenGL context\n");
        return 1;
    }
    // Line smoothing and blending on, as the host's windows have them on llvmpipe.
    EicasTest::SetUpWindowState();
    Bus theBus;
    bus = &theBus;
    Resources::FontFile file;
    std::optional<std::vector<uint8_t>> bytes;
    if (Resources::FindInstalledFont("DejaVu Sans", &file)) bytes = ReadWholeFile(file.path);
    auto font = std::make_shared<Font>();
    if (!bytes || !Resources::BuildFontFromBytes(*bytes, false, font.get())) {
        std::fprintf(stderr, "orda_bench: can not build the DejaVu Sans font\n");
        return 1;
    }
    theBus.font = font;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--png=", 6) != 0) continue;
        MultiFunctionDisplays displays(bus);
        PlaceEngineAndSystems(displays);
        ClearAsHost();
        displays.Draw(DisplayInfo{kDisplayFOIDU, 0, 0, kWidth, kHeight});
        glFinish();
        const bool written = Resources::WritePngRgb(argv[i] + 6, kWidth, kHeight, gl.ReadBackBufferRgb());
        theBus.font.reset();
        Resources::ReleaseFont(font.get());
        return written ? 0 : 1;
    }
    // llvmpipe compiles a shader variant the first time each state is drawn, and the first frames
    // after start-up run slow: keep both out of every measurement.
    {
        MultiFunctionDisplays displays(bus);
        displays.Select(2);
        displays.Simulate(0.01f);
        for (int i = 0; i < 50; ++i)
            for (int32_t type = kDisplayCODU; type <= kDisplayFOODU; ++type) {
                DisplayInfo info{type, 0, 0, kWidth, kHeight};
                ClearAsHost();
                displays.Draw(info);
                glFinish();
            }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBus.font.reset();
    Resources::ReleaseFont(font.get());
    return 0;
}
