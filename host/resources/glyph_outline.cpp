// FreeType outlines in font units (no scaling, no hinting), divided by units per em and
// flattened into chords.
#include "host/resources/glyph_outline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "host/resources/code_page_1252.h"

namespace Resources {

namespace {

// Enough for the largest curve of any sane glyph at the tolerance; guards against absurd ones.
constexpr int kMaxCurveSteps = 128;

// Picks how many equal parameter steps keep the chords within tolerance. Chord error grows with
// the square of the step h, so h = sqrt(tolerance / bound) and steps = ceil(sqrt(bound /
// tolerance)). For example, a bound of 0.1 em at a tolerance of 0.004 em gives sqrt(25) = 5 steps.
// A zero, negative or NaN bound or tolerance gives 1 step, a single straight chord, and the result
// is capped at kMaxCurveSteps.
int StepsFor(double bound, double tolerance) {
    if (!(bound > 0.0) || !(tolerance > 0.0)) return 1;
    double steps = std::ceil(std::sqrt(bound / tolerance));
    // Catches a NaN ratio, which a bound and tolerance that are both infinite produce, since every
    // comparison with NaN is false.
    if (!(steps >= 1.0)) return 1;
    return steps > kMaxCurveSteps ? kMaxCurveSteps : static_cast<int>(steps);
}

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

// State passed to the outline callbacks as FreeType's user pointer. MoveTo opens each new contour
// in the glyph's contour list, so Current() is only valid after the first move.
struct Decomposer {
    double scale = 1.0;  // em per font unit
    double tolerance = kFlatteningToleranceEm;
    std::vector<GlyphContour>* contours = nullptr;

    GlyphPoint ToEm(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
    GlyphContour& Current() { return contours->back(); }
};

// FreeType calls this once at the start of each outline contour, before its segments; returning 0
// lets the decomposition go on.
int MoveTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    d->contours->emplace_back();
    d->Current().push_back(d->ToEm(to));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    // A segment with no contour open returns non-zero, which makes FT_Outline_Decompose fail;
    // LoadGlyph then drops all contours.
    if (d->contours->empty()) return 1;
    d->Current().push_back(d->ToEm(to));
    return 0;
}

// The curve starts at the point already last in the contour, so the flattener appends only the
// points after it, ending exactly on `to`.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    if (d->contours->empty() || d->Current().empty()) return 1;
    GlyphPoint p0 = d->Current().back();
    FlattenConic(p0, d->ToEm(control), d->ToEm(to), d->tolerance, &d->Current());
    return 0;
}

// Same scheme as ConicTo, with two control points.
int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* d = static_cast<Decomposer*>(user);
    if (d->contours->empty() || d->Current().empty()) return 1;
    GlyphPoint p0 = d->Current().back();
    FlattenCubic(p0, d->ToEm(control1), d->ToEm(control2), d->ToEm(to), d->tolerance, &d->Current());
    return 0;
}

// Drops repeated points (the closing segment repeats the start) and contours too small to draw.
void Tidy(std::vector<GlyphContour>* contours) {
    // Consecutive equal points are dropped first, so a zero-length segment, such as a closing line
    // back onto the start, never reaches the contour.
    for (GlyphContour& contour : *contours) {
        GlyphContour kept;
        kept.reserve(contour.size());
        for (const GlyphPoint& p : contour)
            if (kept.empty() || p.x != kept.back().x || p.y != kept.back().y) kept.push_back(p);
        // Trailing copies of the first point go next, since contours close implicitly; [A, B, C,
        // A] becomes [A, B, C]. The loop always leaves at least one point.
        while (kept.size() > 1 && kept.back().x == kept.front().x && kept.back().y == kept.front().y)
            kept.pop_back();
        contour.swap(kept);
    }
    // Only contours of zero or one point are removed here; two-point contours stay, and
    // CompileFilledList skips anything under three.
    contours->erase(std::remove_if(contours->begin(), contours->end(),
                                   [](const GlyphContour& c) { return c.size() < 2; }),
                    contours->end());
}

}  // namespace

