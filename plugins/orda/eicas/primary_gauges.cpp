// The primary engine gauges: N1 and EGT dials with readouts, limit and command marks, and the
// fuel flow boxes. Without engine data the dials keep their scales and the readouts stay empty.
#include <cmath>
#include <cstdio>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

// The dial frame's radius of 0.5 becomes 0.14 section units.
constexpr float kDialScale = 0.28f;
// Traced through DialAngle: N1 with its 10-degree gap sweeps 200 degrees, so 1.05 lands at 90 −
// 210 = −120 and 0.945 at 90 − 189 = −99. EGT sweeps 210 degrees, so 1000/1000 and 900/1000 land
// at the same two angles, and both dials can share these constants.
constexpr float kRedLineT = -2.0943952f;    // -120 degrees: N1 1.05, EGT 1000
constexpr float kAmberLineT = -1.7278759f;  // -99 degrees: N1 0.945, EGT 900
// Below this lever N1 the lever sits in reverse and the reference reads REV.
constexpr float kReverseLeverN1 = 0.23f;
constexpr float kLeverN1Limit = 1.05f;
constexpr float kEgtAmber = 900.0f;
constexpr float kEgtRed = 1000.0f;
constexpr float kFuelFlowWidth = 0.194f;

struct DialLabel {
    const char* text;
    float x, y;
    unsigned flags;
};

constexpr DialLabel kN1Labels[] = {
    {"0", 0.3515f, 0.06578f, 0},           {"2", 0.2763f, 0.2594f, 0},
    {"4", 0.04887f, 0.3947f, 0},           {"6", -0.1673f, 0.3477f, kTextRight},
    {"8", -0.3158f, 0.1898f, kTextRight},  {"10", -0.2575f, -0.06955f, kTextRight},
};

// Everything of the N1 dial drawn in the dial frame.
void DrawN1Dial(const Section& s, const EngineRecord* e) {
    Orda::Canvas& c = s.canvas;
    if (e) DrawDial(c, e->n1, kN1GapDeg);
    else DrawDialScale(c);
    c.SetColor(kColorWhite);
    // Each 20-degree step is 0.1 of N1's 200-degree sweep, so the ticks from 250 to 450 degrees
    // mark 1.0 down to 0; 450 is the same angle as 90, where zero sits.
    TickRing(c, 250.0f * kDegToRad, 20.0f * kDegToRad, 11, 0.42f, 0.5f);
    for (const DialLabel& label : kN1Labels) c.Print(0.08835f, label.x, label.y, label.flags, "%s", label.text);
    c.SetColor(kColorRed);
    RadialLine(c, kRedLineT, 0.5f, 0.63f);
    c.SetColor(kColorAmber);
    RadialLine(c, kAmberLineT, 0.5f, 0.37f);
    // Without engine data, only the scale, ticks, labels and limit lines are drawn.
    if (!e) return;
    // The lever's magnitude is shown, limited to 0..1.05, so a negative lever value is placed by
    // its size.
    const float leverN1 = Clamp(std::fabs(e->throttleLeverN1), 0.0f, kLeverN1Limit);
    const float tN1 = DialAngle(Clamp(e->n1, 0.0f, 1.0f), kN1GapDeg);
    const float tLever = DialAngle(leverN1, kN1GapDeg);
    c.SetColor(kColorWhite);
    RadialLine(c, tN1, 0.5f, 0.55f);
    RadialLine(c, tLever, 0.5f, 0.55f);
    c.SetColor(kColorMagenta);
    // The axis N1 is capped at 1.05 from above only.
    RadialLine(c, DialAngle(std::fmin(e->throttleAxisN1, kLeverN1Limit), kN1GapDeg), 0.5f, 0.55f);
    // The arc from the engine to where the lever commands it.
    c.SetColor(kColorWhite);
    // Unlike tN1, this angle is not clamped: the arc follows N1 past full scale while the white
    // tick stays on the scale. fmin and fmax order the arc's ends whichever value is ahead.
    const float tActual = DialAngle(e->n1, kN1GapDeg);
    c.DialArc(0.0f, 0.0f, 0.55f, std::fmin(tActual, tLever), std::fmax(tActual, tLever));
}

