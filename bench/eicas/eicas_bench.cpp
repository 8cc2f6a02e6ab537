// Frame cost of the engine display on the machine's OpenGL (Mesa llvmpipe under a private Xvfb):
// one 1024 x 768 display unit with the page in its right half, at take-off with the secondary
// data shown, cleared and swapped as a render thread does; and the simulation step's block copy.
// Wall time (llvmpipe rasterises on threads of its own) and process CPU time.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>

#include "tests/orda_eicas/eicas_window_setup.h"
#include "plugins/orda/eicas/eicas_screen.h"
#include "tests/orda_eicas/eicas_fake_system.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
TestSupport::GlTestContext* context = nullptr;
EicasTest::FakeSystem* fake = nullptr;

void BM_EicasUnitFrame(benchmark::State& state) {
    EicasTest::SetTakeOff(*fake);
    EicasScreen screen(fake);
    if (state.range(0) == 0) screen.ToggleSecondaryData();
    screen.Simulate(0.01f);
    const EicasTest::PixelRect region = {kWidth / 2, 0, kWidth / 2, kHeight};
    if (state.range(1)) {
        EicasTest::SetEngineFailed(*fake);
        screen.Simulate(0.01f);
    }
    for (auto _ : state) {
        EicasTest::ClearWindow(kWidth, kHeight);
        EicasTest::DrawInRegion(screen, region, {0, 0, kWidth, kHeight});
        context->SwapBuffers();
        glFinish();
    }
    state.SetLabel(state.range(1) ? "engine 2 failed" : "take-off");
}
BENCHMARK(BM_EicasUnitFrame)
    ->ArgNames({"secondary", "failed"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same unit with nothing drawn, to tell the page from the clear and swap.
void BM_EmptyUnitFrame(benchmark::State& state) {
    for (auto _ : state) {
        EicasTest::ClearWindow(kWidth, kHeight);
        context->SwapBuffers();
        glFinish();
    }
}
// The page without its text, to tell the strings from the lines and fills.
void BM_EicasUnitFrameNoText(benchmark::State& state) {
    EicasTest::SetTakeOff(*fake);
    std::shared_ptr<Font> font = fake->font;
    fake->font.reset();
    EicasScreen screen(fake);
    screen.Simulate(0.01f);
    for (auto _ : state) {
        EicasTest::ClearWindow(kWidth, kHeight);
        EicasTest::DrawInRegion(screen, {kWidth / 2, 0, kWidth / 2, kHeight}, {0, 0, kWidth, kHeight});
        context->SwapBuffers();
        glFinish();
    }
    fake->font = font;
}
BENCHMARK(BM_EicasUnitFrameNoText)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK(BM_EmptyUnitFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_EicasStep(benchmark::State& state) {
    EicasTest::SetTakeOff(*fake);
    EicasScreen screen(fake);
    for (auto _ : state) screen.Simulate(0.01f);
}
BENCHMARK(BM_EicasStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "eicas_bench: no OpenGL context\n");
        return 1;
    }
    context = &gl;
    EicasTest::SetUpWindowState();
    EicasTest::FakeSystem system;
    system.font = EicasTest::BuildTextFont();
    if (!system.font) {
        std::fprintf(stderr, "eicas_bench: can not build the DejaVu Sans font\n");
        return 1;
    }
    fake = &system;
    // llvmpipe compiles a shader variant the first time each state is drawn: keep that out.
    {
        EicasScreen warm(&system);
        warm.Simulate(0.01f);
        for (int i = 0; i < 3; ++i) EicasTest::DrawInRegion(warm, {kWidth / 2, 0, kWidth / 2, kHeight}, {0, 0, kWidth, kHeight});
        glFinish();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    system.font.reset();
    return 0;
}
