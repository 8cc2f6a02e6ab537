#include "shared/ui/hold_repeat.h"

namespace UI {

void HoldRepeat::release() {
    hold = 0;
    repeating = false;
    lastTime = 0.0;
}

int HoldRepeat::poll(int code, bool down, bool clicked, double now) {
    if (clicked || (down && hold != code)) {
        hold = code;
        repeating = false;
        lastTime = now;
        return code;
    }
    if (!down) return 0;
    // A nanosecond of slack: frame times summed in doubles fall just short of the interval.
    const double elapsed = now - lastTime + 1e-9;
    if (elapsed >= (repeating ? kRepeatInterval : kRepeatDelay)) {
        repeating = true;
        lastTime = now;
        return code;
    }
    return 0;
}

}  // namespace UI
