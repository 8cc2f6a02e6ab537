// Flight control surface indicators: status colours, scales and pointers.
#include "plugins/orda/systems/surface_indicators.h"

#include <cmath>

#include "plugins/orda/canvas/canvas.h"
#include "shared/draw/palette.h"
#include "varnel/data_flight_controls.h"

namespace Orda {

namespace {

// Status 2: an amber box with both diagonals, nothing else.
void FailedBox(Canvas& c, float left, float top, float right, float bottom) {
    // Status 2 replaces the scale and pointer entirely with this box.
    c.SetColor(DrawFuncs::kColorAmber);
    c.RectOutline(left, top, right, bottom);
    c.Line(left, top, right, bottom);
    c.Line(left, bottom, right, top);
}

// False when the status draws nothing more than it already has.
bool ScaleColour(Canvas& c, int32_t status) {
    // Status 2 never reaches here because both callers handle it first. Any other value returns
    // false and draws nothing.
    if (status == 0) {
        c.SetColor(DrawFuncs::kColorWhite);
        return true;
    }
    if (status == 1) {
        c.SetColor(DrawFuncs::kColorDarkGrey);
        return true;
    }
    return false;
}

}  // namespace

std::array<SurfaceReading, kSurfaceCount> ReadSurfaces(const DataFlightControls* controls) {
    std::array<SurfaceReading, kSurfaceCount> readings{};
    // The default array holds status 1 and value 0, so every indicator then draws a dark grey
    // scale without a pointer.
    if (controls == nullptr || controls->valid == 0) return readings;
    // The order matches the Surface enum, so readings[kRudder] holds the rudder.
    const ControlSurface* surfaces[kSurfaceCount] = {&controls->leftAileron,  &controls->rightAileron,
                                                     &controls->leftSpoiler,  &controls->rightSpoiler,
                                                     &controls->elevator,     &controls->rudder};
    for (int i = 0; i < kSurfaceCount; ++i) readings[i] = {surfaces[i]->status, surfaces[i]->value};
    return readings;
}

float VerticalPointerY(float value) {
    // Squaring the magnitude while keeping the sign: value 1 gives -0.067, the top of the scale
    // since y runs down. Value -0.5 gives 0.01675 below the centre.
    return -(kVerticalHeight / 2.0f) * value * std::fabs(value);
}

float RudderPointerX(float value) {
    // For example, value 0.5 puts the tip 0.05175 right of the centre.
    return (kRudderWidth / 2.0f) * value;
}

void DrawVerticalIndicator(Canvas& c, float x, float y, const SurfaceReading& reading, int32_t pointerSide,
                           bool halfScale) {
    const float h = kVerticalHeight / 2.0f, w = kVerticalTickWidth, hw = w / 2.0f;
    if (reading.status == 2) {
        FailedBox(c, x - hw, y - h, x + hw, y + h);
        return;
    }
    if (!ScaleColour(c, reading.status)) return;
    // Top tick, centre tick and the upper stem; the lower tick and stem follow only for a full
    // scale.
    c.Line(x - hw, y - h, x + hw, y - h);
    c.Line(x - hw, y, x + hw, y);
    c.Line(x, y - h, x, y);
    if (!halfScale) {
        c.Line(x - hw, y + h, x + hw, y + h);
        c.Line(x, y, x, y + h);
    }
    // Status 1 keeps the grey scale but never gets a pointer.
    if (reading.status != 0) return;

    const float py = y + VerticalPointerY(reading.value);
    // Bit tests, so kPointerBoth draws both. Each triangle has its apex on the stem, its base one
    // tick width out and a height of 0.6 tick widths.
    if (pointerSide & kPointerRight) c.Triangle(x, py, x + w, py - 0.3f * w, x + w, py + 0.3f * w);
    if (pointerSide & kPointerLeft) c.Triangle(x, py, x - w, py - 0.3f * w, x - w, py + 0.3f * w);
}

void DrawRudderIndicator(Canvas& c, float x, float y, const SurfaceReading& reading) {
    const float hw = kRudderWidth / 2.0f, hh = kRudderTickHeight / 2.0f;
    if (reading.status == 2) {
        FailedBox(c, x - hw, y - hh, x + hw, y + hh);
        return;
    }
    if (!ScaleColour(c, reading.status)) return;
    c.Line(x - hw, y, x + hw, y);
    // Ticks at both ends and at the centre of the horizontal scale.
    for (float tick : {x - hw, x, x + hw}) c.Line(tick, y - hh, tick, y + hh);
    if (reading.status != 0) return;

    const float tip = x + RudderPointerX(reading.value);
    // Apex on the scale line at the tip. The base lies 0.01379 below it, since y runs down, and is
    // about as wide as it is deep.
    c.Triangle(tip, y, tip - 0.006897f, y + 0.01379f, tip + 0.006897f, y + 0.01379f);
}

}  // namespace Orda
