// Display unit layout: aspect rule, split widths and the separator's place.
#include "plugins/orda/framework/unit_layout.h"

#include "shared/draw/display_setup.h"

namespace Orda {

// Any mode outside the three split cases, not only kSplitFullA, gets the whole width.
float ScreenAFraction(int32_t splitMode) {
    switch (splitMode) {
        case kSplitThirdA: return 1.0f / 3.0f;
        case kSplitTwoThirdsA: return 2.0f / 3.0f;
        case kSplitHalves: return 0.5f;
        default: return 1.0f;
    }
}

UnitLayout LayoutUnit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t splitMode) {
    UnitLayout layout;
    int w = width, h = height;
    DrawFuncs::applyAspectRule(w, h, DrawFuncs::kAspectDisplayUnit);
    layout.unit = {x, y, w, h};
    // Only unit is filled in; every draw flag stays false.
    if (w <= 0 || h <= 0) return layout;

    // Truncates. For w = 800 in third-A mode, A gets 266 px and B 534 px.
    const int32_t widthA = static_cast<int32_t>(static_cast<float>(w) * ScreenAFraction(splitMode));
    const int32_t widthB = w - widthA;
    layout.drawA = widthA > 0;
    layout.a = {x, y, widthA, h};
    layout.drawB = widthB > 0;
    layout.b = {x + widthA, y, widthB, h};

    if (splitMode != kSplitFullA) {
        // The bar is 1% of the unit width, centred on the A/B boundary. For w = 800 it is 8 px
        // wide, starting at x + 266 - 4.
        const int32_t bar = static_cast<int32_t>(static_cast<float>(w) * 0.01f);
        layout.drawSeparator = bar > 0;
        layout.separator = {x + widthA - static_cast<int32_t>(static_cast<float>(bar) * 0.5f), y, bar, h};
    }
    return layout;
}

}  // namespace Orda
