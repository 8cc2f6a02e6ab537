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
};
