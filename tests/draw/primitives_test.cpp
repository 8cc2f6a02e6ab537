// Circles, sectors, arcs, dashed lines and rounded rectangles, vertex by vertex through feedback.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shared/draw/primitives.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"

using namespace DrawTest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point in unit space, where y grows down the screen; ExpectAt converts it with WinX and WinY
// before comparing.
struct Point {
    double x, y;  // unit space
};

class Primitives : public DrawFixture {
protected:
    // Compares a captured vertex with a unit-space point after mapping it to window pixels, within
    // kPixelTolerance in x and in y.
    void ExpectAt(const FeedbackVertex& v, const Point& p, const std::string& what) {
        EXPECT_NEAR(v.x, WinX(p.x), kPixelTolerance) << what;
        EXPECT_NEAR(v.y, WinY(p.y), kPixelTolerance) << what;
    }
    // The vertices of a strip or loop, from its consecutive segments.
    static std::vector<FeedbackVertex> StripVertices(const std::vector<FeedbackPrimitive>& lines) {
        std::vector<FeedbackVertex> vertices;
        if (lines.empty()) return vertices;
        // Strip and loop segments come back end to start, so the vertices are the first segment's
        // start followed by every segment's end; n segments give n + 1 vertices.
        vertices.push_back(lines.front().vertices[0]);
        for (const FeedbackPrimitive& line : lines) vertices.push_back(line.vertices[1]);
        return vertices;
    }
};

// (cx + r sin t, cy + r cos t): t = 0 straight down the screen in unit space.
Point OnCircle(double cx, double cy, double r, double t) {
    // With this t, t = pi/2 is (cx + r, cy), the +x point, so an arc angle a measured from +x is
    // the point at t = a + pi/2.
    return {cx + r * std::sin(t), cy + r * std::cos(t)};
}

}  // namespace

// Vertex k must sit at angle k * 2pi / 68 on a circle of 0.3 units, that is 60 pixels around (200,
// 100) in window pixels.
TEST_F(Primitives, CircleOutlineIsAClosedLoopOf69Vertices) {
    const double cx = 1.0, cy = 0.5, r = 0.3;
    auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawCircle(cx, cy, r); }));
    // A loop of 69 vertices has 69 segments, the last from vertex 68 (on vertex 0) back to vertex 0.
    ASSERT_EQ(lines.size(), 69u);
    std::vector<FeedbackVertex> vertices = StripVertices(lines);
    ASSERT_EQ(vertices.size(), 70u);
    for (int k = 0; k <= 68; ++k)
        ExpectAt(vertices[k], OnCircle(cx, cy, r, k * 2 * kPi / 68), "vertex " + std::to_string(k));
    ExpectAt(vertices[69], OnCircle(cx, cy, r, 0), "closing vertex");
    // Vertex 0 is the lowest point on the screen (largest unit y).
    ExpectAt(vertices[0], {cx, cy + r}, "start");
}

TEST_F(Primitives, DiscIsOnePolygonOf69Vertices) {
    const double cx = 0.6, cy = 0.4, r = 0.25;
    // Every distinct vertex must lie 0.25 * 200 = 50 pixels from the centre, and each of the 68
    // angles must be found among them, so no rim vertex is missing or misplaced.
    auto polygons = Polygons(CaptureFeedback([&] { DrawFuncs::fillCircle(cx, cy, r); }));
    // The rasteriser hands a polygon of n vertices back as n - 2 triangles.
    EXPECT_EQ(polygons.size(), 69u - 2);
    std::vector<FeedbackVertex> distinct = DistinctPolygonVertices(polygons);
    ASSERT_EQ(distinct.size(), 68u);  // the 69th lies on the first
    for (const FeedbackVertex& v : distinct) {
        const double dx = v.x - WinX(cx), dy = v.y - WinY(cy);
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), r * kHeight, 1e-2);
    }
    for (int k = 0; k < 68; ++k) {
        Point p = OnCircle(cx, cy, r, k * 2 * kPi / 68);
        bool found = std::any_of(distinct.begin(), distinct.end(), [&](const FeedbackVertex& v) {
            return std::fabs(v.x - WinX(p.x)) < kPixelTolerance && std::fabs(v.y - WinY(p.y)) < kPixelTolerance;
        });
        EXPECT_TRUE(found) << "vertex " << k;
    }
}

