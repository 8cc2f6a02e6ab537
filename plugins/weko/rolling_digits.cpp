// Counter wheels of the speed and altitude readouts.
#include "plugins/weko/rolling_digits.h"

#include <cmath>

#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

void drawDrum(const FontPtr& font, const Drum& drum, float centreY) {
    // A wheel at rest shows its one label; a turning one, or the lowest, its neighbours too.
    const bool neighbours = drum.roll > 0.0f || drum.showNeighbours;
    for (int offset = -1; offset <= 2; ++offset) {
        if (offset != 0 && !neighbours) continue;
        const int index = ((drum.index + offset) % drum.count + drum.count) % drum.count;
        const int value = index * drum.step;
        // Higher labels sit above; turning brings the next one down into the window.
        const float y = centreY + (drum.roll - offset) * kDrumSpacing;
        if (value == 0 && drum.blankZero) continue;
        // Labels wholly outside the readout's window would be clipped away.
        if (std::fabs(y - centreY) >= kReadoutHalf + drum.size * 0.5f) continue;
        if (drum.step >= 10)
            DrawFuncs::glPrint(font, drum.size, drum.x, y, DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%02d",
                               value);
        else
            DrawFuncs::glPrint(font, drum.size, drum.x, y, DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%d",
                               value);
    }
}

void counterWheels(double value, int lowestStep, int lowestCount, int wheels, int* digits, float* rolls) {
    if (!(value >= 0.0)) value = 0.0;
    const double steps = value / lowestStep;
    const double whole = std::floor(steps);
    const float fraction = static_cast<float>(steps - whole);
    long long rest = static_cast<long long>(whole);
    bool carrying = true;
    for (int wheel = 0; wheel < wheels; ++wheel) {
        const int count = wheel == 0 ? lowestCount : 10;
        digits[wheel] = static_cast<int>(rest % count);
        rest /= count;
        rolls[wheel] = carrying ? fraction : 0.0f;
        carrying = carrying && digits[wheel] == count - 1;
    }
}

}  // namespace Weko
