// Font set-up and screenshot costs on one context of a private Xvfb.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "host/resources/font_builder.h"
#include "host/resources/screenshot.h"
#include "shared/debug/debug.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/temp_folder.h"

namespace {

TestSupport::GlTestContext& Context() {
    static TestSupport::GlTestContext context(1024, 768);
    return context;
}

// Both list blocks and the glyph atlases of one installed face (fontconfig lookup and FreeType
// outlines included).
void BM_BuildFont(benchmark::State& state) {
    if (!Context().Ok()) return state.SkipWithError("no OpenGL context");
    for (auto _ : state) {
        auto font = std::make_unique<Font>();
        if (!Resources::BuildFont("DejaVu Sans", false, font.get())) return state.SkipWithError("font failed");
        glFinish();
        Resources::ReleaseFont(font.get());
    }
}
BENCHMARK(BM_BuildFont)->Unit(benchmark::kMillisecond);

// Read-back, flip, PNG at zlib level 1 and the file write of a full 1024x768 frame.
void BM_Screenshot1024x768(benchmark::State& state) {
    if (!Context().Ok()) return state.SkipWithError("no OpenGL context");
    TestSupport::TempFolder folder;
    SetLogEcho(false);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);  // something for the compressor to chew on
    for (int i = 0; i < 200; ++i) {
        glColor3f((i % 7) / 7.0f, (i % 5) / 5.0f, (i % 3) / 3.0f);
        glVertex2f(-1.0f + i * 0.01f, -1.0f);
        glVertex2f(1.0f, -1.0f + i * 0.01f);
        glVertex2f(0.0f, 1.0f - i * 0.005f);
    }
    glEnd();
    for (auto _ : state) {
        if (!Resources::WriteScreenshot(folder / "Screens/shot.png", 0, 0, 1024, 768))
            return state.SkipWithError("screenshot failed");
    }
}
BENCHMARK(BM_Screenshot1024x768)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
