// Text from the glyph atlases of a real font: where the quads go, that a string is one batch,
// that it looks like the glyph lists' picture, the glyphs a plug-in draws from its own list (the
// control display unit's '@' box), the fall-back to the lists for large text, and the GL state
// the writers leave.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "host/resources/glyph_atlas.h"
#include "shared/draw/display_setup.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"
#include "shared/file/file.h"
#include "tests/resources/gl_feedback.h"
#include "tests/support/gl_test_context.h"

namespace {

using ResourceTests::CaptureFeedback;
using ResourceTests::FeedbackPrimitive;

// Size of the test window, the viewport SetUp sets and the picture Draw scans. Text sizes and
// positions are in units of the window height, so a size in units times kHeight gives pixels.
constexpr int kWidth = 400;
constexpr int kHeight = 200;

// Keeps, in capture order, the captured primitives of one kind. The tests count triangles against
// lines to tell atlas quads from the glyph lists' outline pass.
std::vector<FeedbackPrimitive> OfKind(const std::vector<FeedbackPrimitive>& all, FeedbackPrimitive::Kind kind) {
    std::vector<FeedbackPrimitive> out;
    for (const auto& p : all)
        if (p.kind == kind) out.push_back(p);
    return out;
}

// Ink of a picture: summed brightness and the bounding box of lit pixels.
struct Ink {
    double total = 0.0;
    // Sums of x and y times brightness while Draw scans. Draw turns them into means only when some
    // pixel is lit, so an empty picture leaves both at zero.
    double centreX = 0.0, centreY = 0.0;  // brightness-weighted
    // Each bound starts past the opposite edge, so the first lit pixel sets both ends. An empty
    // picture keeps maxX = -1 below minX.
    int minX = kWidth, minY = kHeight, maxX = -1, maxY = -1;
};

// Each test gets its own context and a DejaVu Sans font built from its file's bytes, with one
// atlas per size class.
class AtlasText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        Resources::FontFile file;
        ASSERT_TRUE(Resources::FindInstalledFont("DejaVu Sans", &file));
        auto bytes = ReadWholeFile(file.path);
        ASSERT_TRUE(bytes);
        // Without multisampling, as the windows run on a software renderer.
        ASSERT_TRUE(Resources::BuildFontFromBytes(*bytes, false, font.get()));
        // The tests that copy, clear or walk font->atlases rely on there being one atlas for each
        // size class.
        ASSERT_EQ(font->atlases.size(), Resources::AtlasSizeClasses().size());
        DrawFuncs::setupViewport(0, 0, kWidth, kHeight);
        // The windows' smoothing without multisampling.
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // TearDown runs before the members are destroyed, so the font's GL objects are deleted while
    // the context member still exists.
    void TearDown() override { Resources::ReleaseFont(font.get()); }

    // Clears to opaque black, runs the drawing in white and measures only the red byte of each
    // read-back pixel. White text on black gives the same value in every channel.
    Ink Draw(const std::function<void()>& draw) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        draw();
        glFinish();
        std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Rows of kWidth pixels, three bytes each, red first: x = 10, y = 2 reads byte (2
                // * 400 + 10) * 3 = 2430.
                int value = rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
                if (value == 0) continue;
                ink.total += value / 255.0;
                ink.centreX += x * value / 255.0;
                ink.centreY += y * value / 255.0;
                // Faint pixels (below 64 of 255) add to the total and the centre but not to the
                // box, so the antialiased fringe cannot widen the bounds.
                if (value < 64) continue;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
        if (ink.total > 0.0) {
            ink.centreX /= ink.total;
            ink.centreY /= ink.total;
        }
        return ink;
    }

    // Declared before font, so the context is built before the font object.
    TestSupport::GlTestContext gl{kWidth, kHeight};
    std::shared_ptr<Font> font = std::make_shared<Font>();
};

}  // namespace

