// A TextBatch holds the atlas quads back and draws them in one go: pages printed in a batch
// must show the same pixels as printed string by string, whatever the code between the prints
// changes within the rules of text.h, and the batch must leave the GL state as it found it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "shared/draw/display_setup.h"
#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "shared/draw/stencil_clip.h"
#include "shared/draw/text.h"
#include "shared/file/file.h"
#include "tests/support/gl_test_context.h"

namespace {

using namespace DrawFuncs;

// This is the window size in pixels. Unit() maps the whole of it, and the stencil page later
// splits it to make a second display.
constexpr int kWidth = 480;
constexpr int kHeight = 360;

// Returns nullptr when the family is not installed, when its file cannot be read, or when the
// build fails. SetUp then falls back to another family or fails the test.
std::shared_ptr<Font> BuildFont(const char* family) {
    Resources::FontFile file;
    if (!Resources::FindInstalledFont(family, &file)) return nullptr;
    auto bytes = ReadWholeFile(file.path);
    auto font = std::make_shared<Font>();
    // Without multisampling, as the windows run on a software renderer.
    if (!bytes || !Resources::BuildFontFromBytes(*bytes, false, font.get())) return nullptr;
    return font;
}

// The control display unit's box prompt: '@' recompiled as a rectangle outline.
void RecompileBoxPrompt(Font* font) {
    // The '@' glyph's black box sets the outline's size. The char is cast to unsigned char so it
    // indexes the table as a non-negative value.
    const GlyphMetrics& at = font->filledMetrics[static_cast<unsigned char>('@')];
    // This replaces the filled font's display list for '@'. The final glTranslatef by blackBoxX
    // moves the pen on, just as drawing a real glyph would, so the characters after a box stay in
    // place.
    glNewList(font->filledListBase + '@', GL_COMPILE);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0, 0);
    glVertex2f(0, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, at.blackBoxY * 0.9f);
    glVertex2f(at.blackBoxX * 1.1f, 0);
    glEnd();
    glTranslatef(at.blackBoxX, 0, 0);
    glEndList();
    // Marks '@' in the font's fromList table. The pages that print '@' inside and outside a batch
    // then go through this glyph's list path.
    font->fromList[static_cast<unsigned char>('@')] = true;
}

// Pixels that differ between two read-backs, and by how much at most (one channel).
struct Difference {
    int pixels = 0;
    int largest = 0;
};

// Walks both buffers as RGB triples, up to the end of the shorter one. A pixel is counted once
// however many of its channels differ. For example, (10,20,30) against (12,20,29) gives most = 2,
// adds one pixel, and can raise largest to 2.
Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Difference d;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        int most = 0;
        // The unsigned chars promote to int, so the subtraction can go negative instead of
        // wrapping before std::abs.
        for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a[i + k] - b[i + k]));
        if (most > 0) ++d.pixels;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

// After a clear to black, this counts the pixels that any drawing reached: any non-zero channel
// counts.
int LitPixels(const std::vector<unsigned char>& rgb) {
    int lit = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (rgb[i] || rgb[i + 1] || rgb[i + 2]) ++lit;
    return lit;
}

// A screen row as the control display unit prints it: 24 cells, big and small characters,
// backgrounds in several colours.
void PrintScreenRow(const std::shared_ptr<Font>& font, float y, const char* text, bool small) {
    // There is one entry per cell, and glPrintExt is given kPrintExtMaxCount as the cell count.
    float size[kPrintExtMaxCount], advance[kPrintExtMaxCount];
    unsigned background[kPrintExtMaxCount], colour[kPrintExtMaxCount];
    for (int c = 0; c < kPrintExtMaxCount; ++c) {
        // In a big row, every fifth cell (c = 4, 9, 14, 19) still gets the small 0.045 size, so
        // big and small glyphs mix within one row.
        size[c] = (small || c % 5 == 4) ? 0.045f : 0.06f;
        advance[c] = 0.04f;
        // Cells 3, 10 and 17 get dark grey and cells 5 and 16 get translucent black. Every other
        // cell gets black.
        background[c] = c % 7 == 3 ? kColorDarkGrey : (c % 11 == 5 ? kColorTranslucentBlack : kColorBlack);
        // Text colours cycle green, white, cyan from cell 0 onward.
        colour[c] = c % 3 == 0 ? kColorGreen : (c % 3 == 1 ? kColorWhite : kColorCyan);
    }
    glPrintExt(font, 0.05f, y, 0, text, kPrintExtMaxCount, size, advance, background, colour);
}

class TextBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything below issues GL calls, so the context must be usable first.
        ASSERT_TRUE(gl.Ok());
        font = BuildFont("DejaVu Sans");
        ASSERT_TRUE(font);
        ASSERT_FALSE(font->atlases.empty());
        // This runs before any print, so both the one-by-one picture and the batched picture draw
        // the same outline box.
        RecompileBoxPrompt(font.get());
        other = BuildFont("DejaVu Sans Mono");
        // If the mono family is missing, a second build of the same family still yields a separate
        // Font object with its own atlas texture.
        if (!other) other = BuildFont("DejaVu Sans");
        ASSERT_TRUE(other);
        // The fonts need different atlas textures so that the alternating-fonts page forces a
        // texture change between prints.
        ASSERT_NE(other->atlases.front().texture, font->atlases.front().texture);
        Unit();
        // The windows' state without multisampling.
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        // Blending stays on for every picture, so the translucent colours on the pages really
        // blend.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Both fonts are checked for null because SetUp may stop at an assertion before building them.
    void TearDown() override {
        if (font) Resources::ReleaseFont(font.get());
        if (other) Resources::ReleaseFont(other.get());
    }

    // The unit space of the whole window.
    void Unit() { setupViewport(0, 0, kWidth, kHeight); }

    // Each call starts from the same state: a black colour buffer, a cleared stencil, the unit
    // viewport and white. It then runs prepare and draw, and calls glFinish so the read-back sees
    // every command.
    std::vector<unsigned char> Picture(const std::function<void()>& prepare, const std::function<void()>& draw) {
        glClearColor(0, 0, 0, 1);
        // The stencil is cleared too, so the disc that prepare marks starts fresh for both runs of
        // a page.
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        Unit();
        setColor(kColorWhite);
        if (prepare) prepare();
        draw();
        glFinish();
        return gl.ReadBackBufferRgb();
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives the fonts.
    // TearDown therefore releases them while GL is still current.
    TestSupport::GlTestContext gl{kWidth, kHeight};
    std::shared_ptr<Font> font;
    std::shared_ptr<Font> other;
};

// Describes one picture to be drawn twice: once print by print and once inside an outer TextBatch.
struct Page {
    const char* name;
    // Drawn before the prints, outside any batch.
    std::function<void()> prepare;
    // The prints; batched: open the page's own inner batches too.
    std::function<void(bool batched)> draw;
};

}  // namespace

