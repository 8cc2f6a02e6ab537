// glPrint against the test font: where each glyph lands for every flag, the outline pass, the
// limits of the formatted text, and the GL state it leaves behind.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

#include "shared/draw/palette.h"
#include "shared/draw/text.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"
#include "tests/draw/test_font.h"
#include "tests/support/log_capture.h"

using namespace DrawTest;
using DrawFuncs::glPrint;
using TestSupport::LogCapture;

namespace {

constexpr float kSize = 0.2f;
constexpr float kScale = kSize / kTestNominalHeight;
constexpr float kX = 1.0f;
constexpr float kY = 0.5f;

struct Rect {
    float minX, minY, maxX, maxY;
};

// Window rectangles of the glyphs of text drawn from (x, baseline y) in unit space.
std::vector<Rect> ExpectedGlyphs(const std::string& text, float x, float y, float scale, float height) {
    std::vector<Rect> rects;
    float pen = x;
    for (unsigned char code : text) {
        const TestGlyph glyph = TestGlyphOf(code);
        const float left = pen + scale * kTestOriginX;
        const float right = left + scale * glyph.width;
        // y down in units: the glyph rises above the baseline.
        rects.push_back({left * height, height - y * height, right * height, height - (y - scale * glyph.height) * height});
        pen += scale * glyph.advance;
    }
    return rects;
}

Rect BoundsOfRange(const std::vector<FeedbackPrimitive>& primitives, size_t first, size_t count) {
    std::vector<FeedbackPrimitive> part(primitives.begin() + first, primitives.begin() + first + count);
    Bounds b = BoundsOf(part);
    return {b.minX, b.minY, b.maxX, b.maxY};
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.minX, expected.minX, kPixelTolerance) << what;
    EXPECT_NEAR(actual.minY, expected.minY, kPixelTolerance) << what;
    EXPECT_NEAR(actual.maxX, expected.maxX, kPixelTolerance) << what;
    EXPECT_NEAR(actual.maxY, expected.maxY, kPixelTolerance) << what;
}

// Each filled test glyph is one quad, which comes back as two triangles.
void ExpectFilledGlyphs(const std::vector<FeedbackPrimitive>& captured, const std::vector<Rect>& expected,
                        const std::string& what) {
    std::vector<FeedbackPrimitive> polygons = Polygons(captured);
    ASSERT_EQ(polygons.size(), 2 * expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectRect(BoundsOfRange(polygons, 2 * i, 2), expected[i], what + ", glyph " + std::to_string(i));
}

class Print : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        font = MakeTestFont();
        ASSERT_TRUE(font);
    }
    std::shared_ptr<Font> font;
};

}  // namespace

TEST_F(Print, FlagsShiftTheTextByItsWidthAndSize) {
    // "ABC": advances 0.6 + 0.8 + 0.5 glyph units.
    const float width = kScale * (0.6f + 0.8f + 0.5f);
    struct Case {
        unsigned flags;
        float widths;  // shift of x in text widths
        float sizes;   // shift of y in text sizes
        bool complains;
    };
    const Case cases[] = {
        {0, 0, 0, false},
        {1, -0.5f, 0, false},
        {4, -1, 0, false},
        {2, 0, 0.5f, false},
        {64, 0, 1, false},
        {1 | 2, -0.5f, 0.5f, false},
        {4 | 64, -1, 1, false},
        {32, 0, 0, false},
        {1 | 4, -1.5f, 0, true},     // both horizontal shifts
        {2 | 64, 0, 1.5f, true},     // both vertical shifts
    };
    for (const Case& c : cases) {
        LogCapture capture;
        auto captured = CaptureFeedback([&] { glPrint(font, kSize, kX, kY, c.flags, "ABC"); });
        const std::string what = "flags " + std::to_string(c.flags);
        ExpectFilledGlyphs(captured,
                           ExpectedGlyphs("ABC", kX + c.widths * width, kY + c.sizes * kSize, kScale, kHeight), what);
        std::vector<std::string> expectedLog;
        if (c.complains) expectedLog.push_back("error: Incorrect text flags");
        EXPECT_EQ(capture.Messages(), expectedLog) << what;
    }
}

TEST_F(Print, FormatsItsArguments) {
    auto captured = CaptureFeedback([&] { glPrint(font, kSize, kX, kY, 4, "%c%d", 'B', 7); });
    const float width = kScale * (0.8f + 0.4f);
    ExpectFilledGlyphs(captured, ExpectedGlyphs("B7", kX - width, kY, kScale, kHeight), "B7");
}

