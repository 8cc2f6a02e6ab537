// glPrint and glPrintExt: from the font's glyph atlases as textured quads where a size class
// fits (one glBegin/glEnd per string, or held in the thread's TextQueue while a TextBatch lives),
// else over the host's glyph lists (one list per byte, each ending with a move by its advance).
#include "shared/draw/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "shared/debug/debug.h"
#include "shared/draw/palette.h"
#include "shared/draw/text_queue.h"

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

// An atlas may be magnified this much before the lists draw a sharper picture.
constexpr float kLargestMagnification = 1.1f;

// The atlas nearest in scale to emPixels, or null when the text is larger than every atlas can
// show sharply (or the font has none).
const GlyphAtlas* chooseAtlas(const Font& font, float emPixels) {
    const GlyphAtlas* best = nullptr;
    float bestRatio = 0.0f;
    for (const GlyphAtlas& atlas : font.atlases) {
        if (atlas.texture == 0 || !(atlas.emPixels > 0.0f)) continue;
        const float ratio = emPixels > atlas.emPixels ? emPixels / atlas.emPixels : atlas.emPixels / emPixels;
        if (!best || ratio < bestRatio) {
            best = &atlas;
            bestRatio = ratio;
        }
    }
    if (best && emPixels > best->emPixels * kLargestMagnification) return nullptr;
    return best;
}

// Texturing, blending, the texture environment and the binding as a print outside a batch found
// them: it sets the atlas state for its quads and puts this back.
struct FoundState {
    GLboolean textureOn = GL_FALSE;
    GLboolean blendOn = GL_FALSE;
    GLint binding = 0;
    GLint environment = GL_MODULATE;
};

void applyAtlasState(uint32_t texture, FoundState* found) {
    found->textureOn = glIsEnabled(GL_TEXTURE_2D);
    found->blendOn = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &found->binding);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &found->environment);
    if (!found->textureOn) glEnable(GL_TEXTURE_2D);
    if (!found->blendOn) glEnable(GL_BLEND);
    // The glyph's coverage scales the alpha of the current colour.
    if (found->environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (static_cast<uint32_t>(found->binding) != texture) glBindTexture(GL_TEXTURE_2D, texture);
}

void restoreFoundState(uint32_t texture, const FoundState& found) {
    if (found.environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, found.environment);
    if (static_cast<uint32_t>(found.binding) != texture) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(found.binding));
    if (!found.blendOn) glDisable(GL_BLEND);
    if (!found.textureOn) glDisable(GL_TEXTURE_2D);
}

// Outside a batch the quads go straight to the rasteriser, in the print's own transform, one
// glBegin/glEnd per string.
struct ImmediateQuads {
    void color(const float rgba[4]) { glColor4fv(rgba); }
    void quad(const TextQuad& q) {
        glTexCoord2f(q.s0, q.t0);
        glVertex2f(q.x0, q.y0);
        glTexCoord2f(q.s1, q.t0);
        glVertex2f(q.x1, q.y0);
        glTexCoord2f(q.s1, q.t1);
        glVertex2f(q.x1, q.y1);
        glTexCoord2f(q.s0, q.t1);
        glVertex2f(q.x0, q.y1);
    }
};

// Inside a batch they join the thread's queue.
struct QueuedQuads {
    TextQueue& queue;
    void color(const float rgba[4]) { queue.setColor(rgba); }
    void quad(const TextQuad& q) { queue.addQuad(q); }
};

// One glyph quad with its pen at (penX, baseline y) in unit space (y down), scale units per em.
TextQuad glyphQuad(const AtlasGlyph& glyph, float penX, float y, float scale) {
    return {penX + glyph.left * scale, y - glyph.top * scale, penX + glyph.right * scale, y - glyph.bottom * scale,
            glyph.s0, glyph.t0, glyph.s1, glyph.t1};
}

bool isBlank(const AtlasGlyph& glyph) {
    return glyph.right <= glyph.left;
}