// For every atlas and a few sample codes, each glyph's quad must enclose the outline's black box
// to within a texel, be no more than four texels wider, and have increasing texture coordinates.
TEST_F(AtlasText, EveryAtlasGlyphCoversItsBlackBox) {
    for (const GlyphAtlas& atlas : font->atlases) {
        EXPECT_NE(atlas.texture, 0u);
        // One atlas pixel in em units: an atlas of 32 pixels per em gives 1/32 em. It is the
        // tolerance for each edge.
        const float texel = 1.0f / atlas.emPixels;
        // Each byte is read as unsigned char, so 0xB0 indexes entry 176 rather than a negative
        // one.
        for (unsigned char code : std::string("Ag8@|.\xB0")) {
            const GlyphMetrics& m = font->filledMetrics[code];
            const AtlasGlyph& g = atlas.glyphs[code];
            const std::string what = std::string(1, static_cast<char>(code)) + " at " + std::to_string(atlas.emPixels);
            // The bitmap holds every pixel the outline touches, plus the outline pass's half pixel.
            EXPECT_LE(g.left, m.originX + texel) << what;
            EXPECT_GE(g.right, m.originX + m.blackBoxX - texel) << what;
            EXPECT_GE(g.top, m.originY - texel) << what;
            EXPECT_LE(g.bottom, m.originY - m.blackBoxY + texel) << what;
            EXPECT_LE(g.right - g.left, m.blackBoxX + 4 * texel) << what;
            EXPECT_LT(g.s0, g.s1) << what;
            EXPECT_LT(g.t0, g.t1) << what;
        }
        // A glyph without ink has right at or left of left, so there is no quad to draw.
        EXPECT_LE(atlas.glyphs[static_cast<unsigned char>(' ')].right, atlas.glyphs[static_cast<unsigned char>(' ')].left) << "a space has no quad";
    }
}

TEST_F(AtlasText, AStringIsOneBatchOfQuadsAndLargeTextFallsBackToTheLists) {
    // 0.1 units of 200 pixels: 20 pixels high. "A B" has two glyphs with ink.
    auto small = CaptureFeedback([&] { DrawFuncs::glPrint(font, 0.1f, 0.2f, 0.5f, 0, "A B"); });
    EXPECT_EQ(OfKind(small, FeedbackPrimitive::kPolygon).size(), 4u) << "two quads, as triangles";
    EXPECT_TRUE(OfKind(small, FeedbackPrimitive::kLine).empty()) << "no outline pass";

    // 0.8 units: 160 pixels, beyond every atlas: the glyph lists with their outline pass.
    auto large = CaptureFeedback([&] { DrawFuncs::glPrint(font, 0.8f, 0.2f, 0.9f, 0, "A B"); });
    EXPECT_GT(OfKind(large, FeedbackPrimitive::kPolygon).size(), 4u);
    EXPECT_FALSE(OfKind(large, FeedbackPrimitive::kLine).empty());
}

// Each case draws the same text twice: once with the atlases and once with them cleared, so that
// glPrint has only the glyph lists. The list picture is the reference.
TEST_F(AtlasText, LooksLikeTheGlyphListsPicture) {
    const std::vector<GlyphAtlas> atlases = font->atlases;
    struct Case {
        float size;
        const char* text;
    };
    const Case cases[] = {{0.06f, "ROUTE 250/.78"}, {0.1f, "FL350 HDG"}, {0.2f, "N1 88%"}};
    for (const Case& c : cases) {
        auto draw = [&] { DrawFuncs::glPrint(font, c.size, 0.05f, 0.7f, 0, "%s", c.text); };
        // Put back before each atlas draw because the previous case cleared them.
        font->atlases = atlases;
        Ink fromAtlas = Draw(draw);
        font->atlases.clear();
        Ink fromLists = Draw(draw);
        const std::string what = std::string(c.text) + " at " + std::to_string(c.size * kHeight) + " px";
        ASSERT_GT(fromLists.total, 0.0) << what;
        // Total ink may differ by 5%: an atlas total of 1900 against 2000 from the lists is
        // exactly at the edge.
        EXPECT_NEAR(fromAtlas.total / fromLists.total, 1.0, 0.05) << what;
        EXPECT_NEAR(fromAtlas.minX, fromLists.minX, 1) << what;
        EXPECT_NEAR(fromAtlas.maxX, fromLists.maxX, 1) << what;
        EXPECT_NEAR(fromAtlas.minY, fromLists.minY, 1) << what;
        EXPECT_NEAR(fromAtlas.maxY, fromLists.maxY, 1) << what;
        // Upright, unmirrored and in place: the ink balances within a pixel of the lists' ink.
        EXPECT_NEAR(fromAtlas.centreX, fromLists.centreX, 0.75) << what;
        EXPECT_NEAR(fromAtlas.centreY, fromLists.centreY, 0.75) << what;
    }
    // Restored so the fixture's font holds its atlases again for the remaining checks and
    // TearDown.
    font->atlases = atlases;
}

