// Rotary knobs (push centre, repeating inner knob, stepping outer ring) and up/down rectangles.
#pragma once

#include "shared/ui/hold_repeat.h"
#include "shared/ui/ui_object.h"

namespace UI {

enum SelectorCode : int {
    kSelectorIdle = 1,
    kSelectorUp = 2,          ///< rectangle style: upper half
    kSelectorDown = 3,        ///< rectangle style: lower half
    kSelectorPush = 4,        ///< centre clicked
    kSelectorInnerRight = 5,  ///< inner knob, right half
    kSelectorInnerLeft = 6,
    kSelectorOuterRight = 9,  ///< outer ring, right half
    kSelectorOuterLeft = 10,
};

class Selector : public Object {
public:
    enum Style : int { kKnob = 0, kRectangle = 1 };

    using Object::Object;
    int update() override;

    int style = kKnob;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float pushRadius = 0.0f;
    float innerRadius = 0.0f;  ///< 0: no inner knob
    float outerRadius = 0.0f;
    float x = 0.0f;  ///< rectangle style: top left and size
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    HoldRepeat repeat;

private:
    int updateKnob(float px, float py);
    int updateRectangle(float px, float py);
};

/// A knob without an inner knob.
class YADselector : public Selector {
public:
    using Selector::Selector;
};

/// A knob with an inner knob.
class YADdoubleSelector : public Selector {
public:
    using Selector::Selector;
};

}  // namespace UI
