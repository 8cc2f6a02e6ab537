// glPrint and glPrintExt: from the font's glyph atlases as one batch of textured quads per
// string where a size class fits, else over the host's glyph lists (one list per byte, each
// ending with a move by its advance).
#include "shared/draw/text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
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

// An atlas may be magnified this much before the lists draw a sharper picture.
constexpr float kLargestMagnification = 1.1f;

// Window pixels of one unit of the current modelview space (the mean of its two axes).
float pixelsPerUnit() {
    GLfloat modelview[16], projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto axisPixels = [&](int column) {
        const float vx = modelview[4 * column], vy = modelview[4 * column + 1];
        const float clipX = projection[0] * vx + projection[4] * vy;
        const float clipY = projection[1] * vx + projection[5] * vy;
        return std::hypot(clipX * viewport[2] * 0.5f, clipY * viewport[3] * 0.5f);
    };
    return std::sqrt(axisPixels(0) * axisPixels(1));
}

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

// Texturing, blending, the texture environment and the binding as the text found them. Each
// thread draws into its own context, so each keeps its own record. A print sets the atlas state
// and puts the found state back when it ends, or, inside a TextBatch, when the batch ends: each
// change makes a software rasteriser set its pipeline up again, a sixth of a label's cost.
struct TextState {
    int batchDepth = 0;
    bool applied = false;
    GLboolean textureOn = GL_FALSE;
    GLboolean blendOn = GL_FALSE;
    GLint binding = 0;
    GLint environment = GL_MODULATE;
    uint32_t bound = 0;
};
thread_local TextState textState;

void applyAtlasState(uint32_t texture) {
    TextState& state = textState;
    if (!state.applied) {
        state.textureOn = glIsEnabled(GL_TEXTURE_2D);
        state.blendOn = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.binding);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &state.environment);
        if (!state.textureOn) glEnable(GL_TEXTURE_2D);
        if (!state.blendOn) glEnable(GL_BLEND);
        // The glyph's coverage scales the alpha of the current colour.
        if (state.environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        state.bound = static_cast<uint32_t>(state.binding);
        state.applied = true;
    }
    if (state.bound != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        state.bound = texture;
    }
}

void restoreFoundState() {
    TextState& state = textState;
    if (!state.applied) return;
    if (state.environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, state.environment);
    if (state.bound != static_cast<uint32_t>(state.binding))
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.binding));
    if (!state.blendOn) glDisable(GL_BLEND);
    if (!state.textureOn) glDisable(GL_TEXTURE_2D);
    state.applied = false;
}

// The end of one print's atlas quads.
void endAtlasPrint() {
    if (textState.batchDepth == 0) restoreFoundState();
}

// The current colour, for the glyph vertices to carry: given inside the quads it travels with
// them, where a colour left as the current value costs Mesa a state upload per string.
void currentColor(float rgba[4]) {
    glGetFloatv(GL_CURRENT_COLOR, rgba);
}

