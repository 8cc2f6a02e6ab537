// Frame cost of the on-screen panels at their shipped sizes on the machine's OpenGL (Mesa
// llvmpipe under a private Xvfb): one display's draw, rasterising finished (glFinish), with the
// font and textures the host would hand out. Wall time, since llvmpipe rasterises on threads of
// its own, and process CPU time (those threads included).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>

#include "bench/panels/bench_flight.h"
#include "bench/panels/panel_host.h"
#include "plugins/duv/gear_indicator.h"
#include "plugins/duv/trim_indicator.h"
#include "plugins/weko/instruments.h"
#include "plugins/weko/standby_display.h"
#include "shared/draw/draw_funcs.h"
#include "tests/support/gl_test_context.h"
#include "varnel/data_ids.h"

namespace {

// Set by main to its PanelHost before any benchmark runs. The benchmarks and Publish dereference
// it without a check, so none of them may run before main assigns it.
PanelBench::PanelHost* host = nullptr;

// One flight shared by every benchmark. The references below alias its blocks, so a benchmark that
// changes a block changes it for the benchmarks that run after it.
PanelBench::BenchFlight flight;
DataAttitude& attitude = flight.attitude;
DataAirspeed& airspeed = flight.airspeed;
DataAltitude& altitude = flight.altitude;
DataHeading& heading = flight.heading;
DataStandbyPanel& panel = flight.panel;
DataNavReceiver& nav = flight.nav;

// Hands the shared flight to the global host.
void Publish() {
    flight.Publish(*host);
}

// Simulates once, then draws that same state three times with a clear and a glFinish each, then
// draws it in the timed loop. Timed frames are not cleared, so each one draws over the last.
template <typename Item>
void DrawLoop(benchmark::State& state, Item& item, DisplayInfo display) {
    item.Simulate();
    // llvmpipe compiles a shader variant the first time each state is drawn: keep that out.
    for (int i = 0; i < 3; ++i) {
        // Only the warm-up frames clear, so the clear is left out of the timed frames.
        PanelBench::ClearFrame();
        item.Draw(display);
        glFinish();
    }
    for (auto _ : state) {
        item.Draw(display);
        // Waits until rasterising is done, so each iteration's time covers the whole frame and not
        // just handing over the commands.
        glFinish();
    }
    // For the standby display the label is "320 x 320".
    state.SetLabel(std::to_string(display.width) + " x " + std::to_string(display.height));
}

void BM_StandbyDisplay(benchmark::State& state) {
    Weko::StandbyDisplay standby(host);
    DrawLoop(state, standby, {kDisplayWEKO, 0, 0, 320, 320});
}
BENCHMARK(BM_StandbyDisplay)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_StandbyDisplayFailed(benchmark::State& state) {
    // Marks attitude, airspeed, altitude and heading invalid before the display is built and
    // simulated in DrawLoop, so the frames drawn are the failed ones.
    attitude.valid = airspeed.valid = altitude.valid = heading.valid = 0;
    Weko::StandbyDisplay standby(host);
    DrawLoop(state, standby, {kDisplayWEKO, 0, 0, 320, 320});
    // Afterwards hands the flight to the host again and sets only attitude and heading back to
    // valid for the benchmarks that follow.
    Publish();
    attitude.valid = heading.valid = 1;
}
BENCHMARK(BM_StandbyDisplayFailed)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The standby display's instruments one at a time, to see where its frame goes.
void BM_StandbyInstrument(benchmark::State& state) {
    // The host gives the same font for indexes 0 to 3 and null for any other.
    const std::shared_ptr<Font> font = host->GetFont(0);
    const char* names[] = {"attitude", "heading", "speed tape", "altitude tape", "mode line", "deviation scales",
                           "deviation pointers"};
    // Case 0 draws the aircraft symbol along with the attitude. The default case covers range 6,
    // the deviation pointers.
    auto draw = [&] {
        switch (state.range(0)) {
            case 0: Weko::drawAttitude(font, &attitude); Weko::drawAircraftSymbol(); break;
            case 1: Weko::drawHeading(font, &heading, 1.0f); break;
            case 2: Weko::drawSpeedTape(font, &airspeed); break;
            case 3: Weko::drawAltitudeTape(font, &altitude, 1.0f); break;
            case 4: Weko::drawModeLine(font, &panel, 1.0f); break;
            case 5: Weko::drawDeviationScales(1.0f); break;
            default: Weko::drawDeviationPointers(&nav, 1.0f);
        }
    };
    // The instruments are drawn without the display around them, so the scissor and the viewport
    // are set here once, outside the timed loop.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 320, 320);
    glLineWidth(state.range(1) ? 2.0f : 1.0f);
    DrawFuncs::setupViewport(0, 0, 320, 320);
    // Three draws to warm up, with one glFinish after them and no clear.
    for (int i = 0; i < 3; ++i) draw();
    glFinish();
    for (auto _ : state) {
        draw();
        glFinish();
    }
    // Puts scissoring and the line width back as the host sets them, since later benchmarks share
    // this context.
    glDisable(GL_SCISSOR_TEST);
    glLineWidth(1.0f);
    state.SetLabel(std::string(names[state.range(0)]) + (state.range(1) ? ", lines 2 px" : ", lines 1 px"));
}
// Seven instruments times two line widths give 14 runs.
BENCHMARK(BM_StandbyInstrument)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The pieces an instrument is made of, for comparison: nothing but the wait for the rasteriser,
// one stencil window around a rectangle, twenty short labels.
void BM_Piece(benchmark::State& state) {
    const std::shared_ptr<Font> font = host->GetFont(0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 320, 320);
    DrawFuncs::setupViewport(0, 0, 320, 320);
    // range(0) picks one piece per run. Case 0 draws nothing, so it gives the glFinish baseline
    // the other cases are compared with.
    for (auto _ : state) {
        if (state.range(0) == 1) {
            // Case 1 marks a strip 0.2 wide with the DrawFuncs stencil helpers, then draws a
            // rectangle 0.5 wide through it.
            DrawFuncs::beginStencilClip(false);
            glRectf(0.0f, 0.0f, 0.2f, 1.0f);
            DrawFuncs::useStencilClip(false);
            glRectf(0.0f, 0.0f, 0.5f, 1.0f);
            DrawFuncs::endStencilClip();
        }
        if (state.range(0) == 3) {
            // The same window marked and unmarked again, without a clear.
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 1);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glRectf(0.0f, 0.0f, 0.2f, 1.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_EQUAL, 1, 1);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glRectf(0.0f, 0.0f, 0.5f, 1.0f);
            glStencilFunc(GL_ALWAYS, 0, 1);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glRectf(0.0f, 0.0f, 0.2f, 1.0f);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDisable(GL_STENCIL_TEST);
        }
        if (state.range(0) == 4) glRectf(0.0f, 0.0f, 0.01f, 0.01f);
        if (state.range(0) == 2)
            for (int i = 0; i < 20; ++i) DrawFuncs::glPrint(font, 0.06f, 0.1f, 0.05f * i, 0, "%d", 100 + i);
        // Makes the same prints as case 2 while a DrawFuncs::TextBatch lives in this block. The
        // batch is destroyed at the block's end, before the glFinish.
        if (state.range(0) == 5) {
            DrawFuncs::TextBatch batch;
            for (int i = 0; i < 20; ++i) DrawFuncs::glPrint(font, 0.06f, 0.1f, 0.05f * i, 0, "%d", 100 + i);
        }
        // Cases 6 and 7 draw the same rectangle, half the viewport wide. Case 7 turns blending off
        // for it, and blending is turned back on after both cases.
        if (state.range(0) == 6 || state.range(0) == 7) {
            if (state.range(0) == 7) glDisable(GL_BLEND);
            glRectf(0.0f, 0.0f, 0.5f, 1.0f);
            glEnable(GL_BLEND);
        }
        // Case 8 gives each of its 20 lines its own pushed matrix, turned by i times 3 degrees,
        // and its own glBegin/glEnd. Case 10 draws the same number of lines in a single
        // glBegin/glEnd.
        if (state.range(0) == 8)
            for (int i = 0; i < 20; ++i) {
                glPushMatrix();
                glRotatef(i * 3.0f, 0.0f, 0.0f, 1.0f);
                glBegin(GL_LINES);
                glVertex2f(0.1f, 0.5f);
                glVertex2f(0.1f, 0.55f);
                glEnd();
                glPopMatrix();
            }
        if (state.range(0) == 9)
            for (int i = 0; i < 20; ++i) {
                // Alternates white and black, so the colour changes between every pair of lines.
                DrawFuncs::setColor(i % 2 ? DrawFuncs::kColorWhite : DrawFuncs::kColorBlack);
                glBegin(GL_LINES);
                glVertex2f(0.1f + 0.01f * i, 0.5f);
                glVertex2f(0.1f + 0.01f * i, 0.55f);
                glEnd();
            }
        if (state.range(0) == 10) {
            glBegin(GL_LINES);
            for (int i = 0; i < 20; ++i) {
                glVertex2f(0.1f + 0.01f * i, 0.5f);
                glVertex2f(0.1f + 0.01f * i, 0.55f);
            }
            glEnd();
        }
        // Case 14 prints case 2's labels at 0.01 in place of 0.06.
        if (state.range(0) == 14)
            for (int i = 0; i < 20; ++i) DrawFuncs::glPrint(font, 0.01f, 0.1f, 0.05f * i, 0, "%d", 100 + i);
        if (state.range(0) == 15) {
            glDisable(GL_BLEND);
            for (int i = 0; i < 20; ++i) DrawFuncs::glPrint(font, 0.06f, 0.1f, 0.05f * i, 0, "%d", 100 + i);
            glEnable(GL_BLEND);
        }
        // Case 11 draws eight circles of radius 0.0088. Case 12 adds 2 px lines, and case 13 also
        // turns line smoothing off. Both settings are put back after every iteration.
        if (state.range(0) >= 11 && state.range(0) <= 13) {
            if (state.range(0) >= 12) glLineWidth(2.0f);
            if (state.range(0) == 13) glDisable(GL_LINE_SMOOTH);
            for (int i = 0; i < 8; ++i) DrawFuncs::drawCircle(0.2f + 0.05f * i, 0.5f, 0.0088f);
            glEnable(GL_LINE_SMOOTH);
            glLineWidth(1.0f);
        }
        glFinish();
    }
    glDisable(GL_SCISSOR_TEST);
    // Indexed by range(0). The 16 names match DenseRange(0, 15) and follow the case numbers, not
    // the order of the code above.
    const char* names[] = {"glFinish alone", "one stencil window", "20 labels", "one stencil window, no clear",
                           "one 3 x 3 pixel rectangle", "20 labels in a batch", "160 x 320 rectangle, blended",
                           "160 x 320 rectangle, opaque", "20 lines, each turned", "20 lines, colour between",
                           "20 lines, one draw", "8 dots", "8 dots, lines 2 px", "8 dots, lines 2 px, not smoothed", "20 tiny labels", "20 labels, blend off"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_Piece)->DenseRange(0, 15)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GearLights(benchmark::State& state) {
    Duv::GearIndicator item(host);
    DrawLoop(state, item, {kDisplayGEAR, 0, 0, 336, 160});
}
BENCHMARK(BM_GearLights)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_TrimIndicator(benchmark::State& state) {
    Duv::TrimIndicator item(host);
    DrawLoop(state, item, {kDisplaySTAB_TRIM, 0, 0, 128, 320});
}
BENCHMARK(BM_TrimIndicator)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

// A 400 x 400 context holds each drawn area, all of them at the origin: 320 x 320, 336 x 160 and
// 128 x 320.
int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(400, 400);
    if (!gl.Ok()) {
        std::fprintf(stderr, "panels_bench: no OpenGL context\n");
        return 1;
    }
    // The host builds its font and sets the blend and smoothing state, so it needs the context
    // made above.
    PanelBench::PanelHost panelHost;
    if (!panelHost.Ok()) {
        std::fprintf(stderr, "panels_bench: can not build the DejaVu Sans font\n");
        return 1;
    }
    host = &panelHost;
    // Runs after host is assigned, because Publish dereferences it, and before any benchmark, so
    // each benchmark starts with the flight already handed over.
    Publish();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
