// The repeat of a held control region: its code at once, again after 1 s, then every 0.05 s
// while the same region stays held.
#pragma once

namespace UI {

constexpr double kRepeatDelay = 1.0;
constexpr double kRepeatInterval = 0.05;

struct HoldRepeat {
    int hold = 0;  ///< code of the held region, 0 for none
    bool repeating = false;
    double lastTime = 0.0;

    /// The button is up: nothing held any more.
    void release();
    /// One poll over region code (non-zero). down: the button is held; clicked: a new press
    /// arrived since the last poll (a tap may be over before the poll sees it held).
    /// Returns code when the region fires, 0 otherwise.
    int poll(int code, bool down, bool clicked, double now);
};

}  // namespace UI