TEST_F(Primitives, SectorIsAFanFromTheCentreTurningAnticlockwise) {
    const double cx = 1.0, cy = 0.5, r = 0.4;
    // fillSector adds rim angles start, start + pi/35, and so on while they have not passed end,
    // then end itself; each case's rim list follows that rule, for example 1.0 to 1.1 gives 1.0,
    // 1.0898 and 1.1.
    const double step = kPi / 35;
    struct Case {
        double start, end;
        std::vector<double> rim;  // angles from +x, anticlockwise on the screen
        const char* what;
    };
    std::vector<double> quarter;
    for (int i = 0; i <= 17; ++i) quarter.push_back(i * step);  // trunc((pi/2) / (pi/35)) = 17
    quarter.push_back(kPi / 2);
    const Case cases[] = {
        {0.0, kPi / 2, quarter, "first quarter"},
        {1.0, 1.1, {1.0, 1.0 + step, 1.1}, "narrow"},
        {0.5, 0.5, {0.5, 0.5}, "start = end: centre and two rim vertices at one angle"},
        {-0.5, 0.3, {-0.5, -0.5 + step, -0.5 + 2 * step, -0.5 + 3 * step, -0.5 + 4 * step, -0.5 + 5 * step,
                      -0.5 + 6 * step, -0.5 + 7 * step, -0.5 + 8 * step, 0.3}, "across zero"},
    };
    for (const Case& c : cases) {
        auto polygons = Polygons(CaptureFeedback([&] { DrawFuncs::fillSector(r, cx, cy, c.start, c.end); }));
        // A fan of n rim vertices yields n - 1 triangles, so start = end still yields one
        // zero-area triangle.
        ASSERT_EQ(polygons.size(), c.rim.size() - 1) << c.what;
        // Each fan triangle holds the centre and two neighbouring rim vertices.
        for (size_t i = 0; i < polygons.size(); ++i) {
            const std::string what = std::string(c.what) + ", triangle " + std::to_string(i);
            std::vector<FeedbackVertex> v = polygons[i].vertices;
            ASSERT_EQ(v.size(), 3u) << what;
            auto isCentre = [&](const FeedbackVertex& p) {
                return std::fabs(p.x - WinX(cx)) < kPixelTolerance && std::fabs(p.y - WinY(cy)) < kPixelTolerance;
            };
            // Feedback may start a triangle at any vertex, so the centre is found by position and
            // removed; the two left must be the rim vertices in order of increasing angle.
            auto centre = std::find_if(v.begin(), v.end(), isCentre);
            ASSERT_NE(centre, v.end()) << what;
            v.erase(centre);
            // Rim points subtract r sin(angle) from cy because unit y grows downwards; that is
            // what makes positive angles turn anticlockwise on the screen.
            const Point a = {cx + r * std::cos(c.rim[i]), cy - r * std::sin(c.rim[i])};
            const Point b = {cx + r * std::cos(c.rim[i + 1]), cy - r * std::sin(c.rim[i + 1])};
            ExpectAt(v[0], a, what + " first rim vertex");
            ExpectAt(v[1], b, what + " second rim vertex");
        }
    }
    // Angle pi/2 is straight up on the screen.
    auto polygons = Polygons(CaptureFeedback([&] { DrawFuncs::fillSector(r, cx, cy, 0.0, kPi / 2); }));
    // The window's largest y is the top of the screen, so the quarter sector's highest point is
    // (cx, cy - r), 80 pixels above the centre.
    EXPECT_NEAR(BoundsOf(polygons).maxY, WinY(cy - r), kPixelTolerance);
}

TEST_F(Primitives, SectorEndingBeforeItsStartAddsOnlyTheEnd) {
    // Ending before the start leaves only the end on the rim, one vertex, too few for any
    // triangle, so feedback receives no primitive at all.
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::fillSector(0.3f, 1.0f, 0.5f, 1.0f, 0.2f); }).empty());
}

