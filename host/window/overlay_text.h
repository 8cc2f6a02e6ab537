// Text the host itself draws over the displays (configuration and frame-rate overlays): a
// viewport of the given pixel size at the window's bottom-left corner, a 400 x 300 frame with the
// origin at the top left, and the drawing toolkit's text call.
#pragma once

namespace Host {

void DrawOverlayText(int viewportWidth, int viewportHeight, int colour, int font, float x, float y, float size,
                     const char* text);

}  // namespace Host
