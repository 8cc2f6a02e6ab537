// A rectangular clip window by the scissor test: the cheap form of a stencil window when the
// window is an upright rectangle (tapes, readouts, the sphere's frame). Each stencil window
// clears the stencil buffer, and on a software renderer every such clear costs a pass of its
// own; a scissor box is only state.
#pragma once

#include <GL/gl.h>

namespace Weko {

/// While it lives, only pixels inside the rectangle (x0, y0)..(x1, y1) of the current modelview
/// (display units, no rotation) and inside the scissor box already in force are drawn. Restores
/// the scissor box and test as found. Render thread.
class ScissorWindow {
public:
    ScissorWindow(float x0, float y0, float x1, float y1);
    ~ScissorWindow();
    ScissorWindow(const ScissorWindow&) = delete;
    ScissorWindow& operator=(const ScissorWindow&) = delete;

private:
    GLboolean wasEnabled = GL_FALSE;
    GLint previous[4] = {0, 0, 0, 0};
};

}  // namespace Weko
