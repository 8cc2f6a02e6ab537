// Dials, readouts and annunciator boxes of the engine display.
#include "plugins/orda/eicas/eicas_drawing.h"

#include <GL/gl.h>

#include <cmath>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "shared/draw/draw_funcs.h"

namespace Eicas {

namespace {

constexpr float kArcStep = 0.1f;
constexpr float kDialRadius = 0.5f;
// The scale arc runs from the top left round the bottom to the zero on the right.
constexpr float kScaleArcStart = 4.1887903f;  // 240 degrees
constexpr float kScaleArcEnd = 2.5f * kPi;

void Vertex(float radius, float t) { glVertex2f(radius * std::sin(t), radius * std::cos(t)); }

}  // namespace

void DialArc(float radius, float t0, float t1) {
    glBegin(GL_LINE_STRIP);
    for (float t = t0; t <= t1; t += kArcStep) Vertex(radius, t);
    Vertex(radius, t1);
    glEnd();
}

void RadialLine(float t, float r0, float r1) {
    glBegin(GL_LINES);
    Vertex(r0, t);
    Vertex(r1, t);
    glEnd();
}

void TickRing(float t0, float step, int count, float r0, float r1) {
    glBegin(GL_LINES);
    for (int k = 0; k < count; ++k) {
        Vertex(r0, t0 + step * k);
        Vertex(r1, t0 + step * k);
    }
    glEnd();
}

void DrawDialScale() {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DialArc(kDialRadius, kScaleArcStart, kScaleArcEnd);
}

void DrawDial(float v, float gapDeg) {
    const float value = Clamp(v, 0.0f, 1.0f);
    const float sweep = DialSweep(gapDeg);
    DrawFuncs::setColor(DrawFuncs::kColorDarkGrey);
    DrawFuncs::fillSector(kDialRadius, 0.0f, 0.0f, 2.0f * kPi - sweep * value, 2.0f * kPi);
    DrawDialScale();
    const float t = DialAngle(value, gapDeg);
    glBegin(GL_LINE_STRIP);
    glVertex2f(kDialRadius, 0.0f);
    glVertex2f(0.0f, 0.0f);
    Vertex(kDialRadius, t);
    glEnd();
}

void DrawDialReadout(const Section& s, float x, float y, const char* text, unsigned color) {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    RectOutline(x, y - 0.094f, x + 0.194f, y - 0.008f);
    if (!text) return;
    DrawFuncs::setColor(color);
    DrawFuncs::glPrint(s.font, 0.054f, x + 0.186f, y - 0.051f, DrawFuncs::kTextRight | DrawFuncs::kTextCenterY,
                       "%s", text);
}

void RectOutline(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glEnd();
}

void RectFill(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glEnd();
}

void DrawAnnunciator(const Section& s, float x, float y, float width, float height, float margin, unsigned color,
                     const char* first, const char* second, bool lit) {
    DrawFuncs::setColor(DrawFuncs::kColorGrey);
    RectOutline(x, y, x + width, y + height);
    if (!lit) return;
    DrawFuncs::setColor(color);
    RectFill(x + margin, y + margin, x + width - margin, y + height - margin);
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    // Centred both ways, with the outline pass so black text stays legible on the lit fill.
    const unsigned flags = DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY | DrawFuncs::kTextOutline;
    const float size = height * 0.25f;
    const float cx = x + width / 2.0f;
    if (!second) {
        DrawFuncs::glPrint(s.font, size, cx, y + height / 2.0f, flags, "%s", first);
        return;
    }
    DrawFuncs::glPrint(s.font, size, cx, y + 0.333f * height, flags, "%s", first);
    DrawFuncs::glPrint(s.font, size, cx, y + 0.666f * height, flags, "%s", second);
}

}  // namespace Eicas
