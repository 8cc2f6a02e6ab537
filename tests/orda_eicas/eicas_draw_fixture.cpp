// Region set-up and page probes of the engine display's drawing tests.
#include "tests/orda_eicas/eicas_draw_fixture.h"

#include <GL/gl.h>

#include <cmath>

#include "shared/draw/palette.h"
#include "tests/draw/test_font.h"

namespace EicasTest {

namespace {

constexpr float kPixel = 1.0f;

bool SameColor(const DrawTest::FeedbackVertex& v, unsigned color) {
    float rgba[4];
    if (!DrawFuncs::paletteColor(color, rgba)) return false;
    return std::fabs(v.r - rgba[0]) < 0.01f && std::fabs(v.g - rgba[1]) < 0.01f && std::fabs(v.b - rgba[2]) < 0.01f;
}

bool Near(const DrawTest::FeedbackVertex& v, float winX, float winY) {
    return std::fabs(v.x - winX) <= kPixel && std::fabs(v.y - winY) <= kPixel;
}

}  // namespace

// The screen is made last, once the GL context has passed its check and the font it may ask the
// system for is in place; a failed ASSERT leaves the screen null and ends the test here.
void EicasDraw::SetUp() {
    ASSERT_TRUE(gl.Ok());
    system.font = DrawTest::MakeTestFont();
    screen = std::make_unique<EicasScreen>(&system);
}

// Releases in the reverse order of SetUp, so the screen goes while the system and font it was made
// with still exist.
void EicasDraw::TearDown() {
    screen.reset();
    system.font.reset();
}

// The feedback holds window coordinates, which the probes below compare through WinX and WinY.
std::vector<DrawTest::FeedbackPrimitive> EicasDraw::Frame() {
    return DrawTest::CaptureFeedback([&] { DrawInRegion(*screen, kRegion, kDisplay); });
}

// Scissor off and a full-display viewport let the clear cover the whole window, not just a region
// an earlier draw left set; glFinish makes sure the frame is complete before it is read back.
std::vector<unsigned char> EicasDraw::Pixels() {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kDisplayWidth, kDisplayHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawInRegion(*screen, kRegion, kDisplay);
    glFinish();
    return gl.ReadBackBufferRgb();
}

// Window y grows upward while the bytes run top-down, hence the flip. Page point (0, 0.5): x =
// 512, WinY = 768 - 384 = 384, row = 767 - 384 = 383, bytes from (383 * 1024 + 512) * 3. The point
// must fall inside the display.
void EicasDraw::PixelAt(const std::vector<unsigned char>& rgb, Point p, unsigned char out[3]) {
    const int x = static_cast<int>(WinX(p.x));
    const int row = kDisplayHeight - 1 - static_cast<int>(WinY(p.y));
    const size_t at = (static_cast<size_t>(row) * kDisplayWidth + x) * 3;
    for (int i = 0; i < 3; ++i) out[i] = rgb[at + i];
}

// Counts vertices, not primitives. The page's y runs down and the window's up, so the bottom edge
// gives y0: with topLeft.y 0.1 and bottomRight.y 0.2, y0 = 614.4 and y1 = 691.2.
int EicasDraw::CountIn(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, bool polygons,
                       Point topLeft, Point bottomRight) {
    const float x0 = WinX(topLeft.x), x1 = WinX(bottomRight.x);
    const float y0 = WinY(bottomRight.y), y1 = WinY(topLeft.y);
    int count = 0;
    for (const auto& p : primitives) {
        if (polygons != p.IsPolygon()) continue;
        for (const auto& v : p.vertices)
            if (SameColor(v, color) && v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1) ++count;
    }
    return count;
}

// Only the first vertex's colour is checked, and direction matters: a must be vertex 0 and b
// vertex 1.
bool EicasDraw::HasLine(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, Point a, Point b) {
    for (const auto& p : primitives) {
        if (!p.IsLine() || !SameColor(p.vertices[0], color)) continue;
        if (Near(p.vertices[0], WinX(a.x), WinY(a.y)) && Near(p.vertices[1], WinX(b.x), WinY(b.y))) return true;
    }
    return false;
}

// Any vertex of any polygon in the colour is enough.
bool EicasDraw::HasPolygonVertex(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, Point pt) {
    for (const auto& p : primitives) {
        if (!p.IsPolygon()) continue;
        for (const auto& v : p.vertices)
            if (SameColor(v, color) && Near(v, WinX(pt.x), WinY(pt.y))) return true;
    }
    return false;
}

}  // namespace EicasTest
