// The CLR key: a press clears one character; kept down on the key for more than two seconds it
// clears the whole scratchpad at every poll. Released, or slid off the key, the hold is over.
#pragma once

#include "shared/ui/button.h"

namespace Pex {

class ClearKey : public UI::Button {
public:
    enum Event : int { kIdle = UI::kButtonIdle, kPressed = UI::kButtonPressed, kHeld = 4 };
    /// Seconds the key must be held before it clears everything.
    static constexpr double kHoldSeconds = 2.0;

    using UI::Button::Button;
    /// kPressed on a fresh press, kHeld at every poll while held on the key past kHoldSeconds.
    int update() override;
};

}  // namespace Pex
