// The magenta outlines drawn around the control under the mouse.
#pragma once

namespace UI {

void highlightRect(float x, float y, float width, float height);
void highlightCircle(float centerX, float centerY, float radius);

}  // namespace UI
