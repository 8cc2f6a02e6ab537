// Flight control surface indicators: status colours, scales and pointers.
#include "plugins/orda/systems/surface_indicators.h"

#include <GL/gl.h>

#include <cmath>

#include "shared/draw/palette.h"
#include "varnel/data_flight_controls.h"

namespace Orda {

namespace {

void Line(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
}

// Status 2: an amber box with both diagonals, nothing else.
void FailedBox(float left, float top, float right, float bottom) {
    DrawFuncs::setColor(DrawFuncs::kColorAmber);
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
    glBegin(GL_LINES);
    Line(left, top, right, bottom);
    Line(left, bottom, right, top);
    glEnd();
}

// False when the status draws nothing more than it already has.
bool ScaleColour(int32_t status) {
    if (status == 0) {
        DrawFuncs::setColor(DrawFuncs::kColorWhite);
        return true;
    }
    if (status == 1) {
        DrawFuncs::setColor(DrawFuncs::kColorDarkGrey);
        return true;
    }
    return false;
}

}  // namespace

std::array<SurfaceReading, kSurfaceCount> ReadSurfaces(const DataFlightControls* controls) {
    std::array<SurfaceReading, kSurfaceCount> readings{};
    if (controls == nullptr || controls->valid == 0) return readings;
    const ControlSurface* surfaces[kSurfaceCount] = {&controls->leftAileron,  &controls->rightAileron,
                                                     &controls->leftSpoiler,  &controls->rightSpoiler,
                                                     &controls->elevator,     &controls->rudder};
    for (int i = 0; i < kSurfaceCount; ++i) readings[i] = {surfaces[i]->status, surfaces[i]->value};
    return readings;
}

float VerticalPointerY(float value) {
    return -(kVerticalHeight / 2.0f) * value * std::fabs(value);
}

float RudderPointerX(float value) {
    return (kRudderWidth / 2.0f) * value;
}

void DrawVerticalIndicator(float x, float y, const SurfaceReading& reading, int32_t pointerSide, bool halfScale) {
    const float h = kVerticalHeight / 2.0f, w = kVerticalTickWidth, hw = w / 2.0f;
    if (reading.status == 2) {
        FailedBox(x - hw, y - h, x + hw, y + h);
        return;
    }
    if (!ScaleColour(reading.status)) return;
    glBegin(GL_LINES);
    Line(x - hw, y - h, x + hw, y - h);
    Line(x - hw, y, x + hw, y);
    Line(x, y - h, x, y);
    if (!halfScale) {
        Line(x - hw, y + h, x + hw, y + h);
        Line(x, y, x, y + h);
    }
    glEnd();
    if (reading.status != 0) return;

    const float py = y + VerticalPointerY(reading.value);
    glBegin(GL_TRIANGLES);
    if (pointerSide & kPointerRight) {
        glVertex2f(x, py);
        glVertex2f(x + w, py - 0.3f * w);
        glVertex2f(x + w, py + 0.3f * w);
    }
    if (pointerSide & kPointerLeft) {
        glVertex2f(x, py);
        glVertex2f(x - w, py - 0.3f * w);
        glVertex2f(x - w, py + 0.3f * w);
    }
    glEnd();
}

void DrawRudderIndicator(float x, float y, const SurfaceReading& reading) {
    const float hw = kRudderWidth / 2.0f, hh = kRudderTickHeight / 2.0f;
    if (reading.status == 2) {
        FailedBox(x - hw, y - hh, x + hw, y + hh);
        return;
    }
    if (!ScaleColour(reading.status)) return;
    glBegin(GL_LINES);
    Line(x - hw, y, x + hw, y);
    for (float tick : {x - hw, x, x + hw}) Line(tick, y - hh, tick, y + hh);
    glEnd();
    if (reading.status != 0) return;

    const float tip = x + RudderPointerX(reading.value);
    glBegin(GL_TRIANGLES);
    glVertex2f(tip, y);
    glVertex2f(tip - 0.006897f, y + 0.01379f);
    glVertex2f(tip + 0.006897f, y + 0.01379f);
    glEnd();
}

}  // namespace Orda
