// Stencil clip: mark the window shape with 1, then draw only where the stencil is 1.
#include "shared/draw/stencil_clip.h"

#include <GL/gl.h>

namespace DrawFuncs {

void beginStencilClip(bool visibleShape) {
    glClearStencil(0);
    // A clear ignores the viewport: bound it to the display being drawn, or every clip fills the
    // whole window's stencil. A scissor the caller has set already bounds it.
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClear(GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    if (!visibleShape) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
    }
}

void useStencilClip(bool visibleShape) {
    if (!visibleShape) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
    }
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void endStencilClip() {
    glDisable(GL_STENCIL_TEST);
}

}  // namespace DrawFuncs
