// Shelf packing of glyph bitmaps into atlas textures.
#include "host/resources/glyph_atlas.h"

#include <GL/gl.h>

#include <algorithm>

namespace Resources {

namespace {

// Blank texels around each glyph: linear filtering then never reaches a neighbour. The quads
// cover the bitmap alone: textured pixels are what text costs on a software rasteriser.
constexpr int kPadding = 2;
constexpr int kBorder = 0;
constexpr int kAtlasWidth = 1024;
// The outline pass draws one-pixel lines along the contours: half a pixel more on each side.
constexpr float kOutlineWidening = 1.0f;

struct Placed {
    int x = 0;
    int y = 0;
};

bool Upload(int width, int height, const std::vector<uint8_t>& texels, uint32_t* texture) {
    GLint previousBinding = 0, previousAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return false;
    }
    *texture = name;
    return true;
}

bool BuildAtlas(GlyphSource& source, int emPixels, float widening, GlyphAtlas* atlas) {
    // One bitmap per code, and last a solid block for backgrounds.
    constexpr int kSolid = GlyphAtlas::kGlyphCount;
    std::vector<GlyphBitmap> bitmaps(GlyphAtlas::kGlyphCount + 1);
    for (int code = 0; code < GlyphAtlas::kGlyphCount; ++code)
        source.RenderGlyph(static_cast<uint8_t>(code), emPixels, widening, &bitmaps[code]);
    bitmaps[kSolid].width = bitmaps[kSolid].rows = 4;
    bitmaps[kSolid].coverage.assign(16, 255);

    // Shelves, tallest glyphs first so each shelf wastes little height.
    std::vector<int> order(bitmaps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return bitmaps[a].rows > bitmaps[b].rows; });
    std::vector<Placed> placed(bitmaps.size());
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (int code : order) {
        const GlyphBitmap& bitmap = bitmaps[code];
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        if (x + bitmap.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        placed[code] = {x, y};
        x += bitmap.width + kPadding;
        shelfHeight = std::max(shelfHeight, bitmap.rows);
    }
    const int height = y + shelfHeight + kPadding;
    std::vector<uint8_t> texels(static_cast<size_t>(kAtlasWidth) * height, 0);

    atlas->emPixels = static_cast<float>(emPixels);
    const float em = static_cast<float>(emPixels);
    const Placed solid = placed[kSolid];
    for (int row = 0; row < 4; ++row)
        std::fill_n(texels.begin() + static_cast<ptrdiff_t>(solid.y + row) * kAtlasWidth + solid.x, 4, uint8_t{255});
    atlas->solidS = (solid.x + 2.0f) / kAtlasWidth;
    atlas->solidT = (solid.y + 2.0f) / height;
    for (int code = 0; code < GlyphAtlas::kGlyphCount; ++code) {
        const GlyphBitmap& bitmap = bitmaps[code];
        AtlasGlyph& glyph = atlas->glyphs[code];
        glyph = AtlasGlyph();
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        const Placed at = placed[code];
        for (int row = 0; row < bitmap.rows; ++row)
            std::copy_n(bitmap.coverage.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        texels.begin() + static_cast<ptrdiff_t>(at.y + row) * kAtlasWidth + at.x);
        // Texture rows run top-down here, so t grows downwards through the glyph.
        glyph.left = (bitmap.left - kBorder) / em;
        glyph.right = (bitmap.left + bitmap.width + kBorder) / em;
        glyph.top = (bitmap.top + kBorder) / em;
        glyph.bottom = (bitmap.top - bitmap.rows - kBorder) / em;
        glyph.s0 = static_cast<float>(at.x - kBorder) / kAtlasWidth;
        glyph.s1 = static_cast<float>(at.x + bitmap.width + kBorder) / kAtlasWidth;
        glyph.t0 = static_cast<float>(at.y - kBorder) / height;
        glyph.t1 = static_cast<float>(at.y + bitmap.rows + kBorder) / height;
    }
    return Upload(kAtlasWidth, height, texels, &atlas->texture);
}

}  // namespace

const std::vector<int>& AtlasSizeClasses() {
    static const std::vector<int> classes = {8, 10, 12, 14, 17, 20, 24, 28, 34, 40, 48, 56, 68, 80};
    return classes;
}

bool BuildGlyphAtlases(GlyphSource& source, Font* font) {
    std::vector<GlyphAtlas> atlases(AtlasSizeClasses().size());
    const float widening = font->outlinePass ? kOutlineWidening : 0.0f;
    for (size_t i = 0; i < atlases.size(); ++i) {
        if (!BuildAtlas(source, AtlasSizeClasses()[i], widening, &atlases[i])) {
            for (size_t j = 0; j < i; ++j) glDeleteTextures(1, &atlases[j].texture);
            return false;
        }
    }
    glFlush();
    font->atlases = std::move(atlases);
    return true;
}

void ReleaseGlyphAtlases(Font* font) {
    for (const GlyphAtlas& atlas : font->atlases)
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
    font->atlases.clear();
}

}  // namespace Resources
