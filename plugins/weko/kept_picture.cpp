// Kept pictures: glCopyTexImage2D in, one nearest-sampled quad out.
#include "plugins/weko/kept_picture.h"

#include <GL/glx.h>

#include <algorithm>
#include <cmath>

namespace Weko {

// Only the x and y scale (m[0], m[5]) and translation (m[12], m[13]) are read, so any rotation in
// the modelview is ignored.
PixelRect coveredPixels(float x0, float y0, float x1, float y1) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The unit space's projection maps eye x to pixels from the viewport's left and eye y to
    // pixels down from its top; a pixel is covered when its centre is inside, which rounding
    // the edges gives.
    const float ex0 = m[0] * x0 + m[12], ex1 = m[0] * x1 + m[12];
    const float ey0 = m[5] * y0 + m[13], ey1 = m[5] * y1 + m[13];
    PixelRect rect;
    rect.left = viewport[0] + static_cast<GLint>(std::lround(std::min(ex0, ex1)));
    rect.right = viewport[0] + static_cast<GLint>(std::lround(std::max(ex0, ex1)));
    // Eye y runs down from the viewport top, while rows count up from the bottom. Example:
    // viewport 0,0,800,600 with m[5] = 600 and y 0.797..0.841 gives eye 478.2..504.6, rounded to
    // 478 and 505, so bottom = 95 and top = 122. That is rows 95..121, the 27 rows whose centres
    // lie inside.
    rect.bottom = viewport[1] + viewport[3] - static_cast<GLint>(std::lround(std::max(ey0, ey1)));
    rect.top = viewport[1] + viewport[3] - static_cast<GLint>(std::lround(std::min(ey0, ey1)));
    return rect;
}

bool PictureKey::operator==(const PictureKey& other) const {
    // An unusable key matches nothing, not even itself, so Show refuses whenever either key came
    // from a multisampled framebuffer or had no context.
    return usable && other.usable && context == other.context && viewportWidth == other.viewportWidth &&
           viewportHeight == other.viewportHeight && smoothLines == other.smoothLines;
}

PictureKey currentPictureKey() {
    PictureKey key;
    key.context = glXGetCurrentContext();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    key.viewportWidth = viewport[2];
    key.viewportHeight = viewport[3];
    key.smoothLines = glIsEnabled(GL_LINE_SMOOTH);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    key.usable = key.context != nullptr && sampleBuffers == 0;
    return key;
}

bool KeptPicture::Show(const PixelRect& rect, const PictureKey& now) const {
    // The position may differ from where the pixels were kept; only the size must match.
    if (texture == 0 || !(key == now)) return false;
    if (rect.right - rect.left != width || rect.top - rect.bottom != height || width <= 0 || height <= 0)
        return false;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // These attribute bits restore the blend, stencil, depth and texture enables, the texture
    // binding and the texture environment. Both matrices are pushed and popped, and GL_MODELVIEW
    // is left selected on return.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels, y up, over the viewport: texel centres fall on pixel centres.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With blending, stencil and depth off and GL_REPLACE, the texels overwrite the pixels
    // exactly. The stencil left by the attitude ladder cannot mask them, and the current colour
    // cannot tint them.
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(rect.left, rect.bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(rect.right, rect.bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(rect.right, rect.top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(rect.left, rect.top);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return true;
}

void KeptPicture::Keep(const PixelRect& rect, const PictureKey& now) {
    if (!now.usable) return;
    const GLint w = rect.right - rect.left, h = rect.top - rect.bottom;
    if (w <= 0 || h <= 0) return;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // A name from another context (or none yet) is of no use here.
    if (texture == 0 || !(key.context == now.context)) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // This copies from the current read buffer with rect's lower-left corner in window
    // coordinates. Width and height are recorded afterwards so Show can compare sizes.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rect.left, rect.bottom, w, h, 0);
    // The caller's 2D texture binding is put back.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    key = now;
    width = w;
    height = h;
}

}  // namespace Weko