// One glyph quad with its pen at (penX, baseline y) in unit space (y down), scale units per em.
void atlasQuad(const AtlasGlyph& glyph, float penX, float y, float scale) {
    const float left = penX + glyph.left * scale, right = penX + glyph.right * scale;
    const float top = y - glyph.top * scale, bottom = y - glyph.bottom * scale;
    glTexCoord2f(glyph.s0, glyph.t0);
    glVertex2f(left, top);
    glTexCoord2f(glyph.s1, glyph.t0);
    glVertex2f(right, top);
    glTexCoord2f(glyph.s1, glyph.t1);
    glVertex2f(right, bottom);
    glTexCoord2f(glyph.s0, glyph.t1);
    glVertex2f(left, bottom);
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

// glPrint from an atlas: one batch of quads, then any glyphs that come from lists.
void printFromAtlas(const Font& font, const GlyphAtlas& atlas, const unsigned char* text, size_t length, float x,
                    float y, float scale) {
    bool listGlyphs = false;
    float color[4];
    currentColor(color);
    applyAtlasState(atlas.texture);
    glBegin(GL_QUADS);
    glColor4fv(color);
    float pen = x;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char code = text[i];
        if (font.fromList[code])
            listGlyphs = true;
        else if (!isBlank(atlas.glyphs[code]))
            atlasQuad(atlas.glyphs[code], pen, y, scale);
        pen += font.filledMetrics[code].cellIncX * scale;
    }
    glEnd();
    if (!listGlyphs) {
        endAtlasPrint();
        return;
    }
    restoreFoundState();
    pen = x;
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

// glPrintExt from an atlas: one batch of quads, then any glyphs that come from lists.
void printExtFromAtlas(const Font& font, const GlyphAtlas& atlas, const char* text, int count, float x, float y,
                       const float* size, const float* advance, const unsigned* background, const unsigned* textColor) {
    float colors[kPrintExtMaxCount][2][4];
    float current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    for (int i = 0; i < count; ++i) {
        if (!hasGlyph(static_cast<unsigned char>(text[i]))) continue;
        resolveColor(background[i], current);
        std::memcpy(colors[i][0], current, sizeof(current));
        resolveColor(textColor[i], current);
        std::memcpy(colors[i][1], current, sizeof(current));
    }

    // Background and glyph of each character in turn, as the lists draw them, so a background
    // still covers what it covered; the backgrounds sample the atlas's solid block.
    bool listGlyphs = false;
    {
        applyAtlasState(atlas.texture);
        glBegin(GL_QUADS);
        float pen = x;
        for (int i = 0; i < count; ++i) {
            const unsigned char code = static_cast<unsigned char>(text[i]);
            if (hasGlyph(code)) {
                const GlyphMetrics& metrics = font.filledMetrics[code];
                const float scale = size[i] / font.nominalHeight;
                glColor4fv(colors[i][0]);
                glTexCoord2f(atlas.solidS, atlas.solidT);
                glVertex2f(pen, y);
                glVertex2f(pen + metrics.blackBoxX * scale, y);
                glVertex2f(pen + metrics.blackBoxX * scale, y - metrics.blackBoxY * scale);
                glVertex2f(pen, y - metrics.blackBoxY * scale);
                if (font.fromList[code]) {
                    listGlyphs = true;
                } else if (!isBlank(atlas.glyphs[code])) {
                    glColor4fv(colors[i][1]);
                    atlasQuad(atlas.glyphs[code], pen, y, scale);
                }
            }
            pen += advance[i];
        }
        glEnd();
    }
    if (listGlyphs)
        restoreFoundState();
    else
        endAtlasPrint();
    if (listGlyphs) {
        float pen = x;
        for (int i = 0; i < count; ++i) {
            const unsigned char code = static_cast<unsigned char>(text[i]);
            if (hasGlyph(code) && font.fromList[code]) {
                glColor4fv(colors[i][1]);
                callFilledList(font, code, pen, y, size[i] / font.nominalHeight);
            }
            pen += advance[i];
        }
    }
    // The colour is left at the last one set, as drawing character by character leaves it.
    glColor4fv(current);
}

}  // namespace

TextBatch::TextBatch() {
    ++textState.batchDepth;
}

TextBatch::~TextBatch() {
    if (--textState.batchDepth == 0) restoreFoundState();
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
        if (const GlyphAtlas* atlas = chooseAtlas(*font, scale * pixelsPerUnit())) {
            printFromAtlas(*font, *atlas, text, length, x, y, scale);
            return;
        }
    }

    restoreFoundState();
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

    if (!font->atlases.empty() && count > 0) {
        float largest = 0.0f;
        for (int i = 0; i < count; ++i) largest = std::max(largest, size[i]);
        if (const GlyphAtlas* atlas = chooseAtlas(*font, largest / font->nominalHeight * pixelsPerUnit())) {
            printExtFromAtlas(*font, *atlas, text, count, x, y, size, advance, background, textColor);
            return;
        }
    }

    restoreFoundState();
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
