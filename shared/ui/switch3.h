// Switches: a vertical three-position toggle stepped by clicks on the upper or lower half of its
// track.
#pragma once

#include "shared/ui/hold_repeat.h"
#include "shared/ui/ui_object.h"

namespace UI {

class Switch : public Object {
public:
    using Object::Object;
};

class Switch3 : public Switch {
public:
    enum Position : int { kMiddle = 1, kTop = 2, kBottom = 3 };

    using Switch::Switch;
    /// Draws the lever, steps it one position toward the clicked half (never past an end) and
    /// returns the position.
    int update() override;

    float x = 0.0f;  ///< track, top left and size
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int position = kMiddle;
    HoldRepeat repeat;
};

}  // namespace UI
