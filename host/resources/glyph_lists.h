// OpenGL display lists of glyphs: the contours as closed lines, or filled through the GLU
// tessellator, each list ending with a translate by the glyph's advance so that calling the
// lists of a string one after another sets the text. Needs a current OpenGL context.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "host/resources/glyph_outline.h"

namespace Resources {

/// Compiles list `list` as the glyph's outline: each contour as a closed line, then the advance.
void CompileOutlineList(uint32_t list, const GlyphShape& glyph);

/// Turns glyph contours into filled triangles with the non-zero winding rule, so overlapping
/// contours of either orientation fill as the font means. One per thread.
class GlyphTessellator {
public:
    GlyphTessellator();
    ~GlyphTessellator();
    GlyphTessellator(const GlyphTessellator&) = delete;
    GlyphTessellator& operator=(const GlyphTessellator&) = delete;

    bool Ok() const { return tessellator != nullptr; }
    /// Compiles list `list` as the filled glyph, then the advance. False when the tessellator
    /// reported an error (the list then holds what it managed, and the advance).
    bool CompileFilledList(uint32_t list, const GlyphShape& glyph);

    // Called by the tessellator's callbacks.
    double* NewVertex(double x, double y, double z);
    void Fail() { failed = true; }

private:
    void* tessellator = nullptr;  // GLUtesselator
    // Vertices the tessellator invents at crossings; a deque keeps their addresses stable.
    std::deque<std::array<double, 3>> combined;
    bool failed = false;
};

}  // namespace Resources