TEST_F(AtlasText, AGlyphAPlugInRecompiledIsDrawnFromItsList) {
    // The control display unit's box prompt: '@' becomes a rectangle outline in the filled lists.
    const GlyphMetrics& at = font->filledMetrics[static_cast<unsigned char>('@')];
    // Replaces the '@' entry of the filled block, compiling without drawing, as a plug-in would.
    glNewList(font->filledListBase + '@', GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 0);
    glVertex2f(0, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, 0);
    glEnd();
    // The list ends by moving the pen, as the font's own lists do. It moves by the black box
    // width, not the cell advance.
    glTranslatef(at.blackBoxX, 0, 0);
    glEndList();
    // Marks the code so glPrint calls its list instead of drawing the atlas quad.
    font->fromList[static_cast<unsigned char>('@')] = true;

    auto printed = CaptureFeedback([&] { DrawFuncs::glPrint(font, 0.1f, 0.2f, 0.5f, 0, "A@A"); });
    EXPECT_EQ(OfKind(printed, FeedbackPrimitive::kPolygon).size(), 4u) << "the two A from the atlas";
    auto box = OfKind(printed, FeedbackPrimitive::kLine);
    // A four-vertex GL_LINE_LOOP comes back from feedback as four line segments.
    ASSERT_EQ(box.size(), 4u) << "the box from the list";
    // The box starts at the pen after the first A: x = 0.2 + advance(A) * scale, in pixels.
    const float scale = 0.1f / font->nominalHeight;
    const float penX = (0.2f + font->filledMetrics[static_cast<unsigned char>('A')].cellIncX * scale) * kHeight;
    float minX = 1e9f;
    for (const auto& line : box)
        for (const auto& p : line.points) minX = std::min(minX, p.x);
    EXPECT_NEAR(minX, penX, 0.01f);

    // glPrintExt, the writer of the unit's screen, too.
    const float size[3] = {0.1f, 0.1f, 0.1f}, advance[3] = {0.07f, 0.07f, 0.07f};
    // Palette indices for each cell's background and text. Each of the three cells gets a
    // background quad, '@' included, which is why six background triangles are expected.
    const unsigned background[3] = {1, 1, 1}, text[3] = {6, 6, 6};
    auto row = CaptureFeedback([&] { DrawFuncs::glPrintExt(font, 0.2f, 0.5f, 0, "A@A", 3, size, advance, background, text); });
    EXPECT_EQ(OfKind(row, FeedbackPrimitive::kLine).size(), 4u);
    EXPECT_EQ(OfKind(row, FeedbackPrimitive::kPolygon).size(), 3u * 2 + 2u * 2) << "three backgrounds, two A";
}

// Each case sets different caller state. After both writers, the enable flags, the bound texture
// and the environment mode must be the caller's again, while the current colour stays at the last
// cell's text colour.
TEST_F(AtlasText, WritersLeaveTexturingBlendingAndTheColourAsExpected) {
    struct Case {
        bool texturing, blending;
        GLint environment;
    };
    const Case cases[] = {{false, true, GL_MODULATE}, {true, true, GL_DECAL}, {false, false, GL_REPLACE}};
    GLuint panel = 0;
    glGenTextures(1, &panel);
    for (const Case& c : cases) {
        // The conditional operator picks which void GL call to make.
        c.texturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        c.blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        // A texture of the caller's, so the binding check afterwards shows whether the writers put
        // it back after drawing atlas text.
        glBindTexture(GL_TEXTURE_2D, panel);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.environment);
        DrawFuncs::glPrint(font, 0.1f, 0.2f, 0.5f, 0, "AB");
        const float size[2] = {0.1f, 0.1f}, advance[2] = {0.07f, 0.07f};
        // The second cell's text index is 3, and it is the colour expected to remain current.
        const unsigned background[2] = {1, 7}, text[2] = {6, 3};
        DrawFuncs::glPrintExt(font, 0.2f, 0.8f, 0, "AB", 2, size, advance, background, text);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texturing ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blending ? GL_TRUE : GL_FALSE);
        GLint binding = 0, environment = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
        EXPECT_EQ(binding, static_cast<GLint>(panel));
        EXPECT_EQ(environment, c.environment);
        float colour[4], amber[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        ASSERT_TRUE(DrawFuncs::paletteColor(3, amber));
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(colour[k], amber[k]) << "the last text colour stays";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Undoes the last case's texturing before the texture object is deleted.
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &panel);
}

