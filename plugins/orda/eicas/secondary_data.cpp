// The secondary engine data: N2 dials, and rows of oil pressure, oil temperature, oil quantity
// and vibration boxes with bar gauges that face each other across the gap between the engines.
#include <cstdio>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

constexpr float kDialScale = 0.28f;
// DialAngle(1.0, 0) with N2's 210-degree sweep gives 90 − 210 = −120.
constexpr float kRedLineT = -2.0943952f;  // -120 degrees: N2 1.0
constexpr float kBoxHeight = 0.0679f;
constexpr float kBarGap = 0.03f;

enum class RowValue { kOilPressure, kOilTemperature, kOilQuantity, kVibration };

// top is the box's upper edge; the bar is centred on the box vertically and is barHeight tall.
struct Row {
    RowValue value;
    float top;
    float boxWidth;
    float fullScale;  ///< 0: no bar gauge
    float barHeight;
};

// The tops line up with the cyan labels that DrawSecondaryData prints at mid. Oil quantity has no
// bar, only its box and value.
constexpr Row kRows[] = {
    {RowValue::kOilPressure, 0.5f, 0.119f, 100.0f, 0.188083f},
    {RowValue::kOilTemperature, 0.79f, 0.119f, 200.0f, 0.188083f},
    {RowValue::kOilQuantity, 0.99f, 0.09f, 0.0f, 0.0f},
    {RowValue::kVibration, 1.19f, 0.09f, 5.0f, 0.131726f},
};

float ValueOf(RowValue value, const EngineRecord& e) {
    switch (value) {
        case RowValue::kOilPressure: return e.oilPressure;
        case RowValue::kOilTemperature: return e.oilTemperature;
        case RowValue::kOilQuantity: return e.oilQuantity;
        case RowValue::kVibration: return e.vibration;
    }
    // Reached only for a value outside the four enumerators.
    return 0.0f;
}

// The value right-aligned at x, squeezed to stay inside its box.
void PrintValue(const Section& s, RowValue value, float x, float y, float maxWidth, float v) {
    Orda::Canvas& c = s.canvas;
    const unsigned flags = kTextRight | kTextCenterY;
    // The casts truncate, so 45.9 psi prints 45. Oil quantity prints its value times 100, so 0.76
    // reads 76.
    switch (value) {
        case RowValue::kOilPressure:
        case RowValue::kOilTemperature: c.PrintFitted(maxWidth, 0.042f, x, y, flags, "%3d", static_cast<int>(v)); break;
        case RowValue::kOilQuantity:
            c.PrintFitted(maxWidth, 0.042f, x, y, flags, "%2d", static_cast<int>(v * 100.0f));
            break;
        case RowValue::kVibration: c.PrintFitted(maxWidth, 0.042f, x, y, flags, "%2.1f", v); break;
    }
}

// A vertical scale with a pointer triangle, in a frame scaled by the gauge's height; mirror -1
// turns it to face left. fraction null: the scale without its pointer.
void DrawBar(Orda::Canvas& c, float x, float y, float height, float mirror, const float* fraction) {
    c.Push();
    c.Translate(x, y);
    // Mirror −1 flips x only, so the pointer triangle moves to the other side of the scale line
    // while the scale stays upright.
    c.Scale(mirror * height, height);
    c.SetColor(kColorWhite);
    c.Line(0.0f, -0.5f, 0.0f, 0.5f);
    if (fraction) {
        // Fraction 0 puts the tip at the bottom (y 0.5, y down) and 1 at the top; 0.25 puts it at
        // y 0.25, below the centre.
        const float tip = 0.5f - Clamp(*fraction, 0.0f, 1.0f);
        // The tip touches the line at x 0; the base is at x 0.22 and 0.17 tall in this frame.
        c.Triangle(0.0f, tip, 0.22f, tip - 0.085f, 0.22f, tip + 0.085f);
    }
    c.Pop();
}

