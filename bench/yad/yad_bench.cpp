// Frame cost of YAD's panels on the machine's OpenGL (Mesa llvmpipe under a private Xvfb): a
// display control panel (298 x 180) and the display select panel (252 x 320), the sizes the
// shipped Config.txt gives them, each with its texture from the build's data/ and the mouse over
// a control so a highlight is drawn; and one poll of a knob. Wall time to glFinish, and process
// CPU time (llvmpipe's threads included).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "host/resources/texture_store.h"
#include "plugins/yad/display_control_panel.h"
#include "plugins/yad/display_select_panel.h"
#include "plugins/yad/panel_layout.h"
#include "shared/draw/display_setup.h"
#include "shared/ui/selector.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"
#include "varnel/display_info.h"

namespace {

// The mouse where the benchmark puts it, never pressed.
class ParkedMouse : public IInput {
public:
    void GetMousePosition(int32_t* mx, int32_t* my) override {
        *mx = x;
        *my = y;
    }
    bool IsKeyDown(uint32_t) override { return false; }
    bool WasKeyPressed(uint32_t) override { return false; }
    int32_t x = 0;
    int32_t y = 0;
};

class BenchSystem : public TestSupport::NullSystem {
public:
    int32_t LoadTexture(const std::string& name) override { return textures.LoadTexture(name); }
    void BindTexture(uint32_t texture) override { Resources::BindTexture(texture); }
    bool SetData(int32_t, void*) override { return true; }
    IInput* GetInput() override { return &mouse; }
    Resources::TextureStore textures;
    ParkedMouse mouse;
};

BenchSystem* host = nullptr;

// The window is cleared once per frame by the host, not by the panel: not counted here. The host
// flushes once per frame for all its displays, so besides one draw per glFinish the panel is also
// drawn `perFinish` times per glFinish; "per_draw" is then the panel's own share of a frame.
void Frame(benchmark::State& state, const std::function<void()>& draw, int perFinish = 1) {
    for (auto _ : state) {
        for (int i = 0; i < perFinish; ++i) draw();
        glFinish();
    }
    state.counters["per_draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * perFinish,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What a frame costs around the panel: glFinish alone, and the panel picture alone.
void BM_FinishOnly(benchmark::State& state) {
    Frame(state, [] {});
}
BENCHMARK(BM_FinishOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_PictureOnly(benchmark::State& state) {
    const int32_t texture = host->LoadTexture("Data/tex/YAD.tex");
    Frame(state, [&] {
        DrawFuncs::setupViewport(10, 10, 298, 180);
        DrawFuncs::drawPanelTexture(host, texture, 298, 180);
    });
}
BENCHMARK(BM_PictureOnly)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DisplayControlPanelDraw(benchmark::State& state) {
    Yad::DisplayControlPanel panel(host, state.range(0) != 0);
    const DisplayInfo info{kDisplayCYAD, 10, 10, 298, 180};
    // Over the minimums knob's inner right half: its highlight circle is drawn every frame (or,
    // with the third argument 0, off the panel).
    host->mouse.x =
        info.x + static_cast<int32_t>((Yad::kMinimumsKnob.centerX + 0.08f) * info.height) + (state.range(2) ? 0 : 400);
    host->mouse.y = info.y + info.height - static_cast<int32_t>(Yad::kMinimumsKnob.centerY * info.height);
    panel.Draw(info);
    Frame(
        state, [&] { panel.Draw(info); }, static_cast<int>(state.range(1)));
}
// Args: widget outlines drawn; draws per glFinish; mouse over a knob.
BENCHMARK(BM_DisplayControlPanelDraw)
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 8, 1})
    ->Args({0, 8, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_DisplaySelectPanelDraw(benchmark::State& state) {
    Yad::DisplaySelectPanel panel(host, false);
    const DisplayInfo info{kDisplayDSP, 320, 10, 252, 320};
    host->mouse.x = info.x + static_cast<int32_t>((Yad::kSelectButtonX[4] + 0.1f) * info.height);
    host->mouse.y = info.y + info.height - static_cast<int32_t>((Yad::kSelectButtonY[4] + 0.06f) * info.height);
    panel.Draw(info);
    Frame(
        state, [&] { panel.Draw(info); }, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_DisplaySelectPanelDraw)
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One knob poll with its projection cached, the mouse on the inner knob (highlight drawn) or off
// the knob (hit test only). Without a glFinish per poll the rasteriser's work piles up and is paid
// whenever llvmpipe flushes.
void BM_WidgetPoll(benchmark::State& state) {
    DrawFuncs::setupViewport(10, 10, 298, 180);
    UI::Container container;
    UI::YADdoubleSelector knob(&container, &host->mouse);
    knob.centerX = Yad::kMinimumsKnob.centerX;
    knob.centerY = Yad::kMinimumsKnob.centerY;
    knob.pushRadius = Yad::kMinimumsKnob.pushRadius;
    knob.innerRadius = Yad::kMinimumsKnob.innerRadius;
    knob.outerRadius = Yad::kMinimumsKnob.outerRadius;
    const float ux = state.range(0) ? knob.centerX + 0.08f : 1.2f;
    host->mouse.x = 10 + static_cast<int32_t>(ux * 180);
    host->mouse.y = 10 + 180 - static_cast<int32_t>(knob.centerY * 180);
    knob.update();
    for (auto _ : state) benchmark::DoNotOptimize(knob.update());
    glFinish();
}
// Arg: mouse on the knob (highlight drawn).
BENCHMARK(BM_WidgetPoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(640, 400);
    if (!gl.Ok()) {
        std::fprintf(stderr, "yad_bench: no OpenGL context\n");
        return 1;
    }
    // The textures are found as the program finds them, from the build tree's data/.
    if (chdir(VARNEL_BUILD_DIR) != 0) return 1;
    // The host's state for windows without multisampling.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    BenchSystem system;
    host = &system;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
