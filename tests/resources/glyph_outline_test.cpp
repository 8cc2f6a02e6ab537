// Curve flattening, contour areas, the code page and glyph metrics straight from FreeType.
#include <gtest/gtest.h>

#include <cmath>

#include "host/resources/code_page_1252.h"
#include "host/resources/font_source.h"
#include "host/resources/glyph_outline.h"

namespace {

using Resources::GlyphContour;
using Resources::GlyphPoint;

// Quadratic Bézier in Bernstein form: t = 0 gives a, t = 1 gives c, and t = 0.5 gives (a + 2b + c)
// / 4.
GlyphPoint Conic(const GlyphPoint& a, const GlyphPoint& b, const GlyphPoint& c, double t) {
    double u = 1 - t;
    return {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// Cubic Bézier in Bernstein form: t = 0.5 gives (a + 3b + 3c + d) / 8.
GlyphPoint Cubic(const GlyphPoint& a, const GlyphPoint& b, const GlyphPoint& c, const GlyphPoint& d, double t) {
    double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
            u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

// Projects p onto the line through a and b, then clamps t to [0, 1] so the nearest point stays on
// the segment. A zero-length segment falls back to the distance to a. Example: p (1, 1), a (0, 0)
// and b (2, 0) give t 0.5 and distance 1.
double DistanceToSegment(const GlyphPoint& p, const GlyphPoint& a, const GlyphPoint& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Largest distance from sampled curve points to the chord polygon that replaces the curve.
template <typename Curve>
double WorstDeviation(const GlyphPoint& start, const GlyphContour& chords, Curve curve) {
    // The flatteners store only the end point of each chord, so the start point is put in front to
    // rebuild the whole polyline.
    GlyphContour polyline = {start};
    polyline.insert(polyline.end(), chords.begin(), chords.end());
    double worst = 0.0;
    // 1001 evenly spaced parameter values, both ends included.
    for (int i = 0; i <= 1000; ++i) {
        GlyphPoint p = curve(i / 1000.0);
        // Starts above any distance these em-sized cases can produce.
        double best = 1e9;
        for (size_t s = 0; s + 1 < polyline.size(); ++s)
            best = std::fmin(best, DistanceToSegment(p, polyline[s], polyline[s + 1]));
        worst = std::fmax(worst, best);
    }
    return worst;
}

TEST(GlyphOutline, CurvesAreFlattenedWithinTheTolerance) {
    const double tolerance = Resources::kFlatteningToleranceEm;
    // Each case gives four points: the conic uses the first three and ends at p2, while the cubic
    // uses all four and ends at p3.
    struct Case {
        const char* what;
        GlyphPoint p0, p1, p2, p3;
    } cases[] = {
        {"bowl of an O", {0.0, 0.0}, {0.0, 0.7}, {0.5, 0.7}, {0.5, 0.0}},
        {"gentle arc", {0.0, 0.0}, {0.1, 0.02}, {0.2, 0.02}, {0.3, 0.0}},
        {"cusp", {0.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}, {1.0, 0.0}},
    };
    for (const Case& c : cases) {
        GlyphContour conic, cubic;
        Resources::FlattenConic(c.p0, c.p1, c.p2, tolerance, &conic);
        Resources::FlattenCubic(c.p0, c.p1, c.p2, c.p3, tolerance, &cubic);
        EXPECT_LE(WorstDeviation(c.p0, conic, [&](double t) { return Conic(c.p0, c.p1, c.p2, t); }), tolerance) << c.what;
        EXPECT_LE(WorstDeviation(c.p0, cubic, [&](double t) { return Cubic(c.p0, c.p1, c.p2, c.p3, t); }), tolerance)
            << c.what;
        // Each flattening ends exactly on the curve's end point.
        EXPECT_EQ(conic.back().x, c.p2.x) << c.what;
        EXPECT_EQ(cubic.back().y, c.p3.y) << c.what;
    }
}

// Evenly spaced collinear control points leave no deviation, so a single chord is enough, stored
// as just its end point.
TEST(GlyphOutline, StraightCurvesBecomeOneChord) {
    GlyphContour conic, cubic;
    Resources::FlattenConic({0, 0}, {0.5, 0.5}, {1, 1}, Resources::kFlatteningToleranceEm, &conic);
    Resources::FlattenCubic({0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}, Resources::kFlatteningToleranceEm, &cubic);
    EXPECT_EQ(conic.size(), 1u);
    EXPECT_EQ(cubic.size(), 1u);
}

TEST(GlyphOutline, ContourAreaIsSignedByOrientation) {
    GlyphContour square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    EXPECT_DOUBLE_EQ(Resources::ContourArea(square), 4.0);
    // Reverse iterators give the same square in the opposite order, which flips the sign.
    GlyphContour clockwise(square.rbegin(), square.rend());
    EXPECT_DOUBLE_EQ(Resources::ContourArea(clockwise), -4.0);
}

TEST(CodePage1252, MapsTheTypographicBlockAndKeepsLatin1) {
    // Codes 0x80 to 0x9F are the block that gets remapped, and five of them are undefined and map
    // to 0. Codes outside that block, such as 'A', 0 and 0xB0, map to the same value.
    struct Case {
        uint8_t code;
        uint32_t unicode;
    } cases[] = {{'A', 'A'}, {0x00, 0x00}, {0x80, 0x20AC}, {0x81, 0}, {0x8D, 0}, {0x8F, 0}, {0x90, 0}, {0x9D, 0},
                 {0x96, 0x2013}, {0x9F, 0x0178}, {0xB0, 0xB0}, {0xFE, 0xFE}};
    for (const Case& c : cases) EXPECT_EQ(Resources::CodePage1252ToUnicode(c.code), c.unicode) << int(c.code);
}

// Each test opens the installed face afresh; a fatal failure in SetUp skips the test body.
class DejaVuGlyphs : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::FontFile file;
        ASSERT_TRUE(Resources::FindInstalledFont("DejaVu Sans", &file)) << "fonts-dejavu-core is needed";
        ASSERT_TRUE(source.OpenFile(file.path, file.faceIndex));
    }
    Resources::GlyphSource source;
};

TEST_F(DejaVuGlyphs, MetricsAreInEmUnits) {
    // DejaVu Sans: 2048 units per em, capital height 1493, "M" advance 1767, space advance 651.
    Resources::GlyphShape m, space;
    // Every metric is a font-unit value divided by units per em, so for 'M' the capital height
    // 1493 / 2048 is about 0.729. originY equals blackBoxY, so its box reaches down to 0.
    ASSERT_TRUE(source.LoadGlyph('M', &m));
    ASSERT_TRUE(source.LoadGlyph(' ', &space));
    EXPECT_NEAR(m.metrics.blackBoxY, 1493.0 / 2048.0, 1e-6);
    EXPECT_NEAR(m.metrics.originY, 1493.0 / 2048.0, 1e-6);
    EXPECT_NEAR(m.metrics.cellIncX, 1767.0 / 2048.0, 1e-6);
    // Horizontal text advances along x only.
    EXPECT_EQ(m.metrics.cellIncY, 0.0f);
    EXPECT_NEAR(space.metrics.cellIncX, 651.0 / 2048.0, 1e-6);
    // A space has an advance but no outline.
    EXPECT_TRUE(space.contours.empty());
}

TEST_F(DejaVuGlyphs, ContoursStayInsideTheBlackBoxAndAreClosedWithoutRepeats) {
    // 0xB0 and 0x80 exercise the code-page mapping above 0x7F.
    for (uint8_t code : std::vector<uint8_t>{'A', 'O', '8', 'g', 0xB0, 0x80}) {
        Resources::GlyphShape glyph;
        ASSERT_TRUE(source.LoadGlyph(code, &glyph));
        ASSERT_FALSE(glyph.contours.empty()) << int(code);
        const GlyphMetrics& m = glyph.metrics;
        for (const GlyphContour& contour : glyph.contours) {
            // The first and last points differ: the closing edge is implied rather than stored as
            // a repeated point.
            EXPECT_FALSE(contour.front().x == contour.back().x && contour.front().y == contour.back().y) << int(code);
            for (const GlyphPoint& p : contour) {
                // The box bounds are x in [originX, originX + blackBoxX] and y in [originY −
                // blackBoxY, originY], with 1e-6 of slack for rounding.
                EXPECT_GE(p.x, m.originX - 1e-6) << int(code);
                EXPECT_LE(p.x, m.originX + m.blackBoxX + 1e-6) << int(code);
                EXPECT_LE(p.y, m.originY + 1e-6) << int(code);
                EXPECT_GE(p.y, m.originY - m.blackBoxY - 1e-6) << int(code);
            }
        }
    }
}

// An undefined code-page byte and a control code without a glyph both fall back to the same glyph,
// compared here by advance and contour count.
TEST_F(DejaVuGlyphs, CodesWithoutAGlyphGetTheDefaultGlyph) {
    Resources::GlyphShape undefined, notdef;
    ASSERT_TRUE(source.LoadGlyph(0x81, &undefined));  // undefined in the code page
    ASSERT_TRUE(source.LoadGlyph(0x01, &notdef));     // a control code the face has no glyph for
    EXPECT_EQ(undefined.metrics.cellIncX, notdef.metrics.cellIncX);
    EXPECT_EQ(undefined.contours.size(), notdef.contours.size());
}

TEST(GlyphSource, RejectsBytesThatAreNoFont) {
    // 4096 bytes of one repeated value are no font, and neither is an empty buffer. After both
    // failures the source stays closed and loads nothing.
    std::vector<uint8_t> junk(4096, 0x5A);
    Resources::GlyphSource source;
    EXPECT_FALSE(source.OpenMemory(junk.data(), junk.size()));
    EXPECT_FALSE(source.OpenMemory(nullptr, 0));
    EXPECT_FALSE(source.IsOpen());
    Resources::GlyphShape glyph;
    EXPECT_FALSE(source.LoadGlyph('A', &glyph));
}

TEST(FontSource, FindsOnlyTheExactFamily) {
    Resources::FontFile file;
    // The lookup ignores case, as the returned family's spelling shows, but a name with extra
    // words or an empty name finds nothing. A substitute is still returned for a family that is
    // not installed.
    EXPECT_TRUE(Resources::FindInstalledFont("dejavu sans", &file));
    EXPECT_EQ(file.family, "DejaVu Sans");
    EXPECT_FALSE(Resources::FindInstalledFont("DejaVu Sans Nonexistent", &file));
    EXPECT_FALSE(Resources::FindInstalledFont("ORDA_Text_Not_Installed", &file));
    EXPECT_FALSE(Resources::FindInstalledFont("", &file));
    Resources::FontFile substitute;
    EXPECT_TRUE(Resources::FindSubstituteFont("ORDA_Text_Not_Installed", &substitute));
    EXPECT_FALSE(substitute.path.empty());
}

}  // namespace
