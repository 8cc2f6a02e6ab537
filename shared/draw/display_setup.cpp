// Aspect rule, unit-space viewport and the textured panel background.
#include "shared/draw/display_setup.h"

#include <GL/gl.h>

#include <cmath>

#include "shared/debug/debug.h"
#include "shared/draw/palette.h"
#include "varnel/i_system.h"

namespace DrawFuncs {

namespace {

// Whole pixels, truncated; the small allowance keeps 800 / 1.3333334 at 600 rather than 599.
int wholePixels(double value) {
    return static_cast<int>(std::trunc(value + 1e-4));
}

}  // namespace

void applyAspectRule(int& width, int& height, float aspect) {
    // One positive side is enough to complete the other. For example, width 800, height -1 and
    // aspect 1.3333334 give 800 / 1.3333334 = 599.99997, which becomes 600. A zero side is not
    // negative, so it is kept as it is.
    if (width > 0 || height > 0) {
        if (width < 0) width = wholePixels(static_cast<double>(height) * aspect);
        if (height < 0) height = wholePixels(static_cast<double>(width) / aspect);
    } else {
        Log(kLogError, "DrawFuncs", "Incorrect aspect ratio (%dx%d).", width, height);
    }
}

void setupViewport(int x, int y, int width, int height) {
    const bool empty = width <= 0 || height <= 0;
    // A side that is not positive gives a 0x0 viewport rather than passing a negative size to
    // OpenGL.
    glViewport(x, y, empty ? 0 : width, empty ? 0 : height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // An empty viewport draws nothing; skip the projection that would be a GL error then.
    if (!empty) glOrtho(0.0, width, height, 0.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Scaling by the height makes one unit equal to the display's height, so x runs from 0 to
    // width/height.
    glScalef(static_cast<float>(height), static_cast<float>(height), 1.0f);
}

void setupDisplay(int x, int y, int& width, int& height, float aspect) {
    applyAspectRule(width, height, aspect);
    setupViewport(x, y, width, height);
}

void drawPanelTexture(ISystem* system, int32_t texture, int width, int height) {
    if (!system || texture < 0 || width <= 0 || height <= 0) return;
    // The right edge in units; an 800x600 display gives 1.3333.
    const float right = static_cast<float>(width) / static_cast<float>(height);
    glEnable(GL_TEXTURE_2D);
    setColor(kColorGreen);
    system->BindTexture(static_cast<uint32_t>(texture));
    glBegin(GL_QUADS);
    // Texture row t = 1 goes at the top (y = 0) because texture rows are stored bottom first while
    // unit-space y runs down.
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(right, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(right, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

}  // namespace DrawFuncs
