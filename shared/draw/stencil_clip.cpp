// Stencil clip: mark the window shape with 1, then draw only where the stencil is 1.
#include "shared/draw/stencil_clip.h"

#include <GL/gl.h>

namespace DrawFuncs {

void beginStencilClip(bool visibleShape) {
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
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
