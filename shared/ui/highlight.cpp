#include "shared/ui/highlight.h"

#include <GL/gl.h>

#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"

namespace UI {

void highlightRect(float x, float y, float width, float height) {
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

void highlightCircle(float centerX, float centerY, float radius) {
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    DrawFuncs::drawCircle(centerX, centerY, radius);
}

}  // namespace UI
