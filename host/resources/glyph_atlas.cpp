// Shelf packing of glyph bitmaps, every size class of a font stacked into one atlas texture.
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

// One size class's glyphs packed into rows of texels kAtlasWidth wide; the texture coordinates
// are filled in once every class is stacked into the font's texture.
struct ClassBlock {
    std::vector<uint8_t> texels;
    int height = 0;
    std::vector<Placed> placed;
    std::vector<GlyphBitmap> bitmaps;
};

void PackClass(GlyphSource& source, int emPixels, float widening, ClassBlock* block) {
    // One bitmap per code, and last a solid block for backgrounds.
    constexpr int kSolid = GlyphAtlas::kGlyphCount;
    std::vector<GlyphBitmap>& bitmaps = block->bitmaps;
    bitmaps.assign(GlyphAtlas::kGlyphCount + 1, GlyphBitmap());
    for (int code = 0; code < GlyphAtlas::kGlyphCount; ++code)
        source.RenderGlyph(static_cast<uint8_t>(code), emPixels, widening, &bitmaps[code]);
    bitmaps[kSolid].width = bitmaps[kSolid].rows = 4;
    bitmaps[kSolid].coverage.assign(16, 255);

    // Shelves, tallest glyphs first so each shelf wastes little height.
    std::vector<int> order(bitmaps.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return bitmaps[a].rows > bitmaps[b].rows; });
    block->placed.assign(bitmaps.size(), Placed());
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (int code : order) {
        const GlyphBitmap& bitmap = bitmaps[code];
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        if (x + bitmap.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        block->placed[code] = {x, y};
        x += bitmap.width + kPadding;
        shelfHeight = std::max(shelfHeight, bitmap.rows);
    }
    block->height = y + shelfHeight + kPadding;
    block->texels.assign(static_cast<size_t>(kAtlasWidth) * block->height, 0);
    for (int code = 0; code <= kSolid; ++code) {
        const GlyphBitmap& bitmap = bitmaps[code];
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        const Placed at = block->placed[code];
        for (int row = 0; row < bitmap.rows; ++row)
            std::copy_n(bitmap.coverage.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        block->texels.begin() + static_cast<ptrdiff_t>(at.y + row) * kAtlasWidth + at.x);
    }
}

// Quads and texture coordinates of one class whose block starts at row top of a texture
// textureHeight rows high.
void DescribeClass(const ClassBlock& block, int emPixels, int top, int textureHeight, GlyphAtlas* atlas) {
    constexpr int kSolid = GlyphAtlas::kGlyphCount;
    const float height = static_cast<float>(textureHeight);
    atlas->emPixels = static_cast<float>(emPixels);
    const float em = static_cast<float>(emPixels);
    const Placed solid = block.placed[kSolid];
    atlas->solidS = (solid.x + 2.0f) / kAtlasWidth;
    atlas->solidT = (top + solid.y + 2.0f) / height;
    for (int code = 0; code < GlyphAtlas::kGlyphCount; ++code) {
        const GlyphBitmap& bitmap = block.bitmaps[code];
        AtlasGlyph& glyph = atlas->glyphs[code];
        glyph = AtlasGlyph();
        if (bitmap.width == 0 || bitmap.rows == 0) continue;
        const Placed at = block.placed[code];
        // Texture rows run top-down here, so t grows downwards through the glyph.
        glyph.left = (bitmap.left - kBorder) / em;
        glyph.right = (bitmap.left + bitmap.width + kBorder) / em;
        glyph.top = (bitmap.top + kBorder) / em;
        glyph.bottom = (bitmap.top - bitmap.rows - kBorder) / em;
        glyph.s0 = static_cast<float>(at.x - kBorder) / kAtlasWidth;
        glyph.s1 = static_cast<float>(at.x + bitmap.width + kBorder) / kAtlasWidth;
        glyph.t0 = static_cast<float>(top + at.y - kBorder) / height;
        glyph.t1 = static_cast<float>(top + at.y + bitmap.rows + kBorder) / height;
    }
}

}  // namespace

const std::vector<int>& AtlasSizeClasses() {
    static const std::vector<int> classes = {8, 10, 12, 14, 17, 20, 24, 28, 34, 40, 48, 56, 68, 80};
    return classes;
}

bool BuildGlyphAtlases(GlyphSource& source, Font* font) {
    const std::vector<int>& classes = AtlasSizeClasses();
    const float widening = font->outlinePass ? kOutlineWidening : 0.0f;
    std::vector<ClassBlock> blocks(classes.size());
    int totalHeight = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        PackClass(source, classes[i], widening, &blocks[i]);
        totalHeight += blocks[i].height;
    }
    // Every class in one texture: a run of text in several sizes binds it once.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const bool together = totalHeight <= largest;
    std::vector<GlyphAtlas> atlases(classes.size());
    std::vector<uint32_t> made;
    auto fail = [&] {
        for (uint32_t texture : made) glDeleteTextures(1, &texture);
        return false;
    };
    if (together) {
        std::vector<uint8_t> texels;
        texels.reserve(static_cast<size_t>(kAtlasWidth) * totalHeight);
        int top = 0;
        for (size_t i = 0; i < classes.size(); ++i) {
            texels.insert(texels.end(), blocks[i].texels.begin(), blocks[i].texels.end());
            DescribeClass(blocks[i], classes[i], top, totalHeight, &atlases[i]);
            top += blocks[i].height;
        }
        uint32_t texture = 0;
        if (!Upload(kAtlasWidth, totalHeight, texels, &texture)) return fail();
        for (GlyphAtlas& atlas : atlases) atlas.texture = texture;
    } else {
        for (size_t i = 0; i < classes.size(); ++i) {
            DescribeClass(blocks[i], classes[i], 0, blocks[i].height, &atlases[i]);
            if (!Upload(kAtlasWidth, blocks[i].height, blocks[i].texels, &atlases[i].texture)) return fail();
            made.push_back(atlases[i].texture);
        }
    }
    glFlush();
    font->atlases = std::move(atlases);
    return true;
}

void ReleaseGlyphAtlases(Font* font) {
    // Classes may share one texture: delete each name once.
    std::vector<uint32_t> deleted;
    for (const GlyphAtlas& atlas : font->atlases) {
        if (!atlas.texture || std::find(deleted.begin(), deleted.end(), atlas.texture) != deleted.end()) continue;
        glDeleteTextures(1, &atlas.texture);
        deleted.push_back(atlas.texture);
    }
    font->atlases.clear();
}

}  // namespace Resources
