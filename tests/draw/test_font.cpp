// Builds the test font's display lists and metrics.
#include "tests/draw/test_font.h"

#include <GL/gl.h>

namespace DrawTest {

// Every code except 'A', 'B' and 'C' falls to the default rectangle, so each code in the font gets
// a glyph. The fields are in the order width, height, advance.
TestGlyph TestGlyphOf(unsigned char code) {
    switch (code) {
        case 'A': return {0.5f, 0.7f, 0.6f};
        case 'B': return {0.6f, 0.8f, 0.8f};
        case 'C': return {0.4f, 0.5f, 0.5f};
        default: return {0.3f, 0.6f, 0.4f};
    }
}

namespace {

// Vertices around the rectangle's rim, `count` of them at least four (its corners first).
void rimVertices(const TestGlyph& glyph, int count) {
    // The box starts kTestOriginX to the right of the pen and stands on the baseline y = 0. Its
    // corners go bottom-left, bottom-right, top-right, top-left, so the line loop closes back at
    // the first one.
    const float x0 = kTestOriginX, x1 = kTestOriginX + glyph.width;
    glVertex2f(x0, 0.0f);
    glVertex2f(x1, 0.0f);
    glVertex2f(x1, glyph.height);
    // With count 6, the loop below adds (x0, height*2/3) and (x0, height/3). It stops short of the
    // bottom-left corner that opened the list.
    glVertex2f(x0, glyph.height);
    // Extra vertices along the left edge, top to bottom.
    for (int i = 4; i < count; ++i) glVertex2f(x0, glyph.height * (count - i) / (count - 3));
}

std::shared_ptr<Font> buildFont(bool outlinePass, int segments) {
    auto font = std::make_shared<Font>();
    // Asks for both glyph blocks plus the trap list as one run of consecutive names. If glGenLists
    // returns 0, nothing was allocated and no font is returned.
    const GLuint base = glGenLists(2 * Font::kGlyphCount + 1);
    if (base == 0) return nullptr;
    font->outlineListBase = base;
    // The filled block follows the outline block directly, which puts the trap list at base + 2 *
    // kGlyphCount.
    font->filledListBase = base + Font::kGlyphCount;
    font->nominalHeight = kTestNominalHeight;
    font->outlinePass = outlinePass;
    for (int code = 0; code < Font::kGlyphCount; ++code) {
        const TestGlyph glyph = TestGlyphOf(static_cast<unsigned char>(code));
        GlyphMetrics metrics;
        metrics.blackBoxX = glyph.width;
        metrics.blackBoxY = glyph.height;
        metrics.originX = kTestOriginX;
        // Outline and filled lists share one metrics record per code. originY gets the box height
        // and cellIncX the advance.
        metrics.originY = glyph.height;
        metrics.cellIncX = glyph.advance;
        font->outlineMetrics[code] = metrics;
        font->filledMetrics[code] = metrics;

        glNewList(font->outlineListBase + code, GL_COMPILE);
        glBegin(GL_LINE_LOOP);
        rimVertices(glyph, segments);
        glEnd();
        // The translate is compiled into the list after glEnd, so each call of a glyph list moves
        // the pen for the next glyph in a glCallLists run.
        glTranslatef(glyph.advance, 0.0f, 0.0f);
        glEndList();

        glNewList(font->filledListBase + code, GL_COMPILE);
        // Four vertices make exactly one quad. More vertices need a fan pivoting on the first
        // corner.
        glBegin(segments > 4 ? GL_TRIANGLE_FAN : GL_QUADS);
        rimVertices(glyph, segments);
        glEnd();
        glTranslatef(glyph.advance, 0.0f, 0.0f);
        glEndList();
    }
    // The list just past the filled block: a trap for calls beyond code 254.
    glNewList(base + 2 * Font::kGlyphCount, GL_COMPILE);
    glBegin(GL_QUADS);
    glVertex2f(-100.0f, -100.0f);
    glVertex2f(-50.0f, -100.0f);
    glVertex2f(-50.0f, -50.0f);
    glVertex2f(-100.0f, -50.0f);
    glEnd();
    glEndList();
    return font;
}

}  // namespace

std::shared_ptr<Font> MakeTestFont(bool outlinePass) {
    return buildFont(outlinePass, 4);
}

std::shared_ptr<Font> MakeHeavyTestFont(int segments) {
    // Clamps the count so rimVertices always gets its four corners, for example segments 2 builds
    // the same lists as MakeTestFont.
    return buildFont(false, segments < 4 ? 4 : segments);
}

}  // namespace DrawTest