TEST_F(Primitives, ArcStepsEveryTenthOfARadianAndEndsExactly) {
    const double cx = 1.0, cy = 0.5, r = 0.3;
    struct Case {
        double start, end;
        int steps;  // vertices before the exact end vertex
    };
    // steps counts the angles start + 0.1k that have not passed end, and so also the segments: 0
    // to 0.95 steps through 0.0 to 0.9 (10 angles) before the exact end, -1 to 1.04 through 21
    // angles, and start = end still gives one zero-length segment.
    const Case cases[] = {{0.0, 0.95, 10}, {-1.0, 1.04, 21}, {2.0, 2.05, 1}, {0.7, 0.7, 1}};
    for (const Case& c : cases) {
        const std::string what = "arc " + std::to_string(c.start) + " to " + std::to_string(c.end);
        auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawArc(cx, cy, c.start, c.end, r); }));
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.steps)) << what;
        std::vector<FeedbackVertex> vertices = StripVertices(lines);
        for (int k = 0; k < c.steps; ++k)
            ExpectAt(vertices[k], OnCircle(cx, cy, r, c.start + 0.1 * k + kPi / 2), what + " vertex " + std::to_string(k));
        ExpectAt(vertices.back(), OnCircle(cx, cy, r, c.end + kPi / 2), what + " end");
    }
    // Same angle sense as the sector: 0 at +x, pi/2 up the screen.
    auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawArc(cx, cy, 0.0f, kPi / 2, r); }));
    std::vector<FeedbackVertex> vertices = StripVertices(lines);
    ExpectAt(vertices.front(), {cx + r, cy}, "start at +x");
    ExpectAt(vertices.back(), {cx, cy - r}, "end straight up");
    // An arc ending before its start is a single vertex: nothing to see.
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawArc(cx, cy, 1.0f, 0.5f, r); }).empty());
}

TEST_F(Primitives, DashedLinePatternIsCentredWithEqualEndDashes) {
    struct Case {
        double x0, y0, x1, y1, dash, gap;
        size_t dashes;
        const char* what;
    };
    const Case cases[] = {
        {0.2, 0.5, 1.8, 0.5, 0.1, 0.05, 11, "horizontal, L = 1.6, period 0.15"},
        {0.2, 0.2, 1.0, 0.8, 0.13, 0.08, 5, "diagonal down, L = 1"},
        {1.8, 0.9, 0.3, 0.1, 0.2, 0.1, 6, "diagonal up and back"},
        {1.0, 0.1, 1.0, 0.9, 0.06, 0.05, 8, "vertical"},
        {0.5, 0.5, 0.75, 0.5, 0.1, 0.1, 2, "one period: end dashes only"},
    };
    for (const Case& c : cases) {
        auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawDashedLine(c.x0, c.y0, c.x1, c.y1, c.dash, c.gap); }));
        ASSERT_EQ(lines.size(), c.dashes) << c.what;
        const double length = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
        const double period = c.dash + c.gap;
        // n whole periods fit, and the leftover plus one dash is split between the two end dashes,
        // which centres the pattern: L = 1.6 with period 0.15 gives n = 10, end dashes of (1.6 -
        // 1.5 + 0.1) / 2 = 0.1 and 9 full dashes between them, 11 in all.
        const int n = static_cast<int>(length / period);
        const double endDash = (length - n * period + c.dash) / 2;
        // Position of each dash along the line, in units from (x0, y0).
        const double ux = (c.x1 - c.x0) / length, uy = (c.y1 - c.y0) / length;
        std::vector<std::pair<double, double>> spans;
        for (const FeedbackPrimitive& line : lines) {
            double along[2];
            for (int e = 0; e < 2; ++e) {
                // Window pixels are turned back into unit offsets from (x0, y0), flipping y, then
                // projected onto the line's direction for the distance along it.
                const double px = line.vertices[e].x / kHeight - c.x0;
                const double py = (kHeight - line.vertices[e].y) / kHeight - c.y0;
                along[e] = px * ux + py * uy;
                // On the line itself.
                EXPECT_NEAR(px * uy - py * ux, 0.0, 1e-4) << c.what;
            }
            spans.push_back({std::min(along[0], along[1]), std::max(along[0], along[1])});
        }
        // Sorting by start puts the dashes in order along the line whatever direction they were
        // drawn in.
        std::sort(spans.begin(), spans.end());
        EXPECT_NEAR(spans.front().first, 0.0, 1e-4) << c.what;
        EXPECT_NEAR(spans.front().second, endDash, 1e-4) << c.what;
        EXPECT_NEAR(spans.back().first, length - endDash, 1e-4) << c.what;
        EXPECT_NEAR(spans.back().second, length, 1e-4) << c.what;
        for (size_t i = 1; i < spans.size(); ++i) {
            EXPECT_NEAR(spans[i].first - spans[i - 1].second, c.gap, 1e-4) << c.what << ", gap " << i;
            // Only interior spans must be a full dash long; the first and last are the end dashes
            // checked above.
            if (i + 1 < spans.size()) {
                EXPECT_NEAR(spans[i].second - spans[i].first, c.dash, 1e-4) << c.what << ", dash " << i;
            }
        }
    }
}

