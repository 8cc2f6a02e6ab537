// Glyph outlines of one font face through FreeType: each glyph of the Windows-1252 page as
// flattened closed contours and its metrics, in em units (em = 1, y up, origin at the pen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "varnel/font.h"

namespace Resources {

struct GlyphPoint {
    double x = 0.0;  // em
    double y = 0.0;  // em, up
};

/// A closed contour: the last point joins the first and is not repeated.
using GlyphContour = std::vector<GlyphPoint>;

struct GlyphShape {
    std::vector<GlyphContour> contours;
    GlyphMetrics metrics;  // em
};

/// Largest distance, in em, between a curve and the chords that replace it. A 50-unit-high font
/// flattened to 0.2 units, as the outline lists have always been made.
constexpr double kFlatteningToleranceEm = 0.2 / 50.0;

/// Flattens a quadratic Bezier from p0 over control p1 to p2, appending the points after p0.
void FlattenConic(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2, double tolerance,
                  GlyphContour* out);
/// The same for a cubic Bezier with controls p1 and p2.
void FlattenCubic(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2, const GlyphPoint& p3,
                  double tolerance, GlyphContour* out);

/// Signed area of a contour in em squared: positive when counter-clockwise.
double ContourArea(const GlyphContour& contour);

/// A glyph's coverage at one pixel size.
struct GlyphBitmap {
    int width = 0;
    int rows = 0;
    /// Pixels from the pen to the bitmap's left column and to its top row (y up).
    int left = 0;
    int top = 0;
    /// Rows top-down, width bytes each, 0 (none) to 255 (full).
    std::vector<uint8_t> coverage;
};

/// One opened font face. Not thread-safe; each user opens its own.
class GlyphSource {
public:
    GlyphSource();
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    /// Opens face `faceIndex` of a font file. False (nothing logged) if FreeType rejects it.
    bool OpenFile(const std::string& path, int faceIndex);
    /// Opens the first face of font file bytes, which must outlive this object.
    bool OpenMemory(const uint8_t* bytes, size_t size);
    bool IsOpen() const;
    /// The face's family name, empty when none is open.
    std::string FamilyName() const;

    /// The glyph of a Windows-1252 code: its contours and metrics. A code the face has no glyph
    /// for gets the face's default glyph. False only when no face is open or FreeType fails.
    bool LoadGlyph(uint8_t code, GlyphShape* out);
    /// The same glyph rasterised unhinted at emPixels pixels to the em, its strokes first made
    /// widerPixels wider (half on each side). False when no face is open or FreeType fails.
    bool RenderGlyph(uint8_t code, int emPixels, float widerPixels, GlyphBitmap* out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Resources
