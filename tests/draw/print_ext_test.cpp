// glPrintExt against the test font: per-character size, advance and colours, the shifts over the
// characters drawn, the 24-character limit, and the state it leaves.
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
using DrawFuncs::glPrintExt;
using TestSupport::LogCapture;

namespace {

// Pen start in unit space; kY is the baseline the characters rise from, so their boxes extend to
// smaller y.
constexpr float kX = 1.0f;
constexpr float kY = 0.6f;

// Per-character arrays of a row, 30 long.
struct Row {
    std::array<float, 30> size{};
    std::array<float, 30> advance{};
    std::array<unsigned, 30> background{};
    std::array<unsigned, 30> text{};
};

// Gives every character the same size and advance, a black background and green text, so that each
// test only overrides the entries it checks.
Row UniformRow(float size, float advance) {
    Row row;
    row.size.fill(size);
    row.advance.fill(advance);
    row.background.fill(DrawFuncs::kColorBlack);
    row.text.fill(DrawFuncs::kColorGreen);
    return row;
}

// Passes the four arrays of the row as parallel per-character arrays; character i reads entry i of
// each.
void Draw(const std::shared_ptr<Font>& font, float x, float y, unsigned flags, const char* text, int count,
          const Row& row) {
    glPrintExt(font, x, y, flags, text, count, row.size.data(), row.advance.data(), row.background.data(),
               row.text.data());
}

// Asks the palette for the RGBA of an index so it can be compared with the colours the feedback
// buffer reports per vertex.
std::array<float, 4> Palette(unsigned index) {
    std::array<float, 4> rgba{};
    DrawFuncs::paletteColor(index, rgba.data());
    return rgba;
}

// Checks every vertex of the primitive within 1e-4 per channel, so a colour change partway through
// a quad would also fail.
void ExpectColor(const FeedbackPrimitive& primitive, const std::array<float, 4>& rgba, const std::string& what) {
    for (const FeedbackVertex& v : primitive.vertices) {
        EXPECT_NEAR(v.r, rgba[0], 1e-4) << what;
        EXPECT_NEAR(v.g, rgba[1], 1e-4) << what;
        EXPECT_NEAR(v.b, rgba[2], 1e-4) << what;
        EXPECT_NEAR(v.a, rgba[3], 1e-4) << what;
    }
}

class PrintExt : public DrawFixture {
protected:
    // ASSERT_TRUE stops the test here if the test font could not be built, so no test body runs
    // with a null font.
    void SetUp() override {
        DrawFixture::SetUp();
        font = MakeTestFont();
        ASSERT_TRUE(font);
    }

    // Each character is a background quad then a glyph quad: four triangles.
    static Bounds Background(const std::vector<FeedbackPrimitive>& polygons, size_t i) {
        // Only holds while each test glyph is one quad; any other glyph shape would misalign the
        // index 4 * i for every later character.
        return BoundsOf({polygons[4 * i], polygons[4 * i + 1]});
    }
    static Bounds Glyph(const std::vector<FeedbackPrimitive>& polygons, size_t i) {
        return BoundsOf({polygons[4 * i + 2], polygons[4 * i + 3]});
    }

    std::shared_ptr<Font> font;
};

}  // namespace

// Advance 0.3 of character 0 puts character 1 at kX + 0.3, while the size of character 1 alone
// (0.4) doubles its scale relative to character 0.
TEST_F(PrintExt, EachCharacterHasItsOwnSizeAdvanceAndColours) {
    Row row = UniformRow(0.2f, 0.3f);
    row.size[1] = 0.4f;
    row.advance[0] = 0.3f;
    row.background[0] = DrawFuncs::kColorBlack;
    row.text[0] = DrawFuncs::kColorWhite;
    row.background[1] = DrawFuncs::kColorDarkGrey;
    row.text[1] = DrawFuncs::kColorAmber;
    auto polygons = Polygons(CaptureFeedback([&] { Draw(font, kX, kY, 0, "AB", 2, row); }));
    ASSERT_EQ(polygons.size(), 8u);

    struct Expected {
        float penX, scale, boxW, boxH;
        unsigned background, text;
    };
    const Expected expected[] = {
        {kX, 0.2f / kTestNominalHeight, 0.5f, 0.7f, DrawFuncs::kColorBlack, DrawFuncs::kColorWhite},
        {kX + 0.3f, 0.4f / kTestNominalHeight, 0.6f, 0.8f, DrawFuncs::kColorDarkGrey, DrawFuncs::kColorAmber},
    };
    for (size_t i = 0; i < 2; ++i) {
        const Expected& e = expected[i];
        const std::string what = "character " + std::to_string(i);
        // Background: the black box from the pen position on the baseline, rising.
        Bounds box = Background(polygons, i);
        EXPECT_NEAR(box.minX, WinX(e.penX), kPixelTolerance) << what;
        // Box width in glyph units times that character's scale: for character 0, 0.5 * 0.2 /
        // kTestNominalHeight.
        EXPECT_NEAR(box.maxX, WinX(e.penX + e.boxW * e.scale), kPixelTolerance) << what;
        EXPECT_NEAR(box.minY, WinY(kY), kPixelTolerance) << what;
        // Window y grows downwards, so the top of the box is the baseline minus its scaled height.
        EXPECT_NEAR(box.maxY, WinY(kY - e.boxH * e.scale), kPixelTolerance) << what;
        ExpectColor(polygons[4 * i], Palette(e.background), what + " background");
        // Glyph: the list scaled by size / nominal height.
        Bounds glyph = Glyph(polygons, i);
        // The glyph starts kTestOriginX glyph units right of the pen, scaled like the box.
        EXPECT_NEAR(glyph.minX, WinX(e.penX + kTestOriginX * e.scale), kPixelTolerance) << what;
        EXPECT_NEAR(glyph.maxX, WinX(e.penX + (kTestOriginX + e.boxW) * e.scale), kPixelTolerance) << what;
        EXPECT_NEAR(glyph.minY, WinY(kY), kPixelTolerance) << what;
        ExpectColor(polygons[4 * i + 2], Palette(e.text), what + " text");
    }
}

