#include "plugins/pex/clear_key.h"

namespace Pex {

int ClearKey::update() {
    float px = 0.0f, py = 0.0f;
    const bool over = mouseInUnits(&px, &py) && contains(px, py);
    const int event = UI::Button::update();
    // The button keeps its latch while the pointer is elsewhere; a hold needs the pointer on the
    // key and the mouse button down, or the scratchpad would be wiped every frame after a release
    // outside.
    if (!over || !held()) pressed = false;
    if (event == UI::kButtonPressed) return kPressed;
    if (pressed && now() - lastPress > kHoldSeconds) return kHeld;
    return kIdle;
}

}  // namespace Pex
