// The fixed 22-colour palette every display draws with, and the call that makes one of its
// entries the current OpenGL colour.
#pragma once

namespace DrawFuncs {

/// Palette indices. Several greys differ only slightly; the panels pick them by number.
enum PaletteColor : unsigned {
    kColorWhite = 0,
    kColorBlack = 1,
    kColorMagenta = 2,
    kColorAmber = 3,
    kColorCyan = 4,
    kColorRed = 5,
    kColorGreen = 6,
    kColorDarkGrey = 7,
    kColorTranslucentBlack = 8,
    kColorGrey = 9,
    kColorMidGrey = 10,
    kColorLightGrey = 11,
    kColorSlateGrey = 12,
    kColorCharcoal = 13,
    kColorSilverGrey = 14,
    kColorDarkGreen = 15,
    kColorSkyBlue = 16,
    kColorNearBlack = 17,
    kColorPanelBlack = 18,
    kColorBlue = 19,
    kColorBrown = 20,
    kColorDarkRed = 21,
    kPaletteSize = 22
};

/// Copies entry index as RGBA into rgba; false (rgba untouched) for an index outside the palette.
bool paletteColor(unsigned index, float rgba[4]);

/// Makes palette entry index the current colour (translucent black with alpha, the rest opaque).
/// An index outside the palette logs "Unknown color." and keeps the current colour.
/// Needs a current OpenGL context.
void setColor(unsigned index);

}  // namespace DrawFuncs
