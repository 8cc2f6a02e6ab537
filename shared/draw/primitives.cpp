// Circles, sectors, arcs, dashed lines and rounded rectangles with fixed step sizes, so each
// call costs a bounded number of vertices.
#include "shared/draw/primitives.h"

#include <GL/gl.h>

#include <cmath>

namespace DrawFuncs {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSectorStep = kPi / 35.0;
constexpr double kArcStep = 0.1;
constexpr double kMaxDashPeriods = 100000.0;
// Bounds the steps of a sector or arc, so wild angles cannot loop for ever.
constexpr double kMaxRimSteps = 100000.0;

void circleVertices(float cx, float cy, float r) {
    // k = 0 ... 68: the last vertex falls on the first, as the closed shape expects.
    for (int k = 0; k <= kCircleSegments; ++k) {
        const double t = k * (2.0 * kPi / kCircleSegments);
        glVertex2f(cx + r * static_cast<float>(std::sin(t)), cy + r * static_cast<float>(std::cos(t)));
    }
}

// Vertices at t = start, start + 0.1, ... while t <= end, then one at exactly end; a vertex is
// (cx + r sin t, cy + r cos t).
void arcVertices(float cx, float cy, float r, double start, double end) {
    if (end >= start && end - start <= kMaxRimSteps * kArcStep) {
        const double span = end - start;
        for (int k = 0; k * kArcStep <= span; ++k) {
            const double t = start + k * kArcStep;
            glVertex2f(cx + r * static_cast<float>(std::sin(t)), cy + r * static_cast<float>(std::cos(t)));
        }
    }
    glVertex2f(cx + r * static_cast<float>(std::sin(end)), cy + r * static_cast<float>(std::cos(end)));
}

}  // namespace

void drawCircle(float centerX, float centerY, float radius) {
    glBegin(GL_LINE_LOOP);
    circleVertices(centerX, centerY, radius);
    glEnd();
}

void fillCircle(float centerX, float centerY, float radius) {
    glBegin(GL_POLYGON);
    circleVertices(centerX, centerY, radius);
    glEnd();
}

void fillSector(float radius, float centerX, float centerY, float startAngle, float endAngle) {
    const double quarter = kPi / 2.0;
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(centerX, centerY);
    const double span = static_cast<double>(endAngle) - startAngle;
    if (span >= 0.0 && span <= kMaxRimSteps * kSectorStep) {
        const int steps = static_cast<int>(std::trunc(span / kSectorStep));
        for (int i = 0; i <= steps; ++i) {
            const double t = startAngle + i * kSectorStep + quarter;
            glVertex2f(centerX + radius * static_cast<float>(std::sin(t)),
                       centerY + radius * static_cast<float>(std::cos(t)));
        }
    }
    const double t = static_cast<double>(endAngle) + quarter;
    glVertex2f(centerX + radius * static_cast<float>(std::sin(t)), centerY + radius * static_cast<float>(std::cos(t)));
    glEnd();
}

void drawArc(float centerX, float centerY, float startAngle, float endAngle, float radius) {
    const double quarter = kPi / 2.0;
    glBegin(GL_LINE_STRIP);
    arcVertices(centerX, centerY, radius, startAngle + quarter, endAngle + quarter);
    glEnd();
}

void drawDashedLine(float x0, float y0, float x1, float y1, float dashLength, float gapLength) {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double period = static_cast<double>(dashLength) + gapLength;
    if (!(period > 0.0) || !std::isfinite(length) || !std::isfinite(period)) return;

    glPushMatrix();
    glTranslatef(x0, y0, 0.0f);
    glRotatef(static_cast<float>(std::atan2(dy, dx) * 180.0 / kPi), 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    const double periods = std::trunc(length / period);
    if (periods > kMaxDashPeriods) {
        // Dashes far below a pixel: the line looks solid anyway.
        glVertex2f(0.0f, 0.0f);
        glVertex2f(static_cast<float>(length), 0.0f);
    } else {
        const int n = static_cast<int>(periods);
        const double endDash = (length - n * period + dashLength) / 2.0;
        glVertex2f(0.0f, 0.0f);
        glVertex2f(static_cast<float>(endDash), 0.0f);
        glVertex2f(static_cast<float>(length - endDash), 0.0f);
        glVertex2f(static_cast<float>(length), 0.0f);
        for (int i = 0; i <= n - 2; ++i) {
            const double from = i * period + endDash + gapLength;
            glVertex2f(static_cast<float>(from), 0.0f);
            glVertex2f(static_cast<float>(from + dashLength), 0.0f);
        }
    }
    glEnd();
    glPopMatrix();
}

void drawRoundedRect(float cornerRadius, float x, float y, float width, float height) {
    const float r = cornerRadius;
    glBegin(GL_LINES);
    glVertex2f(x + r, y);
    glVertex2f(x + width - r, y);
    glVertex2f(x + r, y + height);
    glVertex2f(x + width - r, y + height);
    glVertex2f(x, y + r);
    glVertex2f(x, y + height - r);
    glVertex2f(x + width, y + r);
    glVertex2f(x + width, y + height - r);
    glEnd();

    // Corner arcs, each from one edge's end to the next; (sin t, cos t) puts t = 0 straight down.
    const double quarter = kPi / 2.0;
    struct Corner {
        float cx, cy;
        double start;
    };
    const Corner corners[4] = {
        {x + width - r, y + height - r, 0.0},     // bottom right
        {x + width - r, y + r, quarter},          // top right
        {x + r, y + r, 2.0 * quarter},            // top left
        {x + r, y + height - r, 3.0 * quarter},   // bottom left
    };
    for (const Corner& corner : corners) {
        glBegin(GL_LINE_STRIP);
        arcVertices(corner.cx, corner.cy, r, corner.start, corner.start + quarter);
        glEnd();
    }
}

}  // namespace DrawFuncs
