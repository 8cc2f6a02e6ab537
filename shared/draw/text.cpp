// glPrint and glPrintExt over the host's glyph lists (one list per byte, each ending with a
// move by its advance).
#include "shared/draw/text.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "shared/debug/debug.h"
#include "shared/draw/palette.h"

namespace DrawFuncs {

namespace {

constexpr size_t kPrintBufferSize = 256;

void checkFlags(unsigned flags) {
    if (((flags & kTextCenterX) && (flags & kTextRight)) || ((flags & kTextCenterY) && (flags & kTextHang)))
        Log(kLogError, "DrawFuncs", "Incorrect text flags");
}

// Codes 0-254 have glyphs; byte 255 has neither list nor metrics.
bool hasGlyph(unsigned char code) {
    return code < Font::kGlyphCount;
}

// Keeps only bytes with glyphs, so the list call never reaches past the font's block of lists.
size_t keepGlyphBytes(unsigned char* text, size_t length) {
    size_t kept = 0;
    for (size_t i = 0; i < length; ++i)
        if (hasGlyph(text[i])) text[kept++] = text[i];
    return kept;
}

void callGlyphLists(uint32_t listBase, const unsigned char* text, size_t length) {
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase);
    glCallLists(static_cast<GLsizei>(length), GL_UNSIGNED_BYTE, text);
    glPopAttrib();
}

}  // namespace

void glPrint(const std::shared_ptr<Font>& font, float size, float x, float y, unsigned flags, const char* format,
             ...) {
    checkFlags(flags);
    if (!format || !font) return;
    if (!(font->nominalHeight > 0.0f)) return;

    char buffer[kPrintBufferSize];
    va_list arguments;
    va_start(arguments, format);
    int written = vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    if (written <= 0) return;
    size_t length = strnlen(buffer, sizeof(buffer) - 1);
    unsigned char* text = reinterpret_cast<unsigned char*>(buffer);
    length = keepGlyphBytes(text, length);
    if (length == 0) return;

    const float scale = size / font->nominalHeight;
    if (flags & (kTextCenterX | kTextRight)) {
        float advance = 0.0f;
        for (size_t i = 0; i < length; ++i) advance += font->filledMetrics[text[i]].cellIncX;
        const float width = scale * advance;
        if (flags & kTextCenterX) x -= width / 2.0f;
        if (flags & kTextRight) x -= width;
    }
    if (flags & kTextCenterY) y += size / 2.0f;
    if (flags & kTextHang) y += size;

    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, 1.0f);
    // Glyphs are built y-up; the unit space runs y-down.
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);

    if (font->outlinePass || (flags & kTextOutline)) {
        GLfloat lineWidth = 1.0f;
        glGetFloatv(GL_LINE_WIDTH, &lineWidth);
        glLineWidth(1.0f);
        glPushMatrix();
        callGlyphLists(font->outlineListBase, text, length);
        glPopMatrix();
        glLineWidth(lineWidth);
    }
    callGlyphLists(font->filledListBase, text, length);
    glPopMatrix();
}

void glPrintExt(const std::shared_ptr<Font>& font, float x, float y, unsigned flags, const char* text, int count,
                const float* size, const float* advance, const unsigned* background, const unsigned* textColor) {
    if (count > kPrintExtMaxCount) count = kPrintExtMaxCount;
    checkFlags(flags);
    if (!font || !text || !size || !advance || !background || !textColor) return;
    if (!(font->nominalHeight > 0.0f)) return;

    const size_t textLength = strlen(text);
    // Never read past the text's terminator.
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) > textLength) count = static_cast<int>(textLength);

    if (flags != 0) {
        float total = 0.0f;
        float maxScale = 0.0f;
        for (size_t i = 0; i < textLength; ++i) {
            total += advance[i];
            const float scale = size[i] / font->nominalHeight;
            if (i == 0 || scale > maxScale) maxScale = scale;
        }
        if (flags & kTextCenterX) x -= total / 2.0f;
        if (flags & kTextCenterY) y += font->nominalHeight * maxScale / 2.0f;
        if (flags & kTextRight) x -= total;
        if (flags & kTextHang) y += font->nominalHeight * maxScale;
    }

    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glPushAttrib(GL_LIST_BIT);
    glListBase(font->filledListBase);
    for (int i = 0; i < count; ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        const float scale = size[i] / font->nominalHeight;
        if (hasGlyph(code)) {
            const GlyphMetrics& metrics = font->filledMetrics[code];
            setColor(background[i]);
            glBegin(GL_QUADS);
            glVertex2f(0.0f, 0.0f);
            glVertex2f(metrics.blackBoxX * scale, 0.0f);
            glVertex2f(metrics.blackBoxX * scale, metrics.blackBoxY * scale);
            glVertex2f(0.0f, metrics.blackBoxY * scale);
            glEnd();
            setColor(textColor[i]);
            glPushMatrix();
            glScalef(scale, scale, 1.0f);
            glCallLists(1, GL_UNSIGNED_BYTE, &code);
            glPopMatrix();
        }
        glTranslatef(advance[i], 0.0f, 0.0f);
    }
    glPopAttrib();
    glPopMatrix();
}

}  // namespace DrawFuncs