// Glyphs a plug-in recompiled in the filled lists, drawn from their list at the pen position.
void callFilledList(const Font& font, unsigned char code, float penX, float y, float scale) {
    glPushMatrix();
    glTranslatef(penX, y, 0.0f);
    glScalef(scale, scale, 1.0f);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    glCallList(font.filledListBase + code);
    glPopMatrix();
}

// glPrint's quads in the colour given; true when some glyph comes from a list.
template <class Quads>
bool printQuads(Quads& out, const Font& font, const GlyphAtlas& atlas, const unsigned char* text, size_t length,
                float x, float y, float scale, const float color[4]) {
    bool listGlyphs = false;
    out.color(color);
    float pen = x;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char code = text[i];
        if (font.fromList[code])
            listGlyphs = true;
        else if (!isBlank(atlas.glyphs[code]))
            out.quad(glyphQuad(atlas.glyphs[code], pen, y, scale));
        pen += font.filledMetrics[code].cellIncX * scale;
    }
    return listGlyphs;
}

// glPrint from an atlas: its quads, then any glyphs that come from lists.
void printFromAtlas(const Font& font, const GlyphAtlas& atlas, const TextView& view, const unsigned char* text,
                    size_t length, float x, float y, float scale) {
    // The colour travels inside the quads: left as the current value it costs Mesa a state
    // upload per string.
    float color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    bool listGlyphs = false;
    TextQueue& queue = TextQueue::forThread();
    if (queue.depth() > 0) {
        queue.beginPrint(atlas.texture, view, length);
        QueuedQuads out{queue};
        listGlyphs = printQuads(out, font, atlas, text, length, x, y, scale, color);
        // The list glyphs draw over the quads before them.
        if (listGlyphs) queue.flush();
    } else {
        FoundState found;
        applyAtlasState(atlas.texture, &found);
        glBegin(GL_QUADS);
        ImmediateQuads out;
        listGlyphs = printQuads(out, font, atlas, text, length, x, y, scale, color);
        glEnd();
        restoreFoundState(atlas.texture, found);
    }
    if (!listGlyphs) return;
    float pen = x;
    for (size_t i = 0; i < length; ++i) {
        if (font.fromList[text[i]]) callFilledList(font, text[i], pen, y, scale);
        pen += font.filledMetrics[text[i]].cellIncX * scale;
    }
}

// The colour setColor would leave after index, given the current one (unknown: unchanged, logged).
void resolveColor(unsigned index, float current[4]) {
    float rgba[4];
    if (paletteColor(index, rgba)) {
        for (int k = 0; k < 4; ++k) current[k] = rgba[k];
        return;
    }
    Log(kLogError, "DrawFuncs", "Unknown color.");
}

// A glPrintExt row as the atlas draws it: per character its background and glyph colour.
struct ExtRow {
    const char* text;
    int count;
    float x, y;
    const float* size;
    const float* advance;
    float colors[kPrintExtMaxCount][2][4];
};

// Background and glyph of each character in turn, as the lists draw them, so a background
// still covers what it covered; the backgrounds sample the atlas's solid block. True when some
// glyph comes from a list.
template <class Quads>
bool printExtQuads(Quads& out, const Font& font, const GlyphAtlas& atlas, const ExtRow& row) {
    bool listGlyphs = false;
    float pen = row.x;
    const float y = row.y;
    for (int i = 0; i < row.count; ++i) {
        const unsigned char code = static_cast<unsigned char>(row.text[i]);
        if (hasGlyph(code)) {
            const GlyphMetrics& metrics = font.filledMetrics[code];
            const float scale = row.size[i] / font.nominalHeight;
            out.color(row.colors[i][0]);
            out.quad({pen, y, pen + metrics.blackBoxX * scale, y - metrics.blackBoxY * scale, atlas.solidS,
                      atlas.solidT, atlas.solidS, atlas.solidT});
            if (font.fromList[code]) {
                listGlyphs = true;
            } else if (!isBlank(atlas.glyphs[code])) {
                out.color(row.colors[i][1]);
                out.quad(glyphQuad(atlas.glyphs[code], pen, y, scale));
            }
        }
        pen += row.advance[i];
    }
    return listGlyphs;
}

