#include "shared/ui/button.h"

#include <cmath>

#include "shared/ui/highlight.h"

namespace UI {

bool Button::contains(float px, float py) const {
    if (shape == kCircle) return std::fabs(px - x) <= radius && std::fabs(py - y) <= radius;
    return px >= x && px <= x + width && py >= y && py <= y + height;
}

int Button::update() {
    float px = 0.0f, py = 0.0f;
    if (!mouseInUnits(&px, &py) || !contains(px, py)) return kButtonIdle;
    if (shape == kCircle)
        highlightCircle(x, y, radius);
    else
        highlightRect(x, y, width, height);
    // A new press always counts, even when the last one went unseen between two polls.
    const bool fresh = clicked();
    if (fresh || held()) {
        if (fresh || !pressed) {
            pressed = true;
            lastPress = now();
            return kButtonPressed;
        }
        return kButtonIdle;
    }
    pressed = false;
    return kButtonIdle;
}

}  // namespace UI
