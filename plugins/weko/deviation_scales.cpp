// Localizer and glide-slope deviation on the standby display: the two scales with their dots,
// and the magenta diamonds while the navigation receiver has a signal.
#include <GL/gl.h>

#include "plugins/weko/instruments.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

constexpr float kDotRadius = 0.0088f;
constexpr float kInnerDot = 0.0917f;
constexpr float kOuterDot = 0.181f;

void diamond(GLenum mode, float x, float y, float halfWidth, float halfHeight) {
    glBegin(mode);
    glVertex2f(x - halfWidth, y);
    glVertex2f(x, y - halfHeight);
    glVertex2f(x + halfWidth, y);
    glVertex2f(x, y + halfHeight);
    glEnd();
}

}  // namespace

void drawDeviationScales(float width) {
    const float locX = kLocalizerCentre * width;
    const float gsX = width - kGlideSlopeX;
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    glRectf(locX - kDeviationFullScale, 0.797f, locX + kDeviationFullScale, 0.841f);
    glRectf(width - 0.344f, kGlideSlopeCentreY - kDeviationFullScale, width - 0.3f,
            kGlideSlopeCentreY + kDeviationFullScale);
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    glBegin(GL_LINES);
    glVertex2f(locX, 0.802f);
    glVertex2f(locX, 0.8395f);
    glVertex2f(width - 0.339f, kGlideSlopeCentreY);
    glVertex2f(width - 0.3015f, kGlideSlopeCentreY);
    glEnd();
    for (float offset : {-kOuterDot, -kInnerDot, kInnerDot, kOuterDot}) {
        DrawFuncs::drawCircle(locX + offset, kLocalizerY, kDotRadius);
        // Two dots each side of the glide-slope centre, as on the localizer scale.
        DrawFuncs::drawCircle(gsX, kGlideSlopeCentreY + offset, kDotRadius);
    }
}

void drawDeviationPointers(const DataNavReceiver* receiver, float width) {
    if (!receiver || !receiver->valid || !receiver->hasNav) return;
    const float locX = kLocalizerCentre * width + receiver->cdi * kDeviationFullScale;
    // gsi is positive when the aircraft must fly up: the glide slope, and its diamond, are above.
    const float gsY = kGlideSlopeCentreY - receiver->gsi * kDeviationFullScale;
    const float gsX = width - kGlideSlopeX;
    DrawFuncs::setColor(DrawFuncs::kColorMagenta);
    diamond(GL_POLYGON, locX, kLocalizerY, 0.03f, 0.015f);
    diamond(GL_LINE_LOOP, locX, kLocalizerY, 0.03f, 0.015f);
    diamond(GL_POLYGON, gsX, gsY, 0.015f, 0.03f);
}

}  // namespace Weko
