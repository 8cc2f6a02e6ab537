// Texts gathered by the canvas: formatted now into a bounded record, drawn at Finish.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugins/orda/canvas/canvas.h"

namespace Orda {

// Sums the advance of each byte below kGlyphCount (others add nothing) and scales by size over the
// nominal height: advance 60, nominal height 100 and size 0.05 give 0.03.
float Canvas::TextWidth(float size, const char* text) const {
    if (!font_ || !(font_->nominalHeight > 0.0f)) return 0.0f;
    float advance = 0.0f;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < Font::kGlyphCount) advance += font_->filledMetrics[*p].cellIncX;
    return advance * size / font_->nominalHeight;
}

void Canvas::AddText(float maxWidth, float size, float x, float y, unsigned flags, const char* format, va_list args) {
    // Past 160 texts, or without a format, the text is dropped; vsnprintf cuts it to 31
    // characters.
    if (texts_.size() >= kTextCapacity || !format) return;
    Text t;
    std::vsnprintf(t.text, sizeof t.text, format, args);
    float squeeze = 1.0f;
    if (maxWidth > 0.0f) {
        const float width = TextWidth(size, t.text);
        // maxWidth 0.15 and width 0.2 give squeeze 0.75; the ratio holds after the transform, as
        // both widths scale alike.
        if (width > maxWidth) squeeze = maxWidth / width;
    }
    const Transform& m = transform_;
    // Texts see translation and uniform scale only.
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    t.x = m.a * x + m.c * y + m.e;
    t.y = m.b * x + m.d * y + m.f;
    t.size = size * scale;
    t.squeeze = squeeze;
    t.flags = flags;
    t.color = palette_;
    texts_.push_back(t);
}

void Canvas::Print(float size, float x, float y, unsigned flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A max width of 0 means no squeeze.
    AddText(0.0f, size, x, y, flags, format, args);
    va_end(args);
}

void Canvas::PrintFitted(float maxWidth, float size, float x, float y, unsigned flags, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AddText(maxWidth, size, x, y, flags, format, args);
    va_end(args);
}

}  // namespace Orda
