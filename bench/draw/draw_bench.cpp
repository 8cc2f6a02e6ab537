// Frame cost of the drawing toolkit on the machine's OpenGL (Mesa llvmpipe under a private
// Xvfb): glPrint strings, primitive vertices, and a whole 1024 x 768 frame of both. Wall time,
// since llvmpipe rasterises on threads of its own.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>

#include "shared/draw/draw_funcs.h"
#include "tests/draw/test_font.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Vertices per glyph outline and per filled glyph, about what a flattened TrueType letter needs.
constexpr int kGlyphVertices = 24;

TestSupport::GlTestContext* context = nullptr;
std::shared_ptr<Font> font;

void Setup() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    int w = -1, h = kHeight;
    DrawFuncs::setupDisplay(0, 0, w, h, DrawFuncs::kAspectDisplayUnit);
}

// 1 000 strings of 8 characters in a 25 x 40 grid, in three sizes and five colours.
void PrintStrings(bool outline) {
    font->outlinePass = outline;
    for (int i = 0; i < 1000; ++i) {
        DrawFuncs::setColor(i % 5);
        const float x = 0.05f + (i % 25) * 0.05f;
        const float y = 0.03f + (i / 25) * 0.024f;
        DrawFuncs::glPrint(font, 0.015f + 0.005f * (i % 3), x, y, (i % 2) ? static_cast<unsigned>(DrawFuncs::kTextCenterX) : 0u, "%05d%s", i,
                           "FT");
    }
}

// About 5 000 vertices: 20 circles and 20 discs (69 each), 20 arcs of 1.5 rad (17), 20 sectors of
// 1 rad (13), 20 rounded rectangles (72), 10 dashed lines (16 dashes).
int DrawPrimitives() {
    int vertices = 0;
    for (int i = 0; i < 20; ++i) {
        const float cx = 0.1f + 0.06f * i;
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        DrawFuncs::drawCircle(cx, 0.2f, 0.05f);
        DrawFuncs::setColor(DrawFuncs::kColorGreen);
        DrawFuncs::fillCircle(cx, 0.35f, 0.04f);
        DrawFuncs::setColor(DrawFuncs::kColorMagenta);
        DrawFuncs::drawArc(cx, 0.5f, 0.0f, 1.5f, 0.05f);
        DrawFuncs::setColor(DrawFuncs::kColorAmber);
        DrawFuncs::fillSector(0.05f, cx, 0.65f, 0.2f, 1.2f);
        DrawFuncs::setColor(DrawFuncs::kColorCyan);
        DrawFuncs::drawRoundedRect(0.01f, cx - 0.025f, 0.8f, 0.05f, 0.1f);
        vertices += 69 + 69 + 17 + 13 + 8 + 4 * 16;
    }
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    for (int i = 0; i < 10; ++i) {
        DrawFuncs::drawDashedLine(0.05f, 0.1f * i, 1.3f, 0.1f * i + 0.05f, 0.04f, 0.04f);
        vertices += 2 * 16;
    }
    return vertices;
}

void BM_GlPrint1000Strings(benchmark::State& state) {
    const bool outline = state.range(0) != 0;
    for (auto _ : state) {
        Setup();
        PrintStrings(outline);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(outline ? "outline + fill passes" : "fill pass only");
}
BENCHMARK(BM_GlPrint1000Strings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Primitives5000Vertices(benchmark::State& state) {
    int vertices = 0;
    for (auto _ : state) {
        Setup();
        vertices = DrawPrimitives();
        glFinish();
    }
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_Primitives5000Vertices)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole frame as a render thread draws it: clear, a stencil-clipped disc, 1 000 strings,
// about 5 000 primitive vertices, swap.
void BM_Frame(benchmark::State& state) {
    for (auto _ : state) {
        Setup();
        DrawFuncs::beginStencilClip(false);
        DrawFuncs::fillCircle(0.66f, 0.5f, 0.3f);
        DrawFuncs::useStencilClip(false);
        DrawFuncs::setColor(DrawFuncs::kColorSkyBlue);
        DrawFuncs::fillCircle(0.66f, 0.4f, 0.4f);
        DrawFuncs::endStencilClip();
        PrintStrings(true);
        DrawPrimitives();
        context->SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "draw_bench: no OpenGL context\n");
        return 1;
    }
    context = &gl;
    font = DrawTest::MakeHeavyTestFont(kGlyphVertices);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    font.reset();
    return 0;
}