// Each page runs twice, with and without batches, and the two read-backs must match within a small
// rounding tolerance.
TEST_F(TextBatchTest, ABatchedPageLooksAsPrintedStringByString) {
    const Page pages[] = {
        {"labels in sizes and palette colours, translucent black over white", nullptr,
         [&](bool) {
             for (int i = 0; i < 12; ++i) {
                 setColor(static_cast<unsigned>(i % kPaletteSize));
                 // Take i = 7 as an example: the arguments are 0.05, 0.5 and 0.24, and
                 // kTextCenterX is set because i is odd. Twelve prints cover five sizes, three
                 // columns and four rows.
                 glPrint(font, 0.03f + 0.01f * (i % 5), 0.05f + 0.45f * (i % 3), 0.1f + 0.07f * (i / 3),
                         i % 2 ? kTextCenterX : 0u, "FL%d N1 %d.%d%%", 350 + i, 80 + i, i);
             }
             setColor(kColorWhite);
             glPrint(font, 0.08f, 0.1f, 0.8f, 0, "HDG 247\xB0");
             // The same text is printed slightly offset in translucent black over the white copy,
             // so blend order between held quads shows in the pixels.
             setColor(kColorTranslucentBlack);
             glPrint(font, 0.08f, 0.12f, 0.82f, 0, "HDG 247\xB0");
             // This colour is set with a raw glColor4f rather than a palette index, and its alpha
             // is 0.6.
             glColor4f(1.0f, 0.5f, 0.25f, 0.6f);
             glPrint(font, 0.05f, 0.6f, 0.9f, kTextRight | kTextHang, "V1 142");
         }},
        {"modelview moved, rotated and scaled, projection changed between prints", nullptr,
         [&](bool) {
             // Eight labels are rotated in 45° steps around (0.5, 0.5). A batch must take the
             // modelview as it stood at each print.
             for (int k = 0; k < 8; ++k) {
                 glPushMatrix();
                 glTranslatef(0.5f, 0.5f, 0.0f);
                 glRotatef(k * 45.0f + 10.0f, 0, 0, 1);
                 setColor(k % 2 ? kColorGreen : kColorAmber);
                 glPrint(font, 0.04f, 0.0f, -0.3f, kTextCenterX, "%d", k * 3);
                 glPopMatrix();
             }
             glPushMatrix();
             glTranslatef(0.9f, 0.2f, 0.0f);
             glScalef(1.5f, 0.8f, 1.0f);
             setColor(kColorCyan);
             glPrint(font, 0.05f, 0.0f, 0.0f, 0, "SCALED 1.5");
             glPopMatrix();
             // A display in the lower right quarter drawn with its own projection.
             glMatrixMode(GL_PROJECTION);
             glPushMatrix();
             glLoadIdentity();
             glOrtho(-1.0, 1.0, 1.0, -1.0, 0.0, 1.0);
             glMatrixMode(GL_MODELVIEW);
             glPushMatrix();
             glLoadIdentity();
             setColor(kColorMagenta);
             glPrint(font, 0.12f, 0.2f, 0.6f, 0, "PROJ");
             glPopMatrix();
             glMatrixMode(GL_PROJECTION);
             glPopMatrix();
             glMatrixMode(GL_MODELVIEW);
             setColor(kColorWhite);
             glPrint(font, 0.05f, 0.9f, 0.9f, 0, "BACK");
         }},
        {"screen rows with backgrounds and '@' boxes over labels", nullptr,
         [&](bool) {
             setColor(kColorRed);
             glPrint(font, 0.1f, 0.1f, 0.2f, 0, "UNDER THE ROWS");
             // Each row string is 24 characters, one per cell.
             PrintScreenRow(font, 0.15f, "      ROUTE       1/2   ", false);
             PrintScreenRow(font, 0.22f, "ORIGIN          DEST    ", true);
             // These rows print the recompiled '@' outline among the cell backgrounds, over the
             // red label printed first.
             PrintScreenRow(font, 0.29f, "KJFK            @@@@    ", false);
             PrintScreenRow(font, 0.36f, "RW04L @@@@@ ---------   ", false);
             setColor(kColorAmber);
             glPrint(font, 0.06f, 0.3f, 0.3f, 0, "OVER @ ROW");
             PrintScreenRow(font, 0.5f, "<RTE 2       ACTIVATE>  ", false);
         }},
        {"nested batches", nullptr,
         [&](bool batched) {
             // Inner batches are opened only in the batched run, so the one-by-one run draws with
             // no batch at all.
             for (int block = 0; block < 3; ++block) {
                 std::unique_ptr<TextBatch> inner;
                 // A unique_ptr makes the batch optional. It is destroyed at the end of each loop
                 // pass, after "AFTER %d".
                 if (batched) inner = std::make_unique<TextBatch>();
                 setColor(block == 1 ? kColorGreen : kColorWhite);
                 glPrint(font, 0.05f, 0.05f + 0.4f * block, 0.2f, 0, "BLOCK %d", block);
                 {
                     std::unique_ptr<TextBatch> innermost;
                     // The innermost batch ends at the closing brace, before "AFTER %d" is
                     // printed, while inner is still open.
                     if (batched) innermost = std::make_unique<TextBatch>();
                     PrintScreenRow(font, 0.3f + 0.1f * block, "NESTED @ ROW            ", block == 2);
                 }
                 glPrint(font, 0.04f, 0.05f + 0.4f * block, 0.7f, 0, "AFTER %d", block);
             }
         }},
        {"more quads than one array holds", nullptr,
         [&](bool) {
             // There are 640 prints of 7 characters, 4480 glyphs in all. The labels lie in 16
             // columns and 40 rows; for example, i = 33 lands at 0.093, 0.078.
             for (int i = 0; i < 640; ++i) {
                 setColor(static_cast<unsigned>(i % 7));
                 glPrint(font, 0.025f, 0.01f + (i % 16) * 0.083f, 0.03f + (i / 16) * 0.024f, 0, "%05dFT", i);
             }
         }},
        {"fonts alternating between prints", nullptr,
         [&](bool) {
             for (int i = 0; i < 10; ++i) {
                 setColor(i % 2 ? kColorGreen : kColorWhite);
                 // Odd lines use the other font, so the atlas texture changes on every print.
                 glPrint(i % 2 ? other : font, 0.06f, 0.05f + 0.02f * i, 0.1f + 0.08f * i, 0, "ALT %d 0O", i);
             }
         }},
        {"text from the glyph lists over and under held labels", nullptr,
         [&](bool) {
             setColor(kColorAmber);
             glPrint(font, 0.06f, 0.1f, 0.4f, 0, "UNDER LARGE");
             setColor(kColorCyan);
             glPrint(font, 0.45f, 0.05f, 0.6f, 0, "Xg");
             setColor(kColorMagenta);
             glPrint(font, 0.06f, 0.1f, 0.5f, 0, "OVER LARGE");
             setColor(kColorGreen);
             // kTextOutline is set here, and the white text printed just after it must land over
             // it.
             glPrint(font, 0.05f, 0.5f, 0.8f, kTextOutline, "FORCED OUTLINE");
             setColor(kColorWhite);
             glPrint(font, 0.05f, 0.52f, 0.81f, 0, "ON TOP");
         }},
        {"viewport, scissor and stencil test changed between prints",
         [&] {
             // A disc marked in the stencil, the clip test left off.
             beginStencilClip(false);
             fillCircle(0.9f, 0.5f, 0.2f);
             useStencilClip(false);
             endStencilClip();
         },
         [&](bool) {
             setColor(kColorWhite);
             glPrint(font, 0.08f, 0.05f, 0.15f, 0, "WHOLE WINDOW");
             // The stencil test is on for this one print only. A batch must clip that print alone.
             glEnable(GL_STENCIL_TEST);
             setColor(kColorGreen);
             glPrint(font, 0.1f, 0.65f, 0.55f, 0, "CLIPPED DISC");
             glDisable(GL_STENCIL_TEST);
             setColor(kColorAmber);
             glPrint(font, 0.08f, 0.75f, 0.58f, 0, "FREE");
             glEnable(GL_SCISSOR_TEST);
             // The scissor box is in window pixels and moves between two prints, so each print
             // must be cut by its own box.
             glScissor(60, 60, 100, 40);
             setColor(kColorCyan);
             glPrint(font, 0.1f, 0.1f, 0.75f, 0, "SCISSORED");
             glScissor(120, 20, 200, 30);
             glPrint(font, 0.1f, 0.1f, 0.9f, 0, "MOVED BOX");
             glDisable(GL_SCISSOR_TEST);
             // A second display in the right half of the window, in its own unit space.
             setupViewport(kWidth / 2, 0, kWidth / 2, kHeight / 2);
             setColor(kColorMagenta);
             glPrint(font, 0.15f, 0.05f, 0.5f, 0, "RIGHT");
             // The full viewport is restored, so "WHOLE AGAIN" must land where it would without
             // the second display.
             setupViewport(0, 0, kWidth, kHeight);
             setColor(kColorWhite);
             glPrint(font, 0.08f, 0.05f, 0.3f, 0, "WHOLE AGAIN");
         }},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        const std::vector<unsigned char> oneByOne = Picture(page.prepare, [&] { page.draw(false); });
        const std::vector<unsigned char> batched = Picture(page.prepare, [&] {
            // The batch spans the whole page, and its destructor runs at the end of this lambda.
            // That is before Picture calls glFinish and reads back.
            TextBatch batch;
            page.draw(true);
        });
        // Equal sizes let Compare check every pixel rather than stopping at the shorter buffer.
        ASSERT_EQ(oneByOne.size(), batched.size());
        // This keeps a page that draws nothing from passing trivially on two identical black
        // pictures.
        EXPECT_GT(LitPixels(oneByOne), 400);
        // The quads reach the rasteriser in clip space, transformed on the CPU: rounding may move
        // a level here and there, never a glyph.
        const Difference d = Compare(oneByOne, batched);
        EXPECT_LE(d.largest, 2) << d.pixels << " pixels differ";
        // For example, 20000 lit pixels allow at most 200 differing pixels, each off by at most 2
        // levels in one channel.
        EXPECT_LE(d.pixels, LitPixels(oneByOne) / 100) << "largest difference " << d.largest;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(TextBatchTest, NothingIsDrawnUntilTheLastBatchEnds) {
    // The default clear colour is black, so any lit pixel read back afterwards was drawn by a
    // print.
    glClear(GL_COLOR_BUFFER_BIT);
    {
        TextBatch outer;
        {
            // The inner batch ends at the closing brace while the outer batch is still open.
            TextBatch inner;
            glPrint(font, 0.1f, 0.1f, 0.3f, 0, "HELD");
            PrintScreenRow(font, 0.5f, "HELD ROW                ", false);
        }
        glFinish();
        EXPECT_EQ(LitPixels(gl.ReadBackBufferRgb()), 0) << "the inner batch's end draws nothing";
        glPrint(font, 0.1f, 0.1f, 0.8f, 0, "HELD TOO");
        glFinish();
        // A print made after the inner batch has ended is still held by the outer batch.
        EXPECT_EQ(LitPixels(gl.ReadBackBufferRgb()), 0);
    }
    glFinish();
    // Only the end of the outermost batch lets the held text reach the framebuffer.
    EXPECT_GT(LitPixels(gl.ReadBackBufferRgb()), 400);
}

TEST_F(TextBatchTest, ABatchLeavesTheStateItFoundBetweenPrintsAndAfterIt) {
    struct Found {
        const char* name;
        bool texturing, blending;
        GLint environment;
        GLenum matrixMode;
        bool scissor;
    };
    // Across the three cases, texturing, blending, environment, matrix mode and scissor each take
    // more than one value, so a batch must restore whichever state it finds.
    const Found cases[] = {
        {"a display's plain state", false, true, GL_MODULATE, GL_MODELVIEW, false},
        {"a textured panel's state", true, true, GL_DECAL, GL_MODELVIEW, false},
        {"nothing on, projection current, scissored", false, false, GL_REPLACE, GL_PROJECTION, true},
    };
    // One texture is bound in every case, so the binding check tells it apart from the fonts'
    // atlas textures.
    GLuint panel = 0;
    glGenTextures(1, &panel);
    for (const Found& c : cases) {
        SCOPED_TRACE(c.name);
        Unit();
        c.texturing ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        c.blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, panel);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, c.environment);
        // The box is set even when the scissor test is off, so the box itself must also survive
        // the batch.
        glScissor(10, 20, 300, 200);
        c.scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        GLfloat modelview[16], projection[16];
        // The matrices are read before the matrix mode is switched. These are the values the batch
        // must leave in place.
        glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(c.matrixMode);

        // Checks the enables, that the client arrays are off, and the texture binding,
        // environment, matrix mode, viewport, scissor box and both matrices.
        auto expectFound = [&](const std::string& when) {
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), c.texturing ? GL_TRUE : GL_FALSE) << when;
            EXPECT_EQ(glIsEnabled(GL_BLEND), c.blending ? GL_TRUE : GL_FALSE) << when;
            EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), c.scissor ? GL_TRUE : GL_FALSE) << when;
            // The stencil test is never enabled in this test, so it must still be off.
            EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << when;
            EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << when;
            EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY)) << when;
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << when;
            GLint binding = 0, environment = 0, mode = 0, viewport[4], box[4];
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
            glGetIntegerv(GL_MATRIX_MODE, &mode);
            glGetIntegerv(GL_VIEWPORT, viewport);
            glGetIntegerv(GL_SCISSOR_BOX, box);
            EXPECT_EQ(binding, static_cast<GLint>(panel)) << when;
            EXPECT_EQ(environment, c.environment) << when;
            EXPECT_EQ(mode, static_cast<GLint>(c.matrixMode)) << when;
            EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, kWidth, kHeight})) << when;
            EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{10, 20, 300, 200})) << when;
            GLfloat nowModelview[16], nowProjection[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, nowModelview);
            glGetFloatv(GL_PROJECTION_MATRIX, nowProjection);
            EXPECT_TRUE(std::equal(modelview, modelview + 16, nowModelview)) << when;
            EXPECT_TRUE(std::equal(projection, projection + 16, nowProjection)) << when;
        };
        // The current colour must equal the palette entry exactly, float for float.
        auto expectColour = [&](unsigned index, const std::string& when) {
            float now[4], expected[4];
            glGetFloatv(GL_CURRENT_COLOR, now);
            // An ASSERT inside the lambda returns only from the lambda, and the test goes on.
            ASSERT_TRUE(paletteColor(index, expected));
            EXPECT_TRUE(std::equal(expected, expected + 4, now)) << when;
        };
        {
            TextBatch batch;
            setColor(kColorGreen);
            glPrint(font, 0.1f, 0.1f, 0.3f, 0, "AB");
            expectFound("between prints");
            expectColour(kColorGreen, "between prints");
            // The row leaves its last text colour, as drawing it character by character does.
            const float size[2] = {0.1f, 0.1f}, advance[2] = {0.07f, 0.07f};
            const unsigned background[2] = {kColorBlack, kColorDarkGrey}, text[2] = {kColorGreen, kColorAmber};
            glPrintExt(font, 0.2f, 0.8f, 0, "AB", 2, size, advance, background, text);
            expectColour(kColorAmber, "after a row");
            setColor(kColorCyan);
            // The last print uses the other font, so its texture is the last one the batch draws
            // with, and the panel binding must still come back.
            glPrint(other, 0.1f, 0.5f, 0.3f, 0, "CD");
        }
        expectFound("after the batch");
        expectColour(kColorCyan, "after the batch");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // The third case leaves the projection current. The next case's Unit() and matrix reads
        // expect modelview.
        glMatrixMode(GL_MODELVIEW);
    }
    // Puts back the state SetUp set: texturing and scissor off, blending on.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glDeleteTextures(1, &panel);
}
