// The canvas that pages gather their drawing on: where its transforms put vertices, that each
// layer reaches OpenGL in its order whatever order it was gathered in, the colour each vertex
// carries, a full layer dropping whole shapes, and texts squeezed into a width.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "plugins/orda/canvas/canvas.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"
#include "tests/draw/test_font.h"

using namespace DrawTest;

namespace {

class CanvasDraw : public DrawFixture {
protected:
    std::vector<FeedbackPrimitive> Draw(const std::function<void(Orda::Canvas&)>& gather) {
        return CaptureFeedback([&] {
            canvas.Begin(font);
            gather(canvas);
            canvas.Finish();
        });
    }
    static bool Near(const FeedbackVertex& v, double unitX, double unitY) {
        return std::fabs(v.x - WinX(unitX)) < 0.01f && std::fabs(v.y - WinY(unitY)) < 0.01f;
    }

    Orda::Canvas canvas;
    std::shared_ptr<Font> font;
};

TEST_F(CanvasDraw, TransformsPlaceVerticesAndPopRestores) {
    const auto drawn = Lines(Draw([](Orda::Canvas& c) {
        c.Push();
        c.Translate(0.5f, 0.25f);
        c.Scale(0.5f, 0.5f);
        c.Push();
        c.Rotate(90.0f);  // +x turns to +y, down the screen
        c.Line(0.0f, 0.0f, 0.2f, 0.0f);
        c.Pop();
        c.Line(0.0f, 0.0f, 0.2f, 0.0f);
        c.Pop();
        c.Line(0.0f, 0.0f, 0.2f, 0.0f);
    }));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(Near(drawn[0].vertices[1], 0.5, 0.35)) << "turned and scaled";
    EXPECT_TRUE(Near(drawn[1].vertices[1], 0.6, 0.25)) << "scaled, turn popped";
    EXPECT_TRUE(Near(drawn[2].vertices[0], 0.0, 0.0)) << "all popped";
    EXPECT_TRUE(Near(drawn[2].vertices[1], 0.2, 0.0));
}

TEST_F(CanvasDraw, LayersReachOpenGlInTheirOrderEachInItsColours) {
    const auto drawn = Draw([](Orda::Canvas& c) {
        c.SetColor(DrawFuncs::kColorBlack);
        c.RectFill(0.1f, 0.1f, 0.2f, 0.2f, Orda::Canvas::kCoverFills);
        c.SetColor(DrawFuncs::kColorCyan);
        c.Line(0.0f, 0.15f, 0.3f, 0.15f);
        c.SetColor(DrawFuncs::kColorAmber);
        c.Triangle(0.0f, 0.0f, 0.1f, 0.0f, 0.0f, 0.1f);
        c.SetColor(DrawFuncs::kColorGrey);
        c.Line(0.0f, 0.5f, 0.3f, 0.5f, Orda::Canvas::kUnderLines);
    });
    // Under-lines, fills, lines, then the covering fill's two triangles.
    ASSERT_EQ(drawn.size(), 5u);
    const float grey = 0.3203f, amber = 0.702f;
    EXPECT_TRUE(drawn[0].IsLine());
    EXPECT_NEAR(drawn[0].vertices[0].g, grey, 1e-3f);
    EXPECT_TRUE(drawn[1].IsPolygon());
    EXPECT_NEAR(drawn[1].vertices[0].g, amber, 1e-3f);
    EXPECT_TRUE(drawn[2].IsLine());
    EXPECT_NEAR(drawn[2].vertices[1].b, 1.0f, 1e-3f);
    for (int i = 3; i < 5; ++i) {
        EXPECT_TRUE(drawn[i].IsPolygon());
        for (const auto& v : drawn[i].vertices) EXPECT_EQ(v.r + v.g + v.b, 0.0f);
    }
}

TEST_F(CanvasDraw, OutlinesCloseAndArcsEndExactly) {
    const auto drawn = Lines(Draw([](Orda::Canvas& c) {
        c.RectOutline(0.1f, 0.1f, 0.3f, 0.2f);
        c.DialArc(0.5f, 0.5f, 0.1f, 0.0f, 0.25f);  // steps at 0, 0.1, 0.2, then 0.25
    }));
    ASSERT_EQ(drawn.size(), 4u + 3u);
    EXPECT_TRUE(Near(drawn[3].vertices[1], 0.1, 0.1)) << "the outline closes on its first corner";
    EXPECT_TRUE(Near(drawn[6].vertices[1], 0.5 + 0.1 * std::sin(0.25), 0.5 + 0.1 * std::cos(0.25)));
}

TEST_F(CanvasDraw, AFullLayerDropsWholeShapes) {
    const auto drawn = Lines(Draw([](Orda::Canvas& c) {
        // Far more segments than a layer holds; none may pair a vertex with another segment's.
        for (int i = 0; i < 10000; ++i) c.Line(0.0f, 0.0f, 0.1f, 0.0f);
        c.Strip(0.0f, 0.0f);
        for (int i = 0; i < 10; ++i) c.StripTo(0.1f, 0.0f);
    }));
    EXPECT_EQ(drawn.size(), Orda::Canvas::kVertexCapacity / 2);
    for (const auto& line : drawn) {
        EXPECT_TRUE(Near(line.vertices[0], 0.0, 0.0) || Near(line.vertices[0], 0.1, 0.0));
        EXPECT_TRUE(Near(line.vertices[1], 0.1, 0.0));
    }
}

TEST_F(CanvasDraw, TranslucentFillsStayBlendedAndTheBlendStateIsKept) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    canvas.Begin(nullptr);
    canvas.SetColor(DrawFuncs::kColorRed);
    canvas.RectFill(0.1f, 0.1f, 0.4f, 0.4f);
    canvas.SetColor(DrawFuncs::kColorTranslucentBlack);
    canvas.RectFill(0.6f, 0.1f, 0.9f, 0.4f);
    canvas.Finish();
    glFinish();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    const auto rgb = gl.ReadBackBufferRgb();
    auto at = [&](double x, double y, int channel) {
        const int row = kHeight - 1 - static_cast<int>(WinY(y));
        return static_cast<int>(rgb[(static_cast<size_t>(row) * kWidth + static_cast<int>(WinX(x))) * 3 + channel]);
    };
    EXPECT_EQ(at(0.25, 0.25, 0), 255);
    EXPECT_EQ(at(0.25, 0.25, 1), 0) << "opaque red";
    EXPECT_NEAR(at(0.75, 0.25, 1), 166, 2) << "white seen through the translucent black";
    glDisable(GL_BLEND);
}

