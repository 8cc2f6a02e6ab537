// Where the parts of one display unit go in its window: the completed size, the two screen
// regions and the separator bar, for a split mode. Pure arithmetic, no OpenGL.
#pragma once

#include <cstdint>

namespace Orda {

/// Split modes of a display unit: the share of the width that screen A takes.
enum SplitMode : int32_t {
    kSplitThirdA = 0,     ///< A 1/3, B 2/3
    kSplitTwoThirdsA = 1, ///< A 2/3, B 1/3
    kSplitHalves = 2,     ///< A 1/2, B 1/2
    kSplitFullA = 3,      ///< A alone, whole width
};

/// Window pixels, origin bottom left.
struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct UnitLayout {
    PixelRect unit;       ///< the whole display after the aspect rule
    bool drawA = false;
    PixelRect a;
    bool drawB = false;
    PixelRect b;
    bool drawSeparator = false;
    PixelRect separator;
};

/// Share of the width of screen A; a mode outside 0..3 counts as whole width.
float ScreenAFraction(int32_t splitMode);

/// Lays out a unit given as the host passes it (a negative width or height is completed at 4:3;
/// both below 1 logs "Incorrect aspect ratio (%dx%d).").
UnitLayout LayoutUnit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t splitMode);

}  // namespace Orda
