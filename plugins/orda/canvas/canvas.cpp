// The canvas's transform, layers and the drawing at Finish.
#include "plugins/orda/canvas/canvas.h"

#include <GL/gl.h>

#include <cmath>

#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Orda {

// Capacities are reserved up front, and every push is checked against them first, so the vectors
// never reallocate.
Canvas::Canvas() {
    for (auto& layer : layers_) layer.reserve(kVertexCapacity);
    texts_.reserve(kTextCapacity);
}

namespace {

// Window pixels one unit of the current modelview spans (the mean of the two axes); 0 without a
// context or with a degenerate transform.
float CurrentPixelsPerUnit() {
    // Each modelview axis is mapped through the projection's 2x2 part and from clip units to
    // pixels at half the viewport size: identity modelview, projection[0] = 2 and an 800-pixel
    // viewport give 2 × 800 × 0.5 = 800 along x.
    GLfloat modelview[16] = {}, projection[16] = {};
    GLint viewport[4] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto axisPixels = [&](int column) {
        const float vx = modelview[4 * column], vy = modelview[4 * column + 1];
        const float clipX = projection[0] * vx + projection[4] * vy;
        const float clipY = projection[1] * vx + projection[5] * vy;
        return std::hypot(clipX * viewport[2] * 0.5f, clipY * viewport[3] * 0.5f);
    };
    // Geometric mean of the two axes: 800 and 600 pixels give about 693. Without a context the
    // matrices stay zero and this gives 0.
    const float pixels = std::sqrt(axisPixels(0) * axisPixels(1));
    return std::isfinite(pixels) ? pixels : 0.0f;
}

}  // namespace

void Canvas::Begin(const std::shared_ptr<Font>& font) {
    pixelsPerUnit_ = CurrentPixelsPerUnit();
    for (auto& layer : layers_) layer.clear();
    for (bool& t : translucent_) t = false;
    texts_.clear();
    transform_ = Transform();
    depth_ = 0;
    font_ = font;
    SetColor(DrawFuncs::kColorWhite);
}

void Canvas::Push() {
    // Past kStackDepth the depth still counts, so Pops stay matched, but the transform is not
    // saved and those Pops leave it as it is.
    if (depth_ < kStackDepth) stack_[depth_] = transform_;
    ++depth_;
}

void Canvas::Pop() {
    // A Pop with nothing pushed does nothing.
    if (depth_ == 0) return;
    --depth_;
    if (depth_ < kStackDepth) transform_ = stack_[depth_];
}

// The move is in the current local axes: after Scale(2, 2), Translate(1, 0) adds 2 to e.
void Canvas::Translate(float x, float y) {
    Transform& t = transform_;
    t.e += t.a * x + t.c * y;
    t.f += t.b * x + t.d * y;
}

void Canvas::Scale(float sx, float sy) {
    Transform& t = transform_;
    t.a *= sx;
    t.b *= sx;
    t.c *= sy;
    t.d *= sy;
}

// Right-multiplies by the rotation, so it turns the local axes; at 90 degrees local +x maps to the
// former +y.
void Canvas::Rotate(float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    Transform& t = transform_;
    const Transform o = t;
    t.a = o.a * cs + o.c * sn;
    t.b = o.b * cs + o.d * sn;
    t.c = -o.a * sn + o.c * cs;
    t.d = -o.b * sn + o.d * cs;
}

void Canvas::SetColor(unsigned palette) {
    // An unknown index keeps the colour, as setColor does (it logs when the text pass sets it).
    DrawFuncs::paletteColor(palette, color_);
    // The index is kept for texts, which Finish colours through setColor.
    palette_ = palette;
}

void Canvas::AddTransformed(Layer layer, float x, float y) {
    std::vector<Vertex>& v = layers_[layer];
    // At capacity the vertex is dropped; a translucent colour marks the layer so Finish keeps
    // blending on for it.
    if (v.size() >= kVertexCapacity) return;
    v.push_back({x, y, color_[0], color_[1], color_[2], color_[3]});
    if (color_[3] < 1.0f) translucent_[layer] = true;
}

void Canvas::Add(Layer layer, float x, float y) {
    const Transform& t = transform_;
    AddTransformed(layer, t.a * x + t.c * y + t.e, t.b * x + t.d * y + t.f);
}

void Canvas::Line(float x0, float y0, float x1, float y1, Layer layer) {
    // A whole segment or none: a lone vertex would pair with the next segment's.
    if (layers_[layer].size() + 2 > kVertexCapacity) return;
    Add(layer, x0, y0);
    Add(layer, x1, y1);
}

