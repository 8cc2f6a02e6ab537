// The canvas that pages gather their drawing on: where its transforms put vertices, that each
// layer reaches OpenGL in its order whatever order it was gathered in, the colour each vertex
// carries, a full layer dropping whole shapes, and texts squeezed into a width.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
        c.SetPixelsPerUnit(0.0f);  // the toolkit's steps at any size
        c.RectOutline(0.1f, 0.1f, 0.3f, 0.2f);
        c.DialArc(0.5f, 0.5f, 0.1f, 0.0f, 0.25f);  // steps at 0, 0.1, 0.2, then 0.25
    }));
    ASSERT_EQ(drawn.size(), 4u + 3u);
    EXPECT_TRUE(Near(drawn[3].vertices[1], 0.1, 0.1)) << "the outline closes on its first corner";
    EXPECT_TRUE(Near(drawn[6].vertices[1], 0.5 + 0.1 * std::sin(0.25), 0.5 + 0.1 * std::cos(0.25)));
}

// Curves small on the screen take every n-th toolkit vertex. Whatever the size: every vertex on
// the true curve, no chord straying more than the tolerance inside it, the exact end kept, and
// never more segments than the toolkit's steps. The fixture has 200 pixels to the unit.
TEST_F(CanvasDraw, CurvesAreSteppedByTheirSizeOnTheScreen) {
    constexpr double kPi = 3.14159265358979323846;
    enum Kind { kArc, kCircle, kSector };
    struct Case {
        const char* name;
        Kind kind;
        float radius;      // units, before the scale
        float scale;       // canvas scale around the shape
        size_t toolkitSegments;
        size_t mostSegments;  // what the size allows at most
    };
    const Case cases[] = {
        // 0.1 rad steps over a quarter: 16 segments; 3 pixels need only three.
        {"tiny arc", kArc, 0.015f, 1.0f, 16, 3},
        {"wheel-box corner, 18 px", kArc, 0.09f, 1.0f, 16, 6},
        {"dial arc, 48 px", kArc, 0.24f, 1.0f, 16, 8},
        {"large arc keeps the toolkit's steps", kArc, 0.45f, 1.0f, 16, 16},
        {"the canvas scale counts: 48 px", kArc, 2.4f, 0.1f, 16, 8},
        {"flap hub circle, 19 px", kCircle, 0.095f, 1.0f, 68, 23},
        {"large circle", kCircle, 0.45f, 1.0f, 68, 68},
        {"dial fill, 48 px", kSector, 0.24f, 1.0f, 18, 10},
        {"large sector", kSector, 0.45f, 1.0f, 18, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double cx = 1.0, cy = 0.5;
        const auto drawn = Draw([&](Orda::Canvas& canvas) {
            canvas.Translate(static_cast<float>(cx), static_cast<float>(cy));
            canvas.Scale(c.scale, c.scale);
            if (c.kind == kArc) canvas.DialArc(0.0f, 0.0f, c.radius, 0.0f, static_cast<float>(kPi / 2.0));
            if (c.kind == kCircle) canvas.Circle(0.0f, 0.0f, c.radius);
            if (c.kind == kSector) canvas.Sector(c.radius, 0.0f, 0.0f, 0.0f, static_cast<float>(kPi / 2.0));
        });
        const double r = c.radius * c.scale * kHeight;  // pixels
        const float ox = WinX(cx), oy = WinY(cy);
        // The rim as chords: the lines, or each fan triangle's edge away from the centre.
        std::vector<std::pair<FeedbackVertex, FeedbackVertex>> chords;
        for (const auto& p : drawn) {
            if (p.IsLine()) chords.push_back({p.vertices[0], p.vertices[1]});
            if (!p.IsPolygon()) continue;
            ASSERT_EQ(p.vertices.size(), 3u);
            std::vector<FeedbackVertex> rim;
            for (const FeedbackVertex& v : p.vertices)
                if (std::hypot(v.x - ox, v.y - oy) > 0.5f) rim.push_back(v);
            ASSERT_EQ(rim.size(), 2u);
            chords.push_back({rim[0], rim[1]});
        }
        ASSERT_FALSE(chords.empty());
        EXPECT_LE(chords.size(), c.mostSegments);
        EXPECT_LE(chords.size(), c.toolkitSegments);
        double worstSag = 0.0;
        for (const auto& [a, b] : chords) {
            for (const FeedbackVertex* v : {&a, &b}) EXPECT_NEAR(std::hypot(v->x - ox, v->y - oy), r, 0.01);
            const double mx = (a.x + b.x) / 2.0 - ox, my = (a.y + b.y) / 2.0 - oy;
            worstSag = std::max(worstSag, r - std::hypot(mx, my));
        }
        EXPECT_LE(worstSag, Orda::Canvas::kCurveTolerancePixels + 0.01);
        // Every curve here ends a quarter turn on (the circle closes on its start): exactly there.
        const FeedbackVertex& end = chords.back().second;
        if (c.kind == kArc) {
            EXPECT_NEAR(end.x, ox + r, 0.01);  // dial angle pi/2: to the right of the centre
            EXPECT_NEAR(end.y, oy, 0.01);
        }
        if (c.kind == kCircle) {
            EXPECT_NEAR(end.x, chords.front().first.x, 0.01);
            EXPECT_NEAR(end.y, chords.front().first.y, 0.01);
        }
        if (c.kind == kSector) {
            // Toolkit angles 0 and pi/2 with the rim at t + pi/2: right of the centre, then above.
            auto reaches = [&](double x, double y) {
                for (const auto& [a, b] : chords)
                    for (const FeedbackVertex* v : {&a, &b})
                        if (std::fabs(v->x - x) < 0.01 && std::fabs(v->y - y) < 0.01) return true;
                return false;
            };
            EXPECT_TRUE(reaches(ox + r, oy)) << "start";
            EXPECT_TRUE(reaches(ox, oy + r)) << "end";
        }
    }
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
