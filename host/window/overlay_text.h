// Text the host itself draws over the displays (configuration and frame-rate overlays): a
// viewport of the given pixel size at the window's bottom-left corner, positions given in a
// 400 x 300 frame with the origin at the top left, text of a height in pixels hanging below its
// position so it reads the same whatever the viewport's proportions.
#pragma once

#include <memory>

#include "varnel/font.h"

namespace Host {

void DrawOverlayText(const std::shared_ptr<Font>& font, int viewportWidth, int viewportHeight, unsigned colour,
                     float x, float y, float heightPixels, const char* text);

}  // namespace Host