void DrawRow(const Section& s, const Row& row, const EicasInputs& in) {
    Orda::Canvas& c = s.canvas;
    // inner holds the ends of the boxes that face the gap: the left box ends at 0.33 r and the
    // right one starts at 0.67 r.
    const float inner[2] = {0.33f * s.right, 0.67f * s.right};
    for (int i = 0; i < 2; ++i) {
        const float left = i == 0 ? inner[0] - row.boxWidth : inner[1];
        const float right = left + row.boxWidth;
        c.SetColor(kColorWhite);
        c.RectOutline(left, row.top, right, row.top + kBoxHeight);
        const float centreY = row.top + kBoxHeight / 2.0f;
        float fraction = 0.0f;
        if (in.enginesValid) {
            const float v = ValueOf(row.value, in.engine[i]);
            PrintValue(s, row.value, right - kValueInset, centreY, row.boxWidth - 2.0f * kValueInset, v);
            // Oil pressure of 50 psi over a full scale of 100 gives 0.5, which puts the pointer at
            // the bar's centre.
            if (row.fullScale > 0.0f) fraction = v / row.fullScale;
        }
        // Skips only the bar for oil quantity; its box and value are already drawn.
        if (row.fullScale <= 0.0f) continue;
        // Bars sit kBarGap inside the gap from their boxes: with r = 1, the oil pressure boxes end
        // at 0.33 and start at 0.67, and the bars stand at 0.36 and 0.64.
        const float barX = i == 0 ? inner[0] + kBarGap : inner[1] - kBarGap;
        // Without engine data a null fraction leaves the bar with no pointer; the right engine's
        // bar is mirrored.
        DrawBar(c, barX, centreY, row.barHeight, i == 0 ? 1.0f : -1.0f, in.enginesValid ? &fraction : nullptr);
    }
}

void DrawN2(const Section& s, float x, float y, const EngineRecord* e) {
    Orda::Canvas& c = s.canvas;
    char text[16];
    if (e) std::snprintf(text, sizeof text, "%2.1f", e->n2 * 100.0f);
    // Same readout rule as N1: 1.0 or more is red, and the unfilled buffer is never passed.
    DrawDialReadout(s, x, y, e ? text : nullptr, e && e->n2 >= 1.0f ? kColorRed : kColorWhite);
    c.Push();
    c.Translate(x, y);
    c.Scale(kDialScale, kDialScale);
    if (e) DrawDial(c, e->n2, kN2GapDeg);
    else DrawDialScale(c);
    c.SetColor(kColorRed);
    RadialLine(c, kRedLineT, 0.5f, 0.63f);
    c.Pop();
}

}  // namespace

void DrawSecondaryData(const Section& s, const EicasInputs& in) {
    Orda::Canvas& c = s.canvas;
    const float mid = s.right / 2.0f;
    c.SetColor(kColorCyan);
    c.Print(0.025f, mid, 0.26f, kTextRight, "N");
    c.Print(0.025f, mid, 0.26f, kTextCenterY, "2");
    const unsigned centred = kTextCenterX | kTextCenterY;
    c.Print(0.025f, mid, 0.51f, centred, "OIL");
    c.Print(0.025f, mid, 0.56f, centred, "PRESS");
    c.Print(0.025f, mid, 0.8f, centred, "OIL");
    c.Print(0.025f, mid, 0.85f, centred, "TEMP");
    c.Print(0.025f, mid, 1.03f, centred, "OIL QTY");
    c.Print(0.025f, mid, 1.23f, centred, "VIB");
    // Both N2 dials and all four rows are drawn whether or not engine data is valid; only the
    // values and pointers depend on it.
    DrawN2(s, s.right / 4.0f, 0.05f, in.enginesValid ? &in.engine[0] : nullptr);
    DrawN2(s, 3.0f * s.right / 4.0f, 0.05f, in.enginesValid ? &in.engine[1] : nullptr);
    for (const Row& row : kRows) DrawRow(s, row, in);
}

}  // namespace Eicas