TEST_F(CanvasDraw, TextsAreSqueezedIntoTheirWidthOnly) {
    font = MakeTestFont();
    ASSERT_TRUE(font);
    // Each test glyph advances half the size: "888" at size 0.1 is 0.15 wide.
    struct Case {
        float maxWidth;
        double expectedLeft;
    };
    for (const Case& c : {Case{0.1f, 0.9}, Case{0.2f, 0.85}, Case{0.0f, 0.85}}) {
        const auto drawn = Polygons(Draw([&](Orda::Canvas& canvas) {
            canvas.PrintFitted(c.maxWidth, 0.1f, 1.0f, 0.5f, DrawFuncs::kTextRight, "%d", 888);
        }));
        ASSERT_FALSE(drawn.empty());
        const Bounds b = BoundsOf(drawn);
        // The glyph boxes start 0.05 of an advance-unit in (the test font's origin).
        const float originShift =
            static_cast<float>(c.expectedLeft == 0.9 ? 0.1 / 0.15 : 1.0) * (kTestOriginX * 0.1f / kTestNominalHeight);
        EXPECT_NEAR(b.minX, WinX(c.expectedLeft + originShift), 0.6f) << c.maxWidth;
        EXPECT_LE(b.maxX, WinX(1.0) + 0.5f) << c.maxWidth;
    }
    font.reset();
}

}  // namespace
