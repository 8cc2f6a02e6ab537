/*
 * Draws the lever, then steps its position from the up/down poll of the track; drawing comes
 * first, so the lever shows even when the mouse cannot be read.
 */
#include "shared/ui/switch3.h"

#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"

namespace UI {

int Switch3::update() {
    float knobY = y + height / 2.0f;
    if (position == kTop) knobY = y + width / 2.0f;
    if (position == kBottom) knobY = y + height - width / 2.0f;
    const float centerX = x + width / 2.0f;
    DrawFuncs::setColor(DrawFuncs::kColorLightGrey);
    DrawFuncs::fillCircle(centerX, knobY, 0.45f * width);
    DrawFuncs::fillCircle(centerX, y + height / 2.0f, 0.3f * width);

    float px = 0.0f, py = 0.0f;
    if (!mouseInUnits(&px, &py)) return position;
    const int code = pollUpDown(repeat, x, y, width, height, px, py);
    // Code 2 (upper half) steps toward kTop, 3 toward kBottom; a held half repeats, so a hold from
    // kBottom reaches kMiddle at once and kTop a second later.
    if (code == 2) {
        if (position == kBottom)
            position = kMiddle;
        else if (position == kMiddle)
            position = kTop;
    } else if (code == 3) {
        if (position == kTop)
            position = kMiddle;
        else if (position == kMiddle)
            position = kBottom;
    }
    return position;
}

}  // namespace UI