// glPrintExt from an atlas: its quads, then any glyphs that come from lists.
void printExtFromAtlas(const Font& font, const GlyphAtlas& atlas, const TextView& view, ExtRow& row,
                       const unsigned* background, const unsigned* textColor) {
    float current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    for (int i = 0; i < row.count; ++i) {
        if (!hasGlyph(static_cast<unsigned char>(row.text[i]))) continue;
        resolveColor(background[i], current);
        std::memcpy(row.colors[i][0], current, sizeof(current));
        resolveColor(textColor[i], current);
        std::memcpy(row.colors[i][1], current, sizeof(current));
    }

    bool listGlyphs = false;
    TextQueue& queue = TextQueue::forThread();
    if (queue.depth() > 0) {
        queue.beginPrint(atlas.texture, view, 2 * static_cast<size_t>(row.count));
        QueuedQuads out{queue};
        listGlyphs = printExtQuads(out, font, atlas, row);
        if (listGlyphs) queue.flush();
    } else {
        FoundState found;
        applyAtlasState(atlas.texture, &found);
        glBegin(GL_QUADS);
        ImmediateQuads out;
        listGlyphs = printExtQuads(out, font, atlas, row);
        glEnd();
        restoreFoundState(atlas.texture, found);
    }
    if (listGlyphs) {
        float pen = row.x;
        for (int i = 0; i < row.count; ++i) {
            const unsigned char code = static_cast<unsigned char>(row.text[i]);
            if (hasGlyph(code) && font.fromList[code]) {
                glColor4fv(row.colors[i][1]);
                callFilledList(font, code, pen, row.y, row.size[i] / font.nominalHeight);
            }
            pen += row.advance[i];
        }
    }
    // The colour is left at the last one set, as drawing character by character leaves it.
    glColor4fv(current);
}

// Text the lists draw goes over what a batch holds so far.
void flushHeldText() {
    TextQueue& queue = TextQueue::forThread();
    if (queue.depth() > 0) queue.flush();
}

}  // namespace

TextBatch::TextBatch() {
    TextQueue::forThread().enterBatch();
}

TextBatch::~TextBatch() {
    TextQueue::forThread().leaveBatch();
}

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

    // The atlases carry the outline pass's look when the font asks for it; a forced outline
    // pass on a font without one needs the lists.
    const bool outline = font->outlinePass || (flags & kTextOutline);
    if (!font->atlases.empty() && (font->outlinePass || !outline)) {
        // One em is `scale` units.
        TextView view;
        readTextView(&view);
        if (const GlyphAtlas* atlas = chooseAtlas(*font, scale * pixelsPerUnit(view))) {
            printFromAtlas(*font, *atlas, view, text, length, x, y, scale);
            return;
        }
    }

    flushHeldText();
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glScalef(scale, scale, 1.0f);
    // Glyphs are built y-up; the unit space runs y-down.
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);

    if (outline) {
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
        // Only the characters drawn count: the arrays need hold no more than those.
        float total = 0.0f;
        float maxScale = 0.0f;
        for (int i = 0; i < count; ++i) {
            total += advance[i];
            const float scale = size[i] / font->nominalHeight;
            if (i == 0 || scale > maxScale) maxScale = scale;
        }
        if (flags & kTextCenterX) x -= total / 2.0f;
        if (flags & kTextCenterY) y += font->nominalHeight * maxScale / 2.0f;
        if (flags & kTextRight) x -= total;
        if (flags & kTextHang) y += font->nominalHeight * maxScale;
    }

    if (!font->atlases.empty() && count > 0) {
        float largest = 0.0f;
        for (int i = 0; i < count; ++i) largest = std::max(largest, size[i]);
        TextView view;
        readTextView(&view);
        if (const GlyphAtlas* atlas = chooseAtlas(*font, largest / font->nominalHeight * pixelsPerUnit(view))) {
            ExtRow row{text, count, x, y, size, advance, {}};
            printExtFromAtlas(*font, *atlas, view, row, background, textColor);
            return;
        }
    }

    flushHeldText();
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