void DrawN1(const Section& s, float x, float y, const EngineRecord* e) {
    Orda::Canvas& c = s.canvas;
    char text[16];
    // text is filled only when there is a record, and null is passed otherwise, so the unfilled
    // buffer is never read. N1 0.873 prints 87.3, and 1.0 or more turns red.
    if (e) std::snprintf(text, sizeof text, "%2.1f", e->n1 * 100.0f);
    DrawDialReadout(s, x, y, e ? text : nullptr, e && e->n1 >= 1.0f ? kColorRed : kColorWhite);
    c.SetColor(kColorGreen);
    const unsigned flags = kTextRight | kTextCenterY;
    c.Print(0.036f, x + 0.314f, y - 0.18f, flags, "TO");
    // A lever of 0.1 or −0.1 reads REV, and so does exactly 0, since 0 < 0.23; otherwise the fixed
    // 98.3 is shown.
    const bool reverse = e && std::fmin(std::fabs(e->throttleLeverN1), kLeverN1Limit) < kReverseLeverN1;
    if (reverse) c.Print(0.036f, x + 0.13f, y - 0.1284f, flags, "REV");
    else c.Print(0.036f, x + 0.186f, y - 0.1284f, flags, "98.3");
    c.Push();
    c.Translate(x, y);
    c.Scale(kDialScale, kDialScale);
    DrawN1Dial(s, e);
    c.Pop();
}

void DrawEgt(const Section& s, float x, float y, const EngineRecord* e) {
    Orda::Canvas& c = s.canvas;
    char text[16];
    unsigned color = kColorWhite;
    if (e) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(e->egt));
        // EGT 950 is amber and 1000 or more is red; the dial takes EGT as a fraction of 1000.
        if (e->egt >= kEgtRed) color = kColorRed;
        else if (e->egt >= kEgtAmber) color = kColorAmber;
    }
    DrawDialReadout(s, x, y, e ? text : nullptr, color);
    c.Push();
    c.Translate(x, y);
    c.Scale(kDialScale, kDialScale);
    if (e) DrawDial(c, e->egt / kEgtRed, kEgtGapDeg);
    else DrawDialScale(c);
    c.SetColor(kColorRed);
    RadialLine(c, kRedLineT, 0.5f, 0.63f);
    c.SetColor(kColorAmber);
    RadialLine(c, kAmberLineT, 0.5f, 0.6f);
    // The amber arc lies between the two limit lines on the scale, the 900 to 1000 band.
    c.DialArc(0.0f, 0.0f, 0.5f, kRedLineT, kAmberLineT);
    c.Pop();
}

// A box at (x, y) extending left (sign -1) or right (+1), the value right-aligned inside.
void DrawFuelFlow(const Section& s, float x, float y, float sign, const EngineRecord* e) {
    Orda::Canvas& c = s.canvas;
    c.Push();
    c.Translate(x, y);
    c.SetColor(kColorWhite);
    c.RectOutline(0.0f, 0.0f, sign * kFuelFlowWidth, 0.086f);
    if (e) {
        // A left box (sign −1) ends at x, so its text is right-aligned just inside that end; a
        // right box's text sits just inside its far edge.
        const float textX = sign < 0.0f ? -kValueInset : kFuelFlowWidth - kValueInset;
        // Fuel flow is converted with the pound factor and shown in thousands: 2500 prints 1.1.
        c.PrintFitted(kFuelFlowWidth - 2.0f * kValueInset, 0.054f, textX, 0.043f, kTextRight | kTextCenterY,
                      "%3.1f", e->fuelFlow / 1000.0f * kKgPerLb);
    }
    c.Pop();
}

}  // namespace

void DrawPrimaryGauges(const Section& s, const EicasInputs& in) {
    Orda::Canvas& c = s.canvas;
    const float r = s.right;
    c.SetColor(kColorCyan);
    c.Print(0.025f, 0.041f, 0.07f, 0, "TAT");
    // N ends at r / 2 and 1 starts there with a different vertical alignment, so the two read as
    // one label.
    c.Print(0.025f, r / 2.0f, 0.4f, kTextRight, "N");
    c.Print(0.025f, r / 2.0f, 0.4f, kTextCenterY, "1");
    c.Print(0.025f, r / 2.0f, 0.7f, kTextCenterX, "EGT");
    c.Print(0.025f, r / 2.0f, 1.175f, kTextCenterX, "FF");
    if (in.airDataValid) {
        c.SetColor(kColorWhite);
        c.Print(0.025f, 0.12f, 0.07f, 0, "%dc", static_cast<int>(in.totalAirTemperature));
    }
    for (int i = 0; i < 2; ++i) {
        const EngineRecord* e = in.enginesValid ? &in.engine[i] : nullptr;
        const float x = i == 0 ? r / 4.0f : 3.0f * r / 4.0f;
        DrawN1(s, x, 0.25f, e);
        DrawEgt(s, x, 0.55f, e);
    }
    // The left box ends at 0.33 r and the right one starts at 0.67 r, leaving the middle for the
    // FF label.
    DrawFuelFlow(s, 0.33f * r, 1.12f, -1.0f, in.enginesValid ? &in.engine[0] : nullptr);
    DrawFuelFlow(s, 0.67f * r, 1.12f, 1.0f, in.enginesValid ? &in.engine[1] : nullptr);
}

}  // namespace Eicas
