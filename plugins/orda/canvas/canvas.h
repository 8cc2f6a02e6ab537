// A page's drawing gathered before it reaches OpenGL: lines and fills go into per-vertex coloured
// arrays in four layers, the texts into a list, and Finish draws each layer with one call and the
// texts in one TextBatch. On a software rasteriser every separate draw costs more than the
// vertices in it, so a page of a few hundred small shapes costs a handful of draws this way.
// Transforms are kept here, not in OpenGL: the vertices arrive in the space Finish is called in.
// Fixed capacity, no allocation after construction; one thread at a time.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <memory>
#include <vector>

#include "varnel/font.h"

namespace Orda {

class Canvas {
public:
    /// Drawn in this order, each all at once: a layer covers the ones before it.
    enum Layer {
        kUnderLines = 0,  ///< lines that fills may cover
        kFills,
        kLines,
        kCoverFills,  ///< fills over lines (gaps cut into frames)
        kLayerCount
    };

    /// Vertices a layer holds; shapes past it are dropped whole.
    static constexpr size_t kVertexCapacity = 16384;

    Canvas();

    /// Starts a page: identity transform, white, empty layers; the font measures and draws texts.
    /// Reads how many window pixels one unit of the current OpenGL space spans, which sets how
    /// finely curves are stepped (see kCurveTolerancePixels).
    void Begin(const std::shared_ptr<Font>& font);
    /// Sets that pixel scale; 0 steps every curve at the toolkit's steps whatever its size.
    void SetPixelsPerUnit(float pixels) { pixelsPerUnit_ = pixels; }

    /// How far a curve's chords may stray inside the true curve, in window pixels. A smoothed
    /// line is two pixels wide: a quarter pixel does not show, and a small curve then needs far
    /// fewer segments than the toolkit's fixed steps give it (llvmpipe spends on each smoothed
    /// segment about what eight pixels of its length cost).
    static constexpr float kCurveTolerancePixels = 0.25f;
    /// Draws what was gathered in the current OpenGL space and empties the layers.
    void Finish();

    void Push();
    void Pop();
    void Translate(float x, float y);
    void Scale(float sx, float sy);
    /// Degrees, positive turning from +x towards +y (clockwise on the y-down screen).
    void Rotate(float degrees);

    /// Palette colour of the vertices and texts that follow.
    void SetColor(unsigned palette);

    void Line(float x0, float y0, float x1, float y1, Layer layer = kLines);
    void Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Layer layer = kFills);
    /// Four corners in order round the quad.
    void Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Layer layer = kFills);
    void RectOutline(float x0, float y0, float x1, float y1);
    void RectFill(float x0, float y0, float x1, float y1, Layer layer = kFills);

    /// A polyline: Strip starts it, StripTo adds corners, Close joins the last to the first.
    void Strip(float x, float y, Layer layer = kLines);
    void StripTo(float x, float y);
    void Close();

    // The toolkit's shapes with its vertices: 68-segment circle outline, sector fan of pi/35
    // steps with its rim at t + pi/2, arcs stepped every 0.1 radian ending exactly on the end.
    // A curve small on the screen takes every n-th of those vertices instead (and still the
    // exact end), n as large as kCurveTolerancePixels allows: the vertices drawn all lie where
    // the toolkit puts them.
    void Circle(float cx, float cy, float radius);
    void Sector(float radius, float cx, float cy, float startAngle, float endAngle, Layer layer = kFills);
    /// Arc at angles t0..t1 measured as the toolkit's drawArc measures them (rim at t + pi/2).
    void Arc(float cx, float cy, float t0, float t1, float radius, Layer layer = kLines);
    /// Arc at dial angles t0..t1 (0 below the centre, pi/2 to its right).
    void DialArc(float cx, float cy, float radius, float t0, float t1, Layer layer = kLines);
    void RoundedRect(float radius, float x, float y, float width, float height);

    /// glPrint's arguments, drawn at Finish in the current colour and transform (translation and
    /// uniform scale; texts are not turned). maxWidth > 0 squeezes a text wider than that many
    /// units to fit, keeping its anchor.
    void Print(float size, float x, float y, unsigned flags, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    void PrintFitted(float maxWidth, float size, float x, float y, unsigned flags, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    /// Width in units of text at size in the page's font (0 without a font).
    float TextWidth(float size, const char* text) const;

private:
    struct Vertex {
        float x, y, r, g, b, a;
    };
    // x' = a x + c y + e, y' = b x + d y + f
    struct Transform {
        float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    struct Text {
        float x, y, size, squeeze;
        unsigned flags, color;
        char text[32];
    };
    static constexpr size_t kTextCapacity = 160;
    static constexpr int kStackDepth = 16;

    /// Every how many toolkit steps of baseStep radians a curve of this radius (current
    /// transform) takes a vertex.
    int StepMultiple(float radius, double baseStep) const;
    void Add(Layer layer, float x, float y);
    void AddTransformed(Layer layer, float x, float y);
    void AddText(float maxWidth, float size, float x, float y, unsigned flags, const char* format, va_list args);

    std::vector<Vertex> layers_[kLayerCount];
    bool translucent_[kLayerCount] = {};
    std::vector<Text> texts_;
    Transform transform_;
    Transform stack_[kStackDepth];
    int depth_ = 0;
    float color_[4] = {1, 1, 1, 1};
    unsigned palette_ = 0;
    float pixelsPerUnit_ = 0.0f;
    std::shared_ptr<Font> font_;
    // The open polyline.
    Layer stripLayer_ = kLines;
    float stripFirst_[2] = {0, 0};
    float stripLast_[2] = {0, 0};
};

}  // namespace Orda
