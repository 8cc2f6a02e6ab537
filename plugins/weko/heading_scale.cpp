// The heading card of the standby display: the top of a grey compass disc turned so that the
// magnetic heading is at the top under the lubber line; the amber "HDG" flag while the heading
// block is missing.
#include <GL/gl.h>

#include <cmath>

#include "plugins/weko/instruments.h"
#include "plugins/weko/opaque_fill.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

constexpr float kShortTickEnd = 0.4777f;
constexpr float kLongTickEnd = 0.4639f;
constexpr float kLabelRadius = 0.44f;
// Only this much of the card each side of the top can show.
constexpr float kVisibleHalfAngleDeg = 38.0f;

float wrapped(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// The ticks go out as one batch of lines, turned here rather than by a matrix each, and the
// numbers as one run of text after them.
void drawCard(const FontPtr& font, float headingDeg) {
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    glBegin(GL_LINES);
    for (int tick = 0; tick < 72; ++tick) {
        const float angle = wrapped(tick * 5.0f - headingDeg);
        if (std::fabs(angle) > kVisibleHalfAngleDeg) continue;
        // A tick drawn straight up from the centre, turned by angle (clockwise on the screen).
        const float s = std::sin(angle * kDegToRad), c = std::cos(angle * kDegToRad);
        const float inner = tick % 2 ? kShortTickEnd : kLongTickEnd;
        glVertex2f(s * kHeadingRadius, -c * kHeadingRadius);
        glVertex2f(s * inner, -c * inner);
    }
    glEnd();
    const DrawFuncs::TextBatch labels;
    for (int tick = 0; tick < 72; tick += 2) {
        const float angle = wrapped(tick * 5.0f - headingDeg);
        if (std::fabs(angle) > kVisibleHalfAngleDeg) continue;
        glPushMatrix();
        glRotatef(angle, 0.0f, 0.0f, 1.0f);
        DrawFuncs::glPrint(font, 0.03f, 0.0f, -kLabelRadius, DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%d",
                           tick / 2);
        glPopMatrix();
    }
}

void drawFlag(const FontPtr& font) {
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    glRectf(-0.05f, -0.5f, 0.05f, -0.45f);
    DrawFuncs::setColor(DrawFuncs::kColorAmber);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.05f, -0.5f);
    glVertex2f(0.05f, -0.5f);
    glVertex2f(0.05f, -0.45f);
    glVertex2f(-0.05f, -0.45f);
    glEnd();
    DrawFuncs::glPrint(font, 0.035f, 0.0f, -0.475f, DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "HDG");
}

}  // namespace

void drawHeading(const FontPtr& font, const DataHeading* heading, float width) {
    glPushMatrix();
    glTranslatef(kHeadingX, kHeadingY, 0.0f);
    glScalef(kHeadingScale, kHeadingScale, 1.0f);
    DrawFuncs::setColor(DrawFuncs::kColorGrey);
    {
        const OpaqueFill opaque;
        DrawFuncs::fillCircle(0.0f, 0.0f, kHeadingRadius);
    }
    if (heading) {
        drawCard(font, heading->headingMagnetic);
        // Lubber line: a white triangle on the card's edge at the top.
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        glBegin(GL_TRIANGLES);
        glVertex2f(0.0f, -kHeadingRadius + 0.02f);
        glVertex2f(-0.014f, -kHeadingRadius - 0.004f);
        glVertex2f(0.014f, -kHeadingRadius - 0.004f);
        glEnd();
    } else {
        drawFlag(font);
    }
    glPopMatrix();
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    const OpaqueFill opaque;
    glRectf(0.072f, 0.9f, 0.172f, 1.0f);
    glRectf(width - 0.24f, 0.9f, width - 0.14f, 1.0f);
}

}  // namespace Weko