// While a TextBatch lives, atlas quads are held and the GL state is left alone. An inner batch's
// end does not draw them. Text that needs the glyph lists first draws the held quads and restores
// the state. The outermost batch's end draws what is left and puts back the state it found.
TEST_F(AtlasText, ABatchLeavesTheCallersStateBetweenPrintsAndPutsBackWhatItFoundAtItsEnd) {
    GLuint panel = 0;
    glGenTextures(1, &panel);
    // The caller's state: texturing and blending off, DECAL environment, its own texture bound.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, panel);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    const float size[2] = {0.1f, 0.1f}, advance[2] = {0.07f, 0.07f};
    const unsigned background[2] = {1, 7}, text[2] = {6, 3};
    {
        DrawFuncs::TextBatch outer;
        DrawFuncs::glPrint(font, 0.1f, 0.2f, 0.5f, 0, "AB");
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the quads are held: nothing set for them yet";
        {
            DrawFuncs::TextBatch inner;
            DrawFuncs::glPrint(font, 0.06f, 0.2f, 0.3f, 0, "CD");
            DrawFuncs::glPrintExt(font, 0.2f, 0.8f, 0, "AB", 2, size, advance, background, text);
        }
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the inner batch ends without drawing";
        // Text beyond every atlas comes from the lists, which draw untextured.
        auto large = CaptureFeedback([&] { DrawFuncs::glPrint(font, 0.8f, 0.2f, 0.9f, 0, "A"); });
        EXPECT_FALSE(large.empty());
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "the held quads drawn and the state put back before the lists draw";
        // Quads held after the flush are drawn only when the outer batch ends.
        DrawFuncs::glPrint(font, 0.1f, 0.2f, 0.5f, 0, "AB");
    }
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLint binding = 0, environment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(binding, static_cast<GLint>(panel));
    EXPECT_EQ(environment, GL_DECAL);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &panel);
    // Restores the blending SetUp turned on.
    glEnable(GL_BLEND);
}

// Draws one scene twice, printing one by one and then inside a batch, and requires identical
// pixels.
TEST_F(AtlasText, ABatchDrawsTheSamePictureAsPrintingOneByOne) {
    // Labels in several sizes and colours, a screen row with backgrounds, and rotated numbers.
    auto labels = [&] {
        const float size[3] = {0.08f, 0.1f, 0.08f}, advance[3] = {0.06f, 0.06f, 0.06f};
        const unsigned background[3] = {1, 7, 1}, text[3] = {6, 3, 0};
        for (int i = 0; i < 6; ++i) {
            // Cases 0 and 3 are white and the others green, so colour changes within the batch are
            // tested.
            DrawFuncs::setColor(static_cast<unsigned>(i % 3 == 0 ? DrawFuncs::kColorWhite : DrawFuncs::kColorGreen));
            // Sizes grow from 0.05 by 0.02, in three columns and two rows: i = 4 prints "FL354" at
            // size 0.13 at (0.35, 0.45).
            DrawFuncs::glPrint(font, 0.05f + 0.02f * i, 0.05f + 0.3f * (i % 3), 0.2f + 0.25f * (i / 3), 0, "FL%d", 350 + i);
        }
        DrawFuncs::glPrintExt(font, 0.1f, 0.9f, 0, "N1%", 3, size, advance, background, text);
        // For the batch to match, each held quad must be placed with the matrix current when it
        // was printed, not the one left after glPopMatrix.
        glPushMatrix();
        glTranslatef(1.5f, 0.5f, 0.0f);
        glRotatef(30.0f, 0, 0, 1);
        DrawFuncs::glPrint(font, 0.08f, 0.0f, 0.0f, DrawFuncs::kTextCenterX, "12");
        glPopMatrix();
    };
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    labels();
    glFinish();
    const std::vector<unsigned char> oneByOne = gl.ReadBackBufferRgb();
    glClear(GL_COLOR_BUFFER_BIT);
    {
        DrawFuncs::TextBatch batch;
        labels();
    }
    glFinish();
    const std::vector<unsigned char> batched = gl.ReadBackBufferRgb();
    ASSERT_EQ(oneByOne.size(), batched.size());
    // More than 500 lit bytes, so two blank pictures cannot pass the equality check by themselves.
    EXPECT_GT(std::count_if(oneByOne.begin(), oneByOne.end(), [](unsigned char v) { return v != 0; }), 500);
    EXPECT_TRUE(oneByOne == batched) << "the same pixels";
}
