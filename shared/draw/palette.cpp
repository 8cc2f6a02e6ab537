// Palette values and setColor.
#include "shared/draw/palette.h"

#include <GL/gl.h>

#include "shared/debug/debug.h"

namespace DrawFuncs {

namespace {

struct PaletteEntry {
    float r, g, b, a;
};

constexpr PaletteEntry kPalette[kPaletteSize] = {
    {1.0f, 1.0f, 1.0f, 1.0f},                          // white
    {0.0f, 0.0f, 0.0f, 1.0f},                          // black
    {1.0f, 0.0f, 1.0f, 1.0f},                          // magenta
    {1.0f, 0.702f, 0.0f, 1.0f},                        // amber
    {0.0f, 1.0f, 1.0f, 1.0f},                          // cyan
    {1.0f, 0.0f, 0.0f, 1.0f},                          // red
    {0.0f, 1.0f, 0.0f, 1.0f},                          // green
    {0.2706f, 0.2706f, 0.2706f, 1.0f},                 // dark grey
    {0.0f, 0.0f, 0.0f, 0.35f},                         // translucent black
    {0.3203f, 0.3203f, 0.3203f, 1.0f},                 // grey
    {0.5f, 0.5f, 0.5f, 1.0f},                          // mid grey
    {0.85f, 0.85f, 0.85f, 1.0f},                       // light grey
    {0.4453125f, 0.4453125f, 0.4453125f, 1.0f},        // slate grey
    {0.19921875f, 0.19921875f, 0.19921875f, 1.0f},     // charcoal
    {0.6015625f, 0.6015625f, 0.6015625f, 1.0f},        // silver grey
    {0.0f, 0.33984375f, 0.0f, 1.0f},                   // dark green
    {0.03125f, 0.73828125f, 0.8671875f, 1.0f},         // sky blue
    {0.1289f, 0.1289f, 0.1289f, 1.0f},                 // near black
    {0.0f, 0.0f, 0.0f, 1.0f},                          // panel black
    {0.0f, 0.0f, 1.0f, 1.0f},                          // blue
    {0.3f, 0.2106f, 0.0f, 1.0f},                       // brown
    {0.3f, 0.0f, 0.0f, 1.0f},                          // dark red
};

}  // namespace

bool paletteColor(unsigned index, float rgba[4]) {
    if (index >= kPaletteSize) return false;
    const PaletteEntry& entry = kPalette[index];
    rgba[0] = entry.r;
    rgba[1] = entry.g;
    rgba[2] = entry.b;
    rgba[3] = entry.a;
    return true;
}

void setColor(unsigned index) {
    if (index >= kPaletteSize) {
        Log(kLogError, "DrawFuncs", "Unknown color.");
        return;
    }
    // Always four components: Mesa's immediate mode sometimes keeps the previous alpha across a
    // three-component call after a four-component one, which left text translucent after index 8.
    const PaletteEntry& entry = kPalette[index];
    glColor4f(entry.r, entry.g, entry.b, entry.a);
}

}  // namespace DrawFuncs