void Canvas::Triangle(float x0, float y0, float x1, float y1, float x2, float y2, Layer layer) {
    // Whole triangle or none, for the same pairing reason as lines.
    if (layers_[layer].size() + 3 > kVertexCapacity) return;
    Add(layer, x0, y0);
    Add(layer, x1, y1);
    Add(layer, x2, y2);
}

void Canvas::Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Layer layer) {
    // Two triangles fanned round the first corner, split along the x0,y0 to x2,y2 diagonal.
    Triangle(x0, y0, x1, y1, x2, y2, layer);
    Triangle(x0, y0, x2, y2, x3, y3, layer);
}

void Canvas::RectOutline(float x0, float y0, float x1, float y1) {
    // A closed polyline on kLines: four segments, eight vertices.
    Strip(x0, y0);
    StripTo(x0, y1);
    StripTo(x1, y1);
    StripTo(x1, y0);
    Close();
}

void Canvas::RectFill(float x0, float y0, float x1, float y1, Layer layer) {
    Quad(x0, y0, x0, y1, x1, y1, x1, y0, layer);
}

// Only records the transformed start; no vertex is added until StripTo, and later transform
// changes do not move it.
void Canvas::Strip(float x, float y, Layer layer) {
    const Transform& t = transform_;
    stripLayer_ = layer;
    stripFirst_[0] = stripLast_[0] = t.a * x + t.c * y + t.e;
    stripFirst_[1] = stripLast_[1] = t.b * x + t.d * y + t.f;
}

void Canvas::StripTo(float x, float y) {
    const Transform& t = transform_;
    const float tx = t.a * x + t.c * y + t.e, ty = t.b * x + t.d * y + t.f;
    // Each corner adds a separate two-vertex segment, as line layers are drawn as GL_LINES; when
    // it does not fit, stripLast_ still advances so the next segment starts at the right corner.
    if (layers_[stripLayer_].size() + 2 <= kVertexCapacity) {
        AddTransformed(stripLayer_, stripLast_[0], stripLast_[1]);
        AddTransformed(stripLayer_, tx, ty);
    }
    stripLast_[0] = tx;
    stripLast_[1] = ty;
}

// The closing segment from the last corner back to the first.
void Canvas::Close() {
    if (layers_[stripLayer_].size() + 2 > kVertexCapacity) return;
    AddTransformed(stripLayer_, stripLast_[0], stripLast_[1]);
    AddTransformed(stripLayer_, stripFirst_[0], stripFirst_[1]);
}

void Canvas::Finish() {
    // Opaque fills look the same unblended, and a software rasteriser then writes instead of
    // reading back every pixel; smoothed lines need the blending for their edges.
    const bool blending = glIsEnabled(GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int i = 0; i < kLayerCount; ++i) {
        const std::vector<Vertex>& v = layers_[i];
        if (v.empty()) continue;
        const bool lines = i == kUnderLines || i == kLines;
        const bool unblended = blending && !lines && !translucent_[i];
        if (unblended) glDisable(GL_BLEND);
        // Interleaved arrays: both pointers step over whole Vertex records.
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &v[0].x);
        glColorPointer(4, GL_FLOAT, sizeof(Vertex), &v[0].r);
        glDrawArrays(lines ? GL_LINES : GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
        if (unblended) glEnable(GL_BLEND);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The layers are emptied here as well as in Begin.
    for (auto& layer : layers_) layer.clear();
    for (bool& t : translucent_) t = false;

    if (font_ && !texts_.empty()) {
        DrawFuncs::TextBatch batch;
        // setColor runs only when the colour differs from the previous text's, starting from
        // kPaletteSize.
        unsigned color = DrawFuncs::kPaletteSize;
        for (const Text& t : texts_) {
            if (t.color != color) DrawFuncs::setColor(t.color);
            color = t.color;
            if (t.squeeze >= 1.0f) {
                DrawFuncs::glPrint(font_, t.size, t.x, t.y, t.flags, "%s", t.text);
                continue;
            }
            // A squeezed text is scaled in x about its own x, drawn at 0, so its anchor stays put:
            // squeeze 0.5 draws it half as wide from the same anchor.
            glPushMatrix();
            glTranslatef(t.x, 0.0f, 0.0f);
            glScalef(t.squeeze, 1.0f, 1.0f);
            DrawFuncs::glPrint(font_, t.size, 0.0f, t.y, t.flags, "%s", t.text);
            glPopMatrix();
        }
    }
    texts_.clear();
    // The font is released; texts gathered after this draw nothing until Begin sets a font again.
    font_.reset();
}

}  // namespace Orda
