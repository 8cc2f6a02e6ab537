// The flap gauge (detent marks round a dial, a pointer turned by the trailing-edge flap angle)
// and the leading-edge annunciators below it. Without flap data the pointer is hidden and the
// annunciators stay dark.
#include <cstddef>

#include "plugins/orda/eicas/eicas_geometry.h"
#include "plugins/orda/eicas/eicas_sections.h"
#include "shared/draw/palette.h"
#include "shared/draw/text.h"

namespace Eicas {

namespace {

using namespace DrawFuncs;

constexpr float kCentre = 0.5f;

struct Detent {
    const char* label;
    float labelX, labelY;
    unsigned labelFlags;
    float corners[4][2];
};

constexpr Detent kDetents[] = {
    {"UP", 0.1626f, 0.5273f, kTextRight, {{0.1749f, 0.4727f}, {0.1749f, 0.5329f}, {0.2145f, 0.5396f}, {0.2145f, 0.4645f}}},
    {"1", 0.2295f, 0.2992f, kTextRight, {{0.2691f, 0.2732f}, {0.2158f, 0.3429f}, {0.2404f, 0.3716f}, {0.3033f, 0.2896f}}},
    {"2", 0.4454f, 0.1735f, kTextRight, {{0.4768f, 0.1762f}, {0.3908f, 0.1967f}, {0.3907f, 0.2336f}, {0.4918f, 0.2131f}}},
    {"5", 0.6366f, 0.201f, 0, {{0.6913f, 0.2377f}, {0.5792f, 0.1858f}, {0.556f, 0.2186f}, {0.6817f, 0.2773f}}},
    {"10", 0.8101f, 0.3784f, 0, {{0.8156f, 0.4153f}, {0.7678f, 0.3183f}, {0.7309f, 0.3279f}, {0.7828f, 0.4399f}}},
    {"15", 0.8429f, 0.5301f, 0, {{0.8224f, 0.4467f}, {0.7828f, 0.4399f}, {0.7842f, 0.5628f}, {0.8224f, 0.5574f}}},
    {"25", 0.7964f, 0.7131f, 0, {{0.8046f, 0.6175f}, {0.7787f, 0.5915f}, {0.7145f, 0.6981f}, {0.7514f, 0.7104f}}},
    {"30", 0.6623f, 0.7923f, kTextHang, {{0.709f, 0.7541f}, {0.6954f, 0.7172f}, {0.5888f, 0.7787f}, {0.6148f, 0.8087f}}},
    {"40", 0.4536f, 0.8374f, kTextHang, {{0.5328f, 0.8265f}, {0.541f, 0.7896f}, {0.4399f, 0.7855f}, {0.4454f, 0.8238f}}},
};

// The pointer, pointing left at no turn, and the black inlay inside it, as triangle strips.
constexpr float kPointer[][2] = {
    {-0.1175f, -0.04235f}, {-0.1175f, 0.04235f}, {-0.1954f, -0.04235f}, {-0.1954f, 0.04235f}, {-0.3115f, 0.0f},
};
constexpr float kPointerInlay[][2] = {
    {-0.1462f, -0.01776f},  {-0.15986f, -0.01776f}, {-0.1462f, 0.02186f},
    {-0.15986f, 0.0082f},   {-0.20631f, 0.02186f},  {-0.20631f, 0.0082f},
};

template <size_t N>
void TriangleStrip(Orda::Canvas& c, const float (&v)[N][2]) {
    for (size_t i = 2; i < N; ++i) c.Triangle(v[i - 2][0], v[i - 2][1], v[i - 1][0], v[i - 1][1], v[i][0], v[i][1]);
}

void DrawPointer(Orda::Canvas& c, float flapAngleDeg) {
    c.Push();
    c.Translate(kCentre, kCentre);
    // Positive turns clockwise on the y-down screen, from "UP" towards 40.
    c.Rotate(FlapPointerAngleDeg(flapAngleDeg));
    c.SetColor(kColorWhite);
    TriangleStrip(c, kPointer);
    c.SetColor(kColorBlack);
    TriangleStrip(c, kPointerInlay);
    c.Pop();
}

}  // namespace

void DrawFlapGauge(const Section& s, const EicasInputs& in) {
    Orda::Canvas& c = s.canvas;
    // Under the fills: the pointer passes over the arc.
    c.SetColor(kColorGrey);
    c.DialArc(kCentre, kCentre, 0.29651f, 0.0f, 1.5f * kPi, Orda::Canvas::kUnderLines);

    c.SetColor(kColorWhite);
    for (const Detent& d : kDetents) {
        const auto& q = d.corners;
        c.Quad(q[0][0], q[0][1], q[1][0], q[1][1], q[2][0], q[2][1], q[3][0], q[3][1]);
    }
    for (const Detent& d : kDetents) c.Print(0.0601f, d.labelX, d.labelY, d.labelFlags, "%s", d.label);
    c.Print(0.0601f, 0.1762f, 0.7268f, 0, "FLAPS");

    if (in.flapsValid) DrawPointer(c, in.flaps.trailingEdgeAngle);

    c.SetColor(kColorGrey);
    c.Circle(kCentre, kCentre, 0.1243f);
    c.Circle(kCentre, kCentre, 0.4426f);

    c.Push();
    c.Translate(0.5f, 1.0f);
    const bool transit = in.flapsValid && in.flaps.leadingEdgeIndication != in.flaps.leadingEdgeSelection;
    const bool extended = in.flapsValid && in.flaps.leadingEdgeIndication >= 0.5f;
    DrawAnnunciator(s, -0.5888f, 0.0f, 0.5888f, 0.25f, 0.01f, kColorAmber, "LE FLAPS", "TRANSIT", transit);
    DrawAnnunciator(s, 0.0f, 0.0f, 0.5888f, 0.25f, 0.01f, kColorGreen, "LE FLAPS", "EXT", extended);
    c.Pop();
}

}  // namespace Eicas
