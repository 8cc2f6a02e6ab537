#include "shared/ui/highlight.h"

#include <GL/gl.h>

#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"

namespace UI {

namespace {

// A hover cue needs no anti-aliasing, and a smoothed line costs a software rasteriser several
// times a plain one.
class PlainLines {
public:
    PlainLines() : smooth(glIsEnabled(GL_LINE_SMOOTH)) {
        if (smooth) glDisable(GL_LINE_SMOOTH);
    }
    ~PlainLines() {
        if (smooth) glEnable(GL_LINE_SMOOTH);
    }

private:
    GLboolean smooth;
};

}  // namespace

void highlightRect(float x, float y, float width, float height) {
    PlainLines plain;
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    glBegin(GL_LINE_LOOP);
    glVertex2f(x, y);
    glVertex2f(x + width, y);
    glVertex2f(x + width, y + height);
    glVertex2f(x, y + height);
    glEnd();
}

void highlightCircle(float centerX, float centerY, float radius) {
    PlainLines plain;
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    DrawFuncs::drawCircle(centerX, centerY, radius);
}

}  // namespace UI
