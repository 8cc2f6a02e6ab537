// Dials, readouts and annunciator boxes of the engine display.
#include "plugins/orda/eicas/eicas_drawing.h"

#include <cmath>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

constexpr float kDialRadius = 0.5f;
// The scale arc runs from the top left round the bottom to the zero on the right.
constexpr float kScaleArcStart = 4.1887903f;  // 240 degrees
// 2.5 pi is 450 degrees, a quarter turn past a full one, so the arc ends at the dial's right (pi /
// 2) after a 210 degree sweep.
constexpr float kScaleArcEnd = 2.5f * kPi;
constexpr float kReadoutWidth = 0.194f;

}  // namespace

// count ticks from t0, step apart, each from radius r0 to r1 round the origin.
void TickRing(Orda::Canvas& c, float t0, float step, int count, float r0, float r1) {
    for (int k = 0; k < count; ++k) RadialLine(c, t0 + step * k, r0, r1);
}

// Dial angles as DialArc takes them: x = r sin t, y = r cos t, so 0 points along +y.
void RadialLine(Orda::Canvas& c, float t, float r0, float r1) {
    const float s = std::sin(t), co = std::cos(t);
    c.Line(r0 * s, r0 * co, r1 * s, r1 * co);
}

void DrawDialScale(Orda::Canvas& c) {
    c.SetColor(kColorWhite);
    c.DialArc(0.0f, 0.0f, kDialRadius, kScaleArcStart, kScaleArcEnd);
}

void DrawDial(Orda::Canvas& c, float v, float gapDeg) {
    const float value = Clamp(v, 0.0f, 1.0f);
    const float sweep = DialSweep(gapDeg);
    c.SetColor(kColorDarkGrey);
    // Sector angles sit a quarter turn behind dial angles, so 2 pi here is the scale's zero at 2.5
    // pi and the fill runs back from it by sweep × value.
    c.Sector(kDialRadius, 0.0f, 0.0f, 2.0f * kPi - sweep * value, 2.0f * kPi);
    DrawDialScale(c);
    const float t = DialAngle(value, gapDeg);
    // The needle is a polyline from the zero on the rim (dial angle pi / 2) to the centre and out
    // to the value's angle, left open.
    c.Strip(kDialRadius, 0.0f);
    c.StripTo(0.0f, 0.0f);
    c.StripTo(kDialRadius * std::sin(t), kDialRadius * std::cos(t));
}

void DrawDialReadout(const Section& s, float x, float y, const char* text, unsigned color) {
    Orda::Canvas& c = s.canvas;
    c.SetColor(kColorWhite);
    // The box is drawn even with no text.
    c.RectOutline(x, y - 0.094f, x + kReadoutWidth, y - 0.008f);
    if (!text) return;
    c.SetColor(color);
    // Right-aligned one inset in from the box's right edge and squeezed to fit between the two
    // insets.
    c.PrintFitted(kReadoutWidth - 2.0f * kValueInset, 0.054f, x + kReadoutWidth - kValueInset, y - 0.051f,
                  kTextRight | kTextCenterY, "%s", text);
}

void DrawAnnunciator(const Section& s, float x, float y, float width, float height, float margin, unsigned color,
                     const char* first, const char* second, bool lit) {
    Orda::Canvas& c = s.canvas;
    c.SetColor(kColorGrey);
    c.RectOutline(x, y, x + width, y + height);
    // Unlit: only the grey outline.
    if (!lit) return;
    c.SetColor(color);
    c.RectFill(x + margin, y + margin, x + width - margin, y + height - margin);
    c.SetColor(kColorBlack);
    // Centred both ways, with the outline pass so black text stays legible on the lit fill.
    const unsigned flags = kTextCenterX | kTextCenterY | kTextOutline;
    // Text a quarter of the box height; a second line moves the two to a third and two thirds of
    // the height.
    const float size = height * 0.25f;
    const float cx = x + width / 2.0f;
    if (!second) {
        c.Print(size, cx, y + height / 2.0f, flags, "%s", first);
        return;
    }
    c.Print(size, cx, y + 0.333f * height, flags, "%s", first);
    c.Print(size, cx, y + 0.666f * height, flags, "%s", second);
}

}  // namespace Eicas
