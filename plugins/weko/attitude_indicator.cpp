// The attitude sphere of the standby display: sky and ground turned by the bank and moved by the
// pitch, the pitch ladder in its own window, the roll scale with its pointer, and the aircraft
// symbol; the amber "ATT" flag while the attitude block is missing.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plugins/weko/instruments.h"
#include "plugins/weko/ladder_window.h"
#include "plugins/weko/opaque_fill.h"
#include "plugins/weko/scissor_window.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

constexpr float kPi = 3.14159265f;
// The sky and ground stretch well past the window at any bank.
constexpr float kFar = 3.0f;
// The ladder draws only the rungs this far from the current pitch; the rest is outside its window.
constexpr float kLadderReachDeg = 21.0f;
// Roll scale just outside the ladder's half disc.
constexpr float kRollRadius = kLadderRadius;

void rect(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void outline(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// In the sphere's frame (centre at the origin, turned by the bank, horizon at y = 0).
void drawSkyAndGround() {
    {
        const OpaqueFill opaque;
        glColor3f(0.0f, 0.3961f, 0.8f);
        rect(-kFar, -kFar, kFar, 0.0f);
        glColor3f(0.3961f, 0.2f, 0.0f);
        rect(-kFar, 0.0f, kFar, kFar);
    }
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    glBegin(GL_LINES);
    glVertex2f(-kFar, 0.0f);
    glVertex2f(kFar, 0.0f);
    glEnd();
}

// Rungs every 2.5 degrees, longer at 5 and longest at 10 with the number on both sides.
void drawLadder(const FontPtr& font, float pitchUpDeg) {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const int first = static_cast<int>(std::floor((pitchUpDeg - kLadderReachDeg) / 2.5f));
    const int last = static_cast<int>(std::ceil((pitchUpDeg + kLadderReachDeg) / 2.5f));
    glBegin(GL_LINES);
    for (int step = first; step <= last; ++step) {
        if (step == 0 || std::abs(step) > 36) continue;
        const float y = -step * 2.5f * kPitchPerDegree;
        const float half = step % 4 == 0 ? 0.12f : (step % 2 == 0 ? 0.07f : 0.035f);
        glVertex2f(-half, y);
        glVertex2f(half, y);
    }
    glEnd();
    const DrawFuncs::TextBatch labels;
    for (int step = first; step <= last; ++step) {
        if (step == 0 || step % 4 != 0 || std::abs(step) > 36) continue;
        const float y = -step * 2.5f * kPitchPerDegree;
        const int degrees = std::abs(step) * 5 / 2;
        DrawFuncs::glPrint(font, 0.05f, -0.135f, y, DrawFuncs::kTextRight | DrawFuncs::kTextCenterY, "%d", degrees);
        DrawFuncs::glPrint(font, 0.05f, 0.135f, y, DrawFuncs::kTextCenterY, "%d", degrees);
    }
}

// Fixed ticks at 10, 20, 30, 45 and 60 degrees each way and the zero index, in the sphere's
// unturned frame.
void drawRollScale() {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    const float ticks[] = {10.0f, 20.0f, 30.0f, 45.0f, 60.0f};
    glBegin(GL_LINES);
    for (float tick : ticks) {
        const float length = (tick == 30.0f || tick == 60.0f) ? 0.06f : 0.035f;
        for (float side : {-1.0f, 1.0f}) {
            const float a = side * tick * kPi / 180.0f;
            glVertex2f(kRollRadius * std::sin(a), -kRollRadius * std::cos(a));
            glVertex2f((kRollRadius + length) * std::sin(a), -(kRollRadius + length) * std::cos(a));
        }
    }
    glEnd();
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, -kRollRadius);
    glVertex2f(-0.025f, -kRollRadius - 0.045f);
    glVertex2f(0.025f, -kRollRadius - 0.045f);
    glEnd();
}

// Turned with the bank: the pointer under the zero index.
void drawBankPointer() {
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, -kRollRadius + 0.005f);
    glVertex2f(-0.028f, -kRollRadius + 0.05f);
    glVertex2f(0.028f, -kRollRadius + 0.05f);
    glEnd();
}

void pushAttitudeFrame() {
    glPushMatrix();
    glTranslatef(kAttitudeX, kAttitudeY, 0.0f);
    glScalef(kAttitudeScale, kAttitudeScale, 1.0f);
}

}  // namespace