// Samples at t = i / steps for i = 1 to steps - 1, then appends p2 itself so the end is exact. For
// example, p0 (0,0), p1 (0.5,1) and p2 (1,0) give p0 - 2p1 + p2 = (0,-2), so the bound is 0.5. At
// a tolerance of 0.004 that is ceil(sqrt(125)) = 12 steps: 11 interior points plus p2.
void FlattenConic(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2, double tolerance,
                  GlyphContour* out) {
    // Chord error over a parameter step h is at most |p0 - 2p1 + p2| h^2 / 4.
    double bound = Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y) / 4.0;
    int steps = StepsFor(bound, tolerance);
    for (int i = 1; i < steps; ++i) {
        double t = static_cast<double>(i) / steps, u = 1.0 - t;
        out->push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                        u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
    out->push_back(p2);
}

// Uses a bound of max(a, b) * 0.75. Controls that lie evenly spaced on the chord make a and b
// zero, so the result is one step and only p3 is appended.
void FlattenCubic(const GlyphPoint& p0, const GlyphPoint& p1, const GlyphPoint& p2, const GlyphPoint& p3,
                  double tolerance, GlyphContour* out) {
    // The second derivative is bounded by 6 max(|p0 - 2p1 + p2|, |p1 - 2p2 + p3|); chord error
    // over a step h is at most that times h^2 / 8.
    double a = Length(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    double b = Length(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    int steps = StepsFor(std::max(a, b) * 6.0 / 8.0, tolerance);
    for (int i = 1; i < steps; ++i) {
        double t = static_cast<double>(i) / steps, u = 1.0 - t;
        // Bernstein weights of the cubic at t; they sum to 1.
        double c0 = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, c3 = t * t * t;
        out->push_back({c0 * p0.x + c1 * p1.x + c2 * p2.x + c3 * p3.x,
                        c0 * p0.y + c1 * p1.y + c2 * p2.y + c3 * p3.y});
    }
    out->push_back(p3);
}

// Shoelace formula. The (i + 1) % n wrap supplies the closing edge that the contour does not
// repeat. For the unit square (0,0), (1,0), (1,1), (0,1), the terms are 0, 1, 1 and 0, so twice =
// 2 and the area is +1, counter-clockwise. An empty contour gives 0.
double ContourArea(const GlyphContour& contour) {
    double twice = 0.0;
    for (size_t i = 0, n = contour.size(); i < n; ++i) {
        const GlyphPoint& a = contour[i];
        const GlyphPoint& b = contour[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Owns the FreeType library and at most one face. Every open calls CloseFace first, and so does
// the destructor.
struct GlyphSource::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    void CloseFace() {
        if (face) FT_Done_Face(face);
        face = nullptr;
    }
    // Faces without a usable em size (bitmap-only fonts) cannot give outlines.
    bool Accept() {
        if (!face) return false;
        // A rejected face is closed so that IsOpen reports false. The units_per_EM check also
        // keeps LoadGlyph's 1 / units_per_EM finite.
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            CloseFace();
            return false;
        }
        // Prefers a Unicode charmap because GlyphIndexOf looks up Unicode code points; failing
        // that, it takes the face's first charmap, which may be a symbol map.
        if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
            FT_Set_Charmap(face, face->charmaps[0]);
        return true;
    }
};

// On a failed init the library stays null, and every later open returns false.
GlyphSource::GlyphSource() : impl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl->library) != 0) impl->library = nullptr;
}

GlyphSource::~GlyphSource() {
    impl->CloseFace();
    if (impl->library) FT_Done_FreeType(impl->library);
}

bool GlyphSource::OpenFile(const std::string& path, int faceIndex) {
    impl->CloseFace();
    if (!impl->library || FT_New_Face(impl->library, path.c_str(), faceIndex, &impl->face) != 0) {
        impl->face = nullptr;
        return false;
    }
    return impl->Accept();
}

