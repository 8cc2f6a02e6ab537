// The toolkit's circles, sectors, arcs and rounded rectangles as canvas vertices, with the
// toolkit's step sizes so the page looks as it does drawn shape by shape.
#include <cmath>

#include "plugins/orda/canvas/canvas.h"

namespace Orda {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCircleSegments = 68;
constexpr double kSectorStep = kPi / 35.0;
constexpr double kArcStep = 0.1;
// Bounds the steps of a sector or arc, so wild angles cannot loop for ever.
constexpr double kMaxRimSteps = 100000.0;
// However small a curve, a quarter circle keeps two segments.
constexpr double kLargestStep = kPi / 4.0;

float Sin(double t) {
    return static_cast<float>(std::sin(t));
}
float Cos(double t) {
    return static_cast<float>(std::cos(t));
}

}  // namespace

int Canvas::StepMultiple(float radius, double baseStep) const {
    const Transform& m = transform_;
    const double pixels = std::fabs(radius) * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) * pixelsPerUnit_;
    if (!(pixels > 0.0) || !std::isfinite(pixels)) return 1;
    // A chord of angle a lies at most r (1 - cos(a / 2)) inside the circle.
    int multiple = 1;
    while ((multiple + 1) * baseStep <= kLargestStep &&
           pixels * (1.0 - std::cos((multiple + 1) * baseStep / 2.0)) <= kCurveTolerancePixels)
        ++multiple;
    return multiple;
}

void Canvas::Circle(float cx, float cy, float radius) {
    const int multiple = StepMultiple(radius, 2.0 * kPi / kCircleSegments);
    Strip(cx, cy + radius);
    for (int k = multiple; k < kCircleSegments; k += multiple) {
        const double t = k * (2.0 * kPi / kCircleSegments);
        StripTo(cx + radius * Sin(t), cy + radius * Cos(t));
    }
    StripTo(cx + radius * Sin(2.0 * kPi), cy + radius * Cos(2.0 * kPi));
}

void Canvas::Sector(float radius, float cx, float cy, float startAngle, float endAngle, Layer layer) {
    const double quarter = kPi / 2.0;
    auto rimX = [&](double t) { return cx + radius * Sin(t + quarter); };
    auto rimY = [&](double t) { return cy + radius * Cos(t + quarter); };
    // The fan's triangles: the centre with each pair of neighbouring rim vertices.
    bool first = true;
    float px = 0.0f, py = 0.0f;
    auto rim = [&](double t) {
        const float x = rimX(t), y = rimY(t);
        if (!first) Triangle(cx, cy, px, py, x, y, layer);
        first = false;
        px = x;
        py = y;
    };
    const double span = static_cast<double>(endAngle) - startAngle;
    if (span >= 0.0 && span <= kMaxRimSteps * kSectorStep) {
        const int steps = static_cast<int>(std::trunc(span / kSectorStep));
        const int multiple = StepMultiple(radius, kSectorStep);
        for (int i = 0; i <= steps; i += multiple) rim(startAngle + i * kSectorStep);
    }
    rim(endAngle);
}

void Canvas::DialArc(float cx, float cy, float radius, float t0, float t1, Layer layer) {
    Strip(cx + radius * Sin(t0), cy + radius * Cos(t0), layer);
    if (t1 >= t0 && t1 - t0 <= kMaxRimSteps * kArcStep) {
        const double span = static_cast<double>(t1) - t0;
        const int multiple = StepMultiple(radius, kArcStep);
        for (int k = multiple; k * kArcStep <= span; k += multiple) {
            const double t = t0 + k * kArcStep;
            StripTo(cx + radius * Sin(t), cy + radius * Cos(t));
        }
    }
    StripTo(cx + radius * Sin(t1), cy + radius * Cos(t1));
}

void Canvas::Arc(float cx, float cy, float t0, float t1, float radius, Layer layer) {
    const double quarter = kPi / 2.0;
    DialArc(cx, cy, radius, static_cast<float>(t0 + quarter), static_cast<float>(t1 + quarter), layer);
}

void Canvas::RoundedRect(float radius, float x, float y, float width, float height) {
    const float r = radius;
    Line(x + r, y, x + width - r, y);
    Line(x + r, y + height, x + width - r, y + height);
    Line(x, y + r, x, y + height - r);
    Line(x + width, y + r, x + width, y + height - r);
    const float quarter = static_cast<float>(kPi / 2.0);
    struct Corner {
        float cx, cy, start;
    };
    const Corner corners[4] = {
        {x + width - r, y + height - r, 0.0f},    // bottom right
        {x + width - r, y + r, quarter},          // top right
        {x + r, y + r, 2.0f * quarter},           // top left
        {x + r, y + height - r, 3.0f * quarter},  // bottom left
    };
    for (const Corner& c : corners) DialArc(c.cx, c.cy, r, c.start, c.start + quarter);
}

}  // namespace Orda