void drawAttitude(const FontPtr& font, const DataAttitude* attitude) {
    pushAttitudeFrame();
    if (!attitude) {
        // The sphere's window goes black; with an attitude, sky and ground cover all of it.
        DrawFuncs::setColor(DrawFuncs::kColorBlack);
        rect(0.0f, 0.0f, kAttitudeWidth, 1.0f);
        DrawFuncs::setColor(DrawFuncs::kColorAmber);
        outline(kAttitudeCentreX - 0.085f, kAttitudeCentreY - 0.2f - 0.045f, kAttitudeCentreX + 0.085f,
                kAttitudeCentreY - 0.2f + 0.045f);
        DrawFuncs::glPrint(font, 0.06f, kAttitudeCentreX, kAttitudeCentreY - 0.2f,
                           DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "ATT");
        glPopMatrix();
        return;
    }
    // The block's pitch is positive nose down: a raised nose moves the horizon down the screen.
    const float pitchUpDeg = -attitude->pitch;
    {
        const ScissorWindow window(0.0f, 0.0f, kAttitudeWidth, 1.0f);
        glPushMatrix();
        glTranslatef(kAttitudeCentreX, kAttitudeCentreY, 0.0f);
        glRotatef(attitude->bank, 0.0f, 0.0f, 1.0f);
        glTranslatef(0.0f, pitchUpDeg * kPitchPerDegree, 0.0f);
        drawSkyAndGround();
        glPopMatrix();

        // The ladder's window is the frame less its upper corners: mark those with 1 and draw
        // where the stencil stays 0, then put the corners back to 0. The host clears the stencil
        // every frame and every other window clears it before use, so it is 0 here on entry; a
        // clear of our own (a pass of its own on a software renderer) would cost more than the
        // rest of the sphere.
        glEnable(GL_STENCIL_TEST);
        markOutsideLadderWindow(1);
        glStencilFunc(GL_EQUAL, 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glPushMatrix();
        glTranslatef(kAttitudeCentreX, kAttitudeCentreY, 0.0f);
        glRotatef(attitude->bank, 0.0f, 0.0f, 1.0f);
        glTranslatef(0.0f, pitchUpDeg * kPitchPerDegree, 0.0f);
        drawLadder(font, pitchUpDeg);
        glPopMatrix();
        markOutsideLadderWindow(0);
        glDisable(GL_STENCIL_TEST);
    }

    glPushMatrix();
    glTranslatef(kAttitudeCentreX, kAttitudeCentreY, 0.0f);
    drawRollScale();
    glRotatef(attitude->bank, 0.0f, 0.0f, 1.0f);
    drawBankPointer();
    glPopMatrix();
    glPopMatrix();
}

void drawAircraftSymbol() {
    pushAttitudeFrame();
    glTranslatef(kAttitudeCentreX, kAttitudeCentreY, 0.0f);
    // Two L-shaped wings and a centre square, black with a white edge. The three lie apart, so
    // all the black goes first and all the edges after it.
    {
        const OpaqueFill opaque;
        DrawFuncs::setColor(DrawFuncs::kColorBlack);
        for (float side : {-1.0f, 1.0f}) {
            const float inner = 0.12f * side, outer = 0.3f * side, bend = 0.145f * side;
            rect(std::min(inner, outer), -0.016f, std::max(inner, outer), 0.016f);
            rect(std::min(inner, bend), -0.016f, std::max(inner, bend), 0.07f);
        }
        rect(-0.018f, -0.018f, 0.018f, 0.018f);
    }
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    for (float side : {-1.0f, 1.0f}) {
        const float inner = 0.12f * side, outer = 0.3f * side, bend = 0.145f * side;
        const float shape[][2] = {{outer, -0.016f}, {inner, -0.016f}, {inner, 0.07f},
                                  {bend, 0.07f},    {bend, 0.016f},   {outer, 0.016f}};
        glBegin(GL_LINE_LOOP);
        for (const auto& point : shape) glVertex2f(point[0], point[1]);
        glEnd();
    }
    outline(-0.018f, -0.018f, 0.018f, 0.018f);
    glPopMatrix();
}

}  // namespace Weko