TEST_F(Print, OutlinePassWhenTheFontAsksOrFlag32) {
    struct Case {
        bool fontOutline;
        unsigned flags;
        bool outlined;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {false, 32, true}, {true, 32 | 1, true}};
    for (const Case& c : cases) {
        font->outlinePass = c.fontOutline;
        auto captured = CaptureFeedback([&] { glPrint(font, kSize, kX, kY, c.flags, "AB"); });
        const std::string what = "font outline " + std::to_string(c.fontOutline) + ", flags " + std::to_string(c.flags);
        const float shift = (c.flags & 1) ? -kScale * (0.6f + 0.8f) / 2 : 0.0f;
        const std::vector<Rect> expected = ExpectedGlyphs("AB", kX + shift, kY, kScale, kHeight);
        ExpectFilledGlyphs(captured, expected, what);
        std::vector<FeedbackPrimitive> lines = Lines(captured);
        if (!c.outlined) {
            EXPECT_TRUE(lines.empty()) << what;
            continue;
        }
        // Outline loops (four edges a glyph) come first, over the same rectangles as the fill.
        ASSERT_EQ(lines.size(), 8u) << what;
        EXPECT_TRUE(captured.front().IsLine()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectRect(BoundsOfRange(lines, 4 * i, 4), expected[i], what + ", outline " + std::to_string(i));
    }
}

TEST_F(Print, OutlinePassDrawsOnePixelLines) {
    // Fill lists that draw nothing leave the outline alone on the screen.
    font->filledListBase = glGenLists(Font::kGlyphCount);
    font->outlinePass = true;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glLineWidth(5.0f);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    // 'A' at size 0.5: its box is 0.3125 x 0.4375 units, from x = 1.03125, rising from y = 0.75.
    glPrint(font, 0.5f, 1.0f, 0.75f, 0, "A");
    glFinish();
    std::vector<unsigned char> pixels = gl.ReadBackBufferRgb();
    const int row = static_cast<int>(0.55f * kHeight);  // across both upright edges
    int lit = 0;
    for (int column = 0; column < kWidth; ++column)
        if (pixels[(static_cast<size_t>(row) * kWidth + column) * 3] > 0) ++lit;
    EXPECT_EQ(lit, 2);
}

TEST_F(Print, LeavesMatricesLineWidthAndListBaseAsFound) {
    font->outlinePass = true;
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.1f, 0.2f, 0.0f);
    std::array<float, 16> before{}, after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    glLineWidth(3.0f);
    glListBase(7);

    glPrint(font, kSize, kX, kY, 1 | 64, "ABC");

    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(after, before);
    EXPECT_EQ(depthAfter, depthBefore);
    GLfloat lineWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    EXPECT_EQ(lineWidth, 3.0f);
    GLint listBase = 0;
    glGetIntegerv(GL_LIST_BASE, &listBase);
    EXPECT_EQ(listBase, 7);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Print, TextIsCutAt255Characters) {
    const std::string longText(300, 'C');
    auto captured = CaptureFeedback([&] { glPrint(font, kSize / 20, 0.0f, kY, 0, "%s", longText.c_str()); });
    EXPECT_EQ(Polygons(captured).size(), 2 * 255u);
}

TEST_F(Print, BytesAbove127DrawTheirGlyphsAndByte255HasNone) {
    // 0xB0 is a glyph of its own (the degree sign in real fonts); 0xFF is past the last list.
    auto captured = CaptureFeedback([&] { glPrint(font, kSize, kX, kY, 4, "A\xB0\xFF" "B"); });
    const float width = kScale * (0.6f + 0.4f + 0.8f);
    ExpectFilledGlyphs(captured, ExpectedGlyphs("A\xB0" "B", kX - width, kY, kScale, kHeight), "A, 0xB0, B");
    // The list after the filled block draws far off to the left.
    EXPECT_GE(BoundsOf(captured).minX, 0.0f);
}

TEST_F(Print, NothingToDraw) {
    LogCapture capture;
    const char* noFormat = nullptr;
    EXPECT_TRUE(CaptureFeedback([&] { glPrint(font, kSize, kX, kY, 0, noFormat, 0); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { glPrint(font, kSize, kX, kY, 0, "%s", ""); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { glPrint(nullptr, kSize, kX, kY, 0, "ABC"); }).empty());
    font->nominalHeight = 0.0f;
    EXPECT_TRUE(CaptureFeedback([&] { glPrint(font, kSize, kX, kY, 1, "ABC"); }).empty());
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
