// Frame cost of the drawing toolkit on the machine's OpenGL (Mesa llvmpipe under a private
// Xvfb): glPrint strings, primitive vertices, and a whole 1024 x 768 frame of both. Wall time,
// since llvmpipe rasterises on threads of its own, and process CPU time (those threads
// included). Text uses a font built as the host builds its fonts (DejaVu Sans, no multisampling:
// the outline pass's look), from its glyph atlases one string at a time or a run of strings in one
// TextBatch, or, to compare, from its glyph lists.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "shared/draw/draw_funcs.h"
#include "shared/file/file.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
TestSupport::GlTestContext* context = nullptr;
std::shared_ptr<Font> font;
std::vector<GlyphAtlas> atlases;

// Text from the atlases (the suite's way) or from the glyph lists alone.
void UseAtlases(bool use) {
    if (use && font->atlases.empty()) font->atlases = atlases;
    if (!use) font->atlases.clear();
}

void Setup() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    int w = -1, h = kHeight;
    DrawFuncs::setupDisplay(0, 0, w, h, DrawFuncs::kAspectDisplayUnit);
}

// 1 000 strings of 8 characters in a 25 x 40 grid, in three sizes and five colours; with run > 0
// each run of that many strings in a TextBatch of its own (a display's block of labels).
void PrintStrings(int run = 0) {
    std::optional<DrawFuncs::TextBatch> batch;
    for (int i = 0; i < 1000; ++i) {
        if (run > 0 && i % run == 0) {
            batch.reset();
            batch.emplace();
        }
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

// Text paths by argument: glyph lists, the atlases one string at a time, the atlases with a run
// of strings in one TextBatch (as a display prints a block of labels).
enum TextPath { kLists = 0, kAtlas = 1, kAtlasBatch = 2 };

const char* TextPathLabel(int64_t path) {
    switch (path) {
        case kLists: return "glyph lists, outline + fill passes";
        case kAtlas: return "atlas";
        default: return "atlas, one batch";
    }
}

void BM_GlPrint1000Strings(benchmark::State& state) {
    const int64_t path = state.range(0);
    UseAtlases(path != kLists);
    for (auto _ : state) {
        Setup();
        {
            std::optional<DrawFuncs::TextBatch> batch;
            if (path == kAtlasBatch) batch.emplace();
            PrintStrings();
        }
        glFinish();
    }
    UseAtlases(true);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel(TextPathLabel(path));
}
BENCHMARK(BM_GlPrint1000Strings)->Arg(kAtlas)->Arg(kAtlasBatch)->Arg(kLists)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One 8-character string the size of a display's label text (0.02 units, 15 pixels high here, the
// middle size of the frame below),
// timed over batches of 100 with the rasterising finished; "per_string" is the cost of one.
void BM_GlPrint8Characters(benchmark::State& state) {
    const int64_t path = state.range(0);
    UseAtlases(path != kLists);
    Setup();
    DrawFuncs::setColor(DrawFuncs::kColorGreen);
    for (auto _ : state) {
        {
            std::optional<DrawFuncs::TextBatch> batch;
            if (path == kAtlasBatch) batch.emplace();
            for (int i = 0; i < 100; ++i)
                DrawFuncs::glPrint(font, 0.02f, 0.05f + (i % 10) * 0.12f, 0.05f + (i / 10) * 0.09f, 0, "FL%03d 7B", i);
        }
        glFinish();
    }
    UseAtlases(true);
    state.counters["per_string"] = benchmark::Counter(100.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    state.SetLabel(TextPathLabel(path));
}
BENCHMARK(BM_GlPrint8Characters)->Arg(kAtlas)->Arg(kAtlasBatch)->Arg(kLists)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// 1 000 labels of 8 characters in runs of N per TextBatch (0: no batch), timed with the
// rasterising finished; "per_string" is the cost of one label. With the second argument 1 a
// one-pixel scissor box leaves the rasteriser nothing to fill: what remains is the cost of the
// calls, the state changes and the draws.
void BM_GlPrintRunsOfN(benchmark::State& state) {
    constexpr int kStrings = 1000;
    const int run = static_cast<int>(state.range(0));
    const bool scissored = state.range(1) != 0;
    UseAtlases(true);
    Setup();
    if (scissored) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    DrawFuncs::setColor(DrawFuncs::kColorGreen);
    auto print = [](int i) {
        DrawFuncs::glPrint(font, 0.02f, 0.05f + (i % 10) * 0.12f, 0.05f + (i / 10 % 30) * 0.024f, 0, "FL%03d 7B", i);
    };
    for (auto _ : state) {
        if (run == 0) {
            for (int i = 0; i < kStrings; ++i) print(i);
        } else {
            for (int first = 0; first < kStrings; first += run) {
                DrawFuncs::TextBatch batch;
                for (int i = first; i < first + run && i < kStrings; ++i) print(i);
            }
        }
        glFinish();
    }
    glDisable(GL_SCISSOR_TEST);
    state.counters["per_string"] = benchmark::Counter(static_cast<double>(kStrings),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetLabel(std::string(run == 0 ? "no batch" : "runs of " + std::to_string(run)) +
                   (scissored ? ", scissored away" : ", drawn"));
}
BENCHMARK(BM_GlPrintRunsOfN)
    ->ArgsProduct({{0, 1, 10, 100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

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
BENCHMARK(BM_Primitives5000Vertices)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A whole frame as a render thread draws it: clear, a stencil-clipped disc, 1 000 strings (one
// at a time, or in TextBatch runs of 25, a grid row, or of all 1 000), about 5 000 primitive
// vertices, swap.
void BM_Frame(benchmark::State& state) {
    const int run = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Setup();
        DrawFuncs::beginStencilClip(false);
        DrawFuncs::fillCircle(0.66f, 0.5f, 0.3f);
        DrawFuncs::useStencilClip(false);
        DrawFuncs::setColor(DrawFuncs::kColorSkyBlue);
        DrawFuncs::fillCircle(0.66f, 0.4f, 0.4f);
        DrawFuncs::endStencilClip();
        PrintStrings(run);
        DrawPrimitives();
        context->SwapBuffers();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(run == 0 ? "atlas" : "atlas, runs of " + std::to_string(run));
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(25)->Arg(1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "draw_bench: no OpenGL context\n");
        return 1;
    }
    context = &gl;
    Resources::FontFile file;
    std::optional<std::vector<uint8_t>> bytes;
    if (Resources::FindInstalledFont("DejaVu Sans", &file)) bytes = ReadWholeFile(file.path);
    font = std::make_shared<Font>();
    if (!bytes || !Resources::BuildFontFromBytes(*bytes, false, font.get()) || font->atlases.empty()) {
        std::fprintf(stderr, "draw_bench: can not build the DejaVu Sans font\n");
        return 1;
    }
    atlases = font->atlases;
    // llvmpipe compiles a shader variant the first time each state is drawn: keep that out.
    for (bool fromAtlas : {true, false}) {
        UseAtlases(fromAtlas);
        for (int i = 0; i < 3; ++i) {
            Setup();
            PrintStrings(fromAtlas ? i * 500 : 0);
            DrawPrimitives();
            glFinish();
        }
    }
    UseAtlases(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UseAtlases(true);
    Resources::ReleaseFont(font.get());
    font.reset();
    return 0;
}
