// Upright clip rectangles through the scissor box.
#include "plugins/weko/scissor_window.h"

#include <algorithm>
#include <cmath>

namespace Weko {

ScissorWindow::ScissorWindow(float x0, float y0, float x1, float y1) {
    wasEnabled = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, previous);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The unit space's projection maps eye x to window pixels from the viewport's left, and eye y
    // to pixels down from its top.
    const float ex0 = m[0] * x0 + m[12], ex1 = m[0] * x1 + m[12];
    const float ey0 = m[5] * y0 + m[13], ey1 = m[5] * y1 + m[13];
    GLint left = viewport[0] + static_cast<GLint>(std::lround(std::min(ex0, ex1)));
    GLint right = viewport[0] + static_cast<GLint>(std::lround(std::max(ex0, ex1)));
    GLint bottom = viewport[1] + viewport[3] - static_cast<GLint>(std::lround(std::max(ey0, ey1)));
    GLint top = viewport[1] + viewport[3] - static_cast<GLint>(std::lround(std::min(ey0, ey1)));
    if (wasEnabled) {
        left = std::max(left, previous[0]);
        bottom = std::max(bottom, previous[1]);
        right = std::min(right, previous[0] + previous[2]);
        top = std::min(top, previous[1] + previous[3]);
    }
    glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
    glEnable(GL_SCISSOR_TEST);
}

ScissorWindow::~ScissorWindow() {
    glScissor(previous[0], previous[1], previous[2], previous[3]);
    if (!wasEnabled) glDisable(GL_SCISSOR_TEST);
}

}  // namespace Weko
