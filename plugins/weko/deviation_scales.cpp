// Localizer and glide-slope deviation on the standby display: the two scales with their dots,
// and the magenta diamonds while the navigation receiver has a signal.
#include <GL/gl.h>

#include "plugins/weko/instruments.h"
#include "plugins/weko/kept_picture.h"
#include "plugins/weko/opaque_fill.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"

namespace Weko {

namespace {

constexpr float kDotRadius = 0.0088f;
constexpr float kInnerDot = 0.0917f;
constexpr float kOuterDot = 0.181f;
// The black boxes, which hold every mark of the scales whole.
constexpr float kLocalizerBoxTop = 0.797f;
constexpr float kLocalizerBoxBottom = 0.841f;
constexpr float kGlideSlopeBoxLeft = 0.344f;   // back from the right edge
constexpr float kGlideSlopeBoxRight = 0.3f;

void diamond(GLenum mode, float x, float y, float halfWidth, float halfHeight) {
    glBegin(mode);
    glVertex2f(x - halfWidth, y);
    glVertex2f(x, y - halfHeight);
    glVertex2f(x + halfWidth, y);
    glVertex2f(x, y + halfHeight);
    glEnd();
}

void drawScalesAfresh(float width) {
    const float locX = kLocalizerCentre * width;
    const float gsX = width - kGlideSlopeX;
    DrawFuncs::setColor(DrawFuncs::kColorBlack);
    {
        const OpaqueFill opaque;
        glRectf(locX - kDeviationFullScale, kLocalizerBoxTop, locX + kDeviationFullScale, kLocalizerBoxBottom);
        glRectf(width - kGlideSlopeBoxLeft, kGlideSlopeCentreY - kDeviationFullScale, width - kGlideSlopeBoxRight,
                kGlideSlopeCentreY + kDeviationFullScale);
    }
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

// The two scales as drawn in this render thread's context, each box with its marks inside it.
thread_local KeptPicture localizerPicture;
thread_local KeptPicture glideSlopePicture;

}  // namespace

void drawDeviationScales(float width, bool fromKeptPicture) {
    const float locX = kLocalizerCentre * width;
    const PixelRect localizer =
        coveredPixels(locX - kDeviationFullScale, kLocalizerBoxTop, locX + kDeviationFullScale, kLocalizerBoxBottom);
    const PixelRect glideSlope =
        coveredPixels(width - kGlideSlopeBoxLeft, kGlideSlopeCentreY - kDeviationFullScale,
                      width - kGlideSlopeBoxRight, kGlideSlopeCentreY + kDeviationFullScale);
    const PictureKey key = currentPictureKey();
    if (fromKeptPicture && localizerPicture.Show(localizer, key) && glideSlopePicture.Show(glideSlope, key)) return;
    drawScalesAfresh(width);
    localizerPicture.Keep(localizer, key);
    glideSlopePicture.Keep(glideSlope, key);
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
