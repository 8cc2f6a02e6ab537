// A font the host made once and hands out shared: glyph display lists for character codes
// 0-254 (outline and filled) and the metrics the text writers need, in glyph units (em = 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GlyphMetrics {
    float blackBoxX = 0.0f;
    float blackBoxY = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float cellIncX = 0.0f;
    float cellIncY = 0.0f;
};

/// Where one glyph sits in an atlas texture and where its quad goes, in em units from the pen
/// (y up), texture coordinates 0..1.
struct AtlasGlyph {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float s0 = 0.0f;
    float t0 = 0.0f;
    float s1 = 0.0f;
    float t1 = 0.0f;
};

/// Every glyph of a font rasterised once at one size, its coverage in the alpha of one texture.
struct GlyphAtlas {
    static constexpr int kGlyphCount = 255;

    uint32_t texture = 0;
    /// Pixels to the em the glyphs were rasterised at.
    float emPixels = 0.0f;
    AtlasGlyph glyphs[kGlyphCount];
    /// The middle of a block of full coverage: plain quads in the same batch as the glyphs.
    float solidS = 0.0f;
    float solidT = 0.0f;
};

struct Font {
    static constexpr int kGlyphCount = 255;

    std::string assetPath;
    bool installed = false;
    std::vector<uint8_t> fileBytes;
    uint32_t outlineListBase = 0;
    uint32_t filledListBase = 0;
    GlyphMetrics outlineMetrics[kGlyphCount];
    GlyphMetrics filledMetrics[kGlyphCount];
    float nominalHeight = 0.0f;
    /// Set when the windows run without multisampling: text gets an outline pass too.
    bool outlinePass = false;
    /// Glyph atlases by size, smallest first, drawn as one batch of quads per string; with the
    /// outline pass their glyphs are as much bolder as that pass makes them. Empty: text is drawn
    /// from the lists.
    std::vector<GlyphAtlas> atlases;
    /// Codes whose filled list a plug-in has recompiled (the control display unit's box for '@'):
    /// the writers draw these from the filled list, never from an atlas.
    bool fromList[kGlyphCount] = {};
};