TEST_F(Primitives, DashedLineShorterThanOnePeriodDrawsTwoOverlappingEndDashes) {
    // L = 0.1, dash 0.2, gap 0.1: end dashes of (L + dash) / 2 = 0.15 from each end.
    auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawDashedLine(1.0f, 0.5f, 1.1f, 0.5f, 0.2f, 0.1f); }));
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::pair<float, float>> spans;
    for (const FeedbackPrimitive& line : lines)
        spans.push_back({std::min(line.vertices[0].x, line.vertices[1].x), std::max(line.vertices[0].x, line.vertices[1].x)});
    std::sort(spans.begin(), spans.end());
    // With L below one period n = 0, so both end dashes are 0.15 long and each runs past the
    // opposite end: one covers 0.95 to 1.1, the other 1.0 to 1.15.
    EXPECT_NEAR(spans[0].first, WinX(0.95), kPixelTolerance);
    EXPECT_NEAR(spans[0].second, WinX(1.1), kPixelTolerance);
    EXPECT_NEAR(spans[1].first, WinX(1.0), kPixelTolerance);
    EXPECT_NEAR(spans[1].second, WinX(1.15), kPixelTolerance);
}

TEST_F(Primitives, DashedLineWithoutAPeriodDrawsNothing) {
    const float nan = std::nanf("");
    // A zero period draws nothing, and so do a negative dash and a NaN coordinate.
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawDashedLine(0.2f, 0.5f, 1.8f, 0.5f, 0.0f, 0.0f); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawDashedLine(0.2f, 0.5f, 1.8f, 0.5f, -0.1f, 0.05f); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawDashedLine(0.2f, 0.5f, 1.8f, nan, 0.1f, 0.05f); }).empty());
    // Far more periods than pixels: one solid line.
    auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawDashedLine(0.2f, 0.5f, 1.8f, 0.5f, 1e-7f, 1e-7f); }));
    ASSERT_EQ(lines.size(), 1u);
    // The single line spans the whole 1.6 units, 320 pixels, in x.
    EXPECT_NEAR(std::fabs(lines[0].vertices[1].x - lines[0].vertices[0].x), WinX(1.6), kPixelTolerance);
}

