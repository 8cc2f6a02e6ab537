/*
 * Polls a selector each frame. The rectangle style goes through the shared up/down poll, whose
 * codes 1, 2 and 3 equal kSelectorIdle, Up and Down. The knob style tests nested bounding squares
 * smallest first, so the push centre wins over the inner knob and the inner knob over the outer
 * ring.
 */
#include "shared/ui/selector.h"

#include <cmath>

#include "shared/ui/highlight.h"

namespace UI {

int Selector::update() {
    float px = 0.0f, py = 0.0f;
    if (!mouseInUnits(&px, &py)) return kSelectorIdle;
    return style == kRectangle ? pollUpDown(repeat, x, y, width, height, px, py) : updateKnob(px, py);
}

int Selector::updateKnob(float px, float py) {
    const bool down = held();
    // Release before any hit test, so lifting the button anywhere ends a hold.
    if (!down) repeat.release();
    const float dx = px - centerX, dy = py - centerY;
    auto within = [&](float radius) { return std::fabs(dx) <= radius && std::fabs(dy) <= radius; };
    if (within(pushRadius)) {
        highlightCircle(centerX, centerY, pushRadius);
        return clicked() ? kSelectorPush : kSelectorIdle;
    }
    if (innerRadius != 0.0f && within(innerRadius)) {
        highlightCircle(centerX, centerY, innerRadius);
        const int code = dx >= 0.0f ? kSelectorInnerRight : kSelectorInnerLeft;
        return repeat.poll(code, down, clicked(), now()) ? code : kSelectorIdle;
    }
    if (within(outerRadius)) {
        highlightCircle(centerX, centerY, outerRadius);
        if (clicked()) return dx >= 0.0f ? kSelectorOuterRight : kSelectorOuterLeft;
    }
    return kSelectorIdle;
}

}  // namespace UI
