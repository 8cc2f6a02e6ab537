// A push button: rectangle or circle. Fires once per press.
#pragma once

#include "shared/ui/ui_object.h"

namespace UI {

enum ButtonCode : int {
    kButtonIdle = 2,
    kButtonPressed = 3,
};

class Button : public Object {
public:
    enum Shape : int { kRectangle = 0, kCircle = 1 };

    using Object::Object;
    /// 3 when the button went down over the control, else 2.
    int update() override;

    /// True when the unit point lies on the control (a circle hits on its bounding square).
    bool contains(float px, float py) const;

    int shape = kRectangle;
    float x = 0.0f;  ///< centre for a circle, top left for a rectangle
    float y = 0.0f;
    float radius = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool pressed = false;
    double lastPress = 0.0;
};

}  // namespace UI