TEST_F(Primitives, RoundedRectIsFourShortenedEdgesAndFourQuarterArcs) {
    const double r = 0.1, x = 0.5, y = 0.2, w = 1.0, h = 0.6;
    auto lines = Lines(CaptureFeedback([&] { DrawFuncs::drawRoundedRect(r, x, y, w, h); }));
    // Each corner: t = 0, 0.1, ... 1.5 and the exact end pi/2, 17 vertices, 16 segments.
    ASSERT_EQ(lines.size(), 4u + 4 * 16);
    // Edges come first, in the order top, bottom, left, right on the screen, each shortened by r
    // at both ends; the four corner strips of 16 segments follow.
    const Point edges[4][2] = {
        {{x + r, y}, {x + w - r, y}},
        {{x + r, y + h}, {x + w - r, y + h}},
        {{x, y + r}, {x, y + h - r}},
        {{x + w, y + r}, {x + w, y + h - r}},
    };
    for (int e = 0; e < 4; ++e) {
        ExpectAt(lines[e].vertices[0], edges[e][0], "edge " + std::to_string(e) + " start");
        ExpectAt(lines[e].vertices[1], edges[e][1], "edge " + std::to_string(e) + " end");
    }
    const Point centres[4] = {{x + r, y + r}, {x + w - r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}};
    std::vector<Point> edgeEnds;
    for (const auto& edge : edges) edgeEnds.insert(edgeEnds.end(), {edge[0], edge[1]});
    for (int corner = 0; corner < 4; ++corner) {
        // Segments 4 + 16c to 4 + 16c + 15 form corner strip c; the corners may come in any order,
        // so each is matched to its centre below.
        std::vector<FeedbackPrimitive> strip(lines.begin() + 4 + 16 * corner, lines.begin() + 4 + 16 * (corner + 1));
        std::vector<FeedbackVertex> vertices = StripVertices(strip);
        const std::string what = "corner " + std::to_string(corner);
        // All on a quarter circle around one of the four corner centres...
        auto centre = std::find_if(std::begin(centres), std::end(centres), [&](const Point& c) {
            // The strip's middle vertex, 8 of 17, picks the corner centre it lies 0.1 * 200 = 20
            // pixels from.
            return std::fabs(std::hypot(vertices[8].x - WinX(c.x), vertices[8].y - WinY(c.y)) - r * kHeight) < 1e-2;
        });
        ASSERT_NE(centre, std::end(centres)) << what;
        for (const FeedbackVertex& v : vertices)
            EXPECT_NEAR(std::hypot(v.x - WinX(centre->x), v.y - WinY(centre->y)), r * kHeight, 1e-2) << what;
        // ...and joined to the edges at both ends.
        for (const FeedbackVertex* end : {&vertices.front(), &vertices.back()}) {
            bool joined = std::any_of(edgeEnds.begin(), edgeEnds.end(), [&](const Point& p) {
                return std::fabs(end->x - WinX(p.x)) < kPixelTolerance && std::fabs(end->y - WinY(p.y)) < kPixelTolerance;
            });
            EXPECT_TRUE(joined) << what;
        }
    }
    // The bounds must be exactly x to x + w and y to y + h; with y flipped, maxY comes from y and
    // minY from y + h.
    Bounds bounds = BoundsOf(lines);
    EXPECT_NEAR(bounds.minX, WinX(x), kPixelTolerance);
    EXPECT_NEAR(bounds.maxX, WinX(x + w), kPixelTolerance);
    EXPECT_NEAR(bounds.maxY, WinY(y), kPixelTolerance);
    EXPECT_NEAR(bounds.minY, WinY(y + h), kPixelTolerance);
}

// Each primitive must leave the modelview matrix and its stack depth as it found them, so calls
// can follow one another without the caller resetting state.
TEST_F(Primitives, LeaveTheMatrixStackAsFound) {
    GLint depthBefore = 0, depthAfter = 0;
    float before[16], after[16];
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    DrawFuncs::drawCircle(1, 0.5, 0.2);
    DrawFuncs::fillCircle(1, 0.5, 0.2);
    DrawFuncs::fillSector(0.2f, 1, 0.5, 0, 1);
    DrawFuncs::drawArc(1, 0.5, 0, 1, 0.2f);
    DrawFuncs::drawDashedLine(0.1f, 0.1f, 1.5f, 0.9f, 0.05f, 0.05f);
    DrawFuncs::drawRoundedRect(0.05f, 0.2f, 0.2f, 1.0f, 0.5f);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(depthAfter, depthBefore);
    // Compared exactly: a matching push and pop, or no change at all, leaves the matrix the same
    // bit for bit.
    EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