// Horizontal shifts use the sum of the four advances, 0.6: flag 1 moves left by 0.3 and flag 4 by
// 0.6. Vertical shifts use the largest size, 0.3: flag 2 moves down by 0.15 and flag 64 by 0.3.
// Two flags on one axis add their shifts and log the error.
TEST_F(PrintExt, FlagsShiftByTheAdvancesAndTheLargestSize) {
    Row row = UniformRow(0.1f, 0.15f);
    row.size[2] = 0.3f;  // the largest decides the vertical shifts
    const float total = 4 * 0.15f;
    const float tallest = 0.3f;
    // With 2 | 64 the baseline lands at 0.35 + 0.45 = 0.8.
    const float y = 0.35f;  // room for the largest shift inside the viewport
    struct Case {
        unsigned flags;
        float dx, dy;
        bool complains;
    };
    const Case cases[] = {
        {0, 0, 0, false},
        {1, -total / 2, 0, false},
        {4, -total, 0, false},
        {2, 0, tallest / 2, false},
        {64, 0, tallest, false},
        {1 | 4, -1.5f * total, 0, true},
        {2 | 64, 0, 1.5f * tallest, true},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        auto polygons = Polygons(CaptureFeedback([&] { Draw(font, kX, y, c.flags, "ABCD", 4, row); }));
        const std::string what = "flags " + std::to_string(c.flags);
        ASSERT_EQ(polygons.size(), 16u) << what;
        EXPECT_NEAR(Background(polygons, 0).minX, WinX(kX + c.dx), kPixelTolerance) << what;
        // Character 3 keeps its spacing of 3 * 0.15 from character 0, so the shift moves the whole
        // row and not single characters.
        EXPECT_NEAR(Background(polygons, 3).minX, WinX(kX + c.dx + 3 * 0.15f), kPixelTolerance) << what;
        EXPECT_NEAR(Background(polygons, 0).minY, WinY(y + c.dy), kPixelTolerance) << what;
        std::vector<std::string> expectedLog;
        if (c.complains) expectedLog.push_back("error: Incorrect text flags");
        EXPECT_EQ(capture.Messages(), expectedLog) << what;
    }
}

// Flag 1 centres on the width of the 24 drawn characters, 24 * 0.05 = 1.2, so the first one starts
// at kX - 0.6 = 0.4.
TEST_F(PrintExt, DrawsAtMost24CharactersAndCentresOnThose) {
    const std::string text(30, 'C');
    Row row = UniformRow(0.05f, 0.05f);
    // Entries past the 24th must never be read: a huge advance there would move the row.
    for (size_t i = 24; i < row.advance.size(); ++i) row.advance[i] = 100.0f;
    auto polygons = Polygons(CaptureFeedback([&] { Draw(font, kX, kY, 1, text.c_str(), 30, row); }));
    ASSERT_EQ(polygons.size(), 4 * 24u);
    EXPECT_NEAR(Background(polygons, 0).minX, WinX(kX - 24 * 0.05f / 2), kPixelTolerance);
    EXPECT_NEAR(Background(polygons, 23).minX, WinX(kX - 24 * 0.05f / 2 + 23 * 0.05f), kPixelTolerance);
}

// A count past the end of "AB" still draws its two characters (eight triangles). A negative count,
// a null text or a null font draws nothing at all.
TEST_F(PrintExt, CountBeyondTheTextStopsAtItsEnd) {
    Row row = UniformRow(0.1f, 0.1f);
    EXPECT_EQ(Polygons(CaptureFeedback([&] { Draw(font, kX, kY, 0, "AB", 5, row); })).size(), 8u);
    EXPECT_TRUE(CaptureFeedback([&] { Draw(font, kX, kY, 0, "AB", -3, row); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { Draw(font, kX, kY, 0, nullptr, 2, row); }).empty());
    EXPECT_TRUE(CaptureFeedback([&] { Draw(nullptr, kX, kY, 0, "AB", 2, row); }).empty());
}

// Index 22 is not a palette colour: the log gets one error and the background keeps the magenta
// set just before. The text colour, green, is still applied.
TEST_F(PrintExt, UnknownColourKeepsThePreviousOne) {
    LogCapture capture;
    Row row = UniformRow(0.1f, 0.1f);
    row.background[0] = 22;
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    auto polygons = Polygons(CaptureFeedback([&] { Draw(font, kX, kY, 0, "A", 1, row); }));
    ASSERT_EQ(polygons.size(), 4u);
    ExpectColor(polygons[0], Palette(DrawFuncs::kColorMagenta), "background with index 22");
    ExpectColor(polygons[2], Palette(DrawFuncs::kColorGreen), "text");
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: Unknown color."});
}

// Flags 1 | 2 apply both shifts. Afterwards the modelview matrix and list base 11 must read back
// unchanged, with no GL error pending.
TEST_F(PrintExt, LeavesMatricesAndListBaseAsFound) {
    std::array<float, 16> before{}, after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    glListBase(11);
    Row row = UniformRow(0.1f, 0.1f);
    Draw(font, kX, kY, 1 | 2, "ABC", 3, row);
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(after, before);
    GLint listBase = 0;
    glGetIntegerv(GL_LIST_BASE, &listBase);
    EXPECT_EQ(listBase, 11);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
