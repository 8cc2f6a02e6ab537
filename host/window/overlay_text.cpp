#include "host/window/overlay_text.h"

#include <GL/gl.h>

namespace Host {

void DrawOverlayText(int viewportWidth, int viewportHeight, int colour, int font, float x, float y, float size,
                     const char* text) {
    (void)colour;
    (void)font;
    (void)x;
    (void)y;
    (void)size;
    (void)text;
    glViewport(0, 0, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 400.0, 300.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace Host