bool GlyphSource::OpenMemory(const uint8_t* bytes, size_t size) {
    impl->CloseFace();
    // Null, empty and oversized buffers are refused before the size is narrowed to FT_Long.
    if (!impl->library || !bytes || size == 0 || size > static_cast<size_t>(0x7FFFFFFF)) return false;
    if (FT_New_Memory_Face(impl->library, bytes, static_cast<FT_Long>(size), 0, &impl->face) != 0) {
        impl->face = nullptr;
        return false;
    }
    return impl->Accept();
}

bool GlyphSource::IsOpen() const { return impl->face != nullptr; }

std::string GlyphSource::FamilyName() const {
    return impl->face && impl->face->family_name ? impl->face->family_name : "";
}

namespace {

// Maps the code page byte to Unicode and asks the active charmap. A byte with no Unicode value, or
// a character the face lacks, yields index 0, the face's .notdef glyph.
FT_UInt GlyphIndexOf(FT_Face face, uint8_t code) {
    uint32_t unicode = CodePage1252ToUnicode(code);
    FT_UInt index = unicode ? FT_Get_Char_Index(face, unicode) : 0;
    // Symbol fonts place the code page in the private range U+F000-F0FF, as Windows maps them.
    if (index == 0 && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(face, 0xF000u | code);
    return index;
}

}  // namespace

// The output is reset first, so any false return, or a true return for a non-outline slot or a
// non-grey bitmap, leaves an empty bitmap, i.e. a blank glyph.
bool GlyphSource::RenderGlyph(uint8_t code, int emPixels, float widerPixels, GlyphBitmap* out) {
    *out = GlyphBitmap();
    FT_Face face = impl->face;
    if (!face || emPixels <= 0) return false;
    // The pixel size is set on every call because it is state of the shared face, which
    // LoadGlyph's unscaled loads do not use.
    if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(emPixels), static_cast<FT_UInt>(emPixels)) != 0) return false;
    if (FT_Load_Glyph(face, GlyphIndexOf(face, code), FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    if (widerPixels > 0.0f) {
        // Emboldening grows the outline to the right and upwards; centre it on the original.
        const FT_Pos strength = static_cast<FT_Pos>(widerPixels * 64.0f);
        FT_Outline_Embolden(&slot->outline, strength);
        FT_Outline_Translate(&slot->outline, -strength / 2, -strength / 2);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
    out->width = static_cast<int>(bitmap.width);
    out->rows = static_cast<int>(bitmap.rows);
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    // Rows are copied one at a time because FreeType's pitch can exceed the width; the copy packs
    // them to exactly width bytes.
    out->coverage.resize(static_cast<size_t>(out->width) * out->rows);
    for (int row = 0; row < out->rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + out->width, out->coverage.begin() + static_cast<ptrdiff_t>(row) * out->width);
    }
    return true;
}

// Loads unscaled, so metrics and points are in font units and are then multiplied by 1 /
// units_per_EM. For example, an advance of 1229 units at 2048 units per em becomes about 0.6 em.
bool GlyphSource::LoadGlyph(uint8_t code, GlyphShape* out) {
    *out = GlyphShape();
    FT_Face face = impl->face;
    if (!face) return false;
    FT_UInt index = GlyphIndexOf(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;

    const double scale = 1.0 / face->units_per_EM;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    out->metrics.blackBoxX = static_cast<float>(m.width * scale);
    out->metrics.blackBoxY = static_cast<float>(m.height * scale);
    out->metrics.originX = static_cast<float>(m.horiBearingX * scale);
    out->metrics.originY = static_cast<float>(m.horiBearingY * scale);
    out->metrics.cellIncX = static_cast<float>(face->glyph->advance.x * scale);
    // Only horizontal layout is produced.
    out->metrics.cellIncY = 0.0f;

    // A glyph without an outline still returns its metrics, with no contours.
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    Decomposer decomposer;
    decomposer.scale = scale;
    decomposer.contours = &out->contours;
    // A failed decomposition leaves no contours rather than partial ones, and the call still
    // returns true.
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &decomposer) != 0) out->contours.clear();
    Tidy(&out->contours);
    return true;
}

}  // namespace Resources
