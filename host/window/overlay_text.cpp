/*
 * Draws one line of text in window pixels over whatever is already there, saving and restoring the
 * caller's projection and modelview matrices.
 */
#include "host/window/overlay_text.h"

#include <GL/gl.h>

#include "shared/draw/draw_funcs.h"

namespace Host {

namespace {
constexpr float kFrameWidth = 400.0f;
constexpr float kFrameHeight = 300.0f;
}  // namespace

void DrawOverlayText(const std::shared_ptr<Font>& font, int viewportWidth, int viewportHeight, unsigned colour,
                     float x, float y, float heightPixels, const char* text) {
    // The viewport is set to the given size from the window's bottom-left corner.
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixels, y down: the frame's positions are scaled, the text keeps its proportions.
    glOrtho(0.0, viewportWidth, viewportHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    DrawFuncs::setColor(colour);
    // x and y are given in a 400x300 frame and scaled to the viewport: x 10 in a 500-wide viewport
    // becomes 12.5 pixels, and y 10 in a 200-high one becomes about 6.7.
    DrawFuncs::glPrint(font, heightPixels, x * viewportWidth / kFrameWidth, y * viewportHeight / kFrameHeight,
                       DrawFuncs::kTextHang, "%s", text);
    // Both pops restore the caller's matrices and leave modelview as the current mode.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace Host
