// Blending off while it lives, for shapes of opaque colour: blending them changes no pixel, but a
// software renderer then reads every pixel under them back first.
#pragma once

#include <GL/gl.h>

namespace Weko {

/// Turns blending off and back on at the end if it was on. Draw only opaque colours (no smoothed
/// lines or text) while it lives. Render thread.
class OpaqueFill {
public:
    OpaqueFill() : wasOn(glIsEnabled(GL_BLEND)) {
        if (wasOn) glDisable(GL_BLEND);
    }
    ~OpaqueFill() {
        if (wasOn) glEnable(GL_BLEND);
    }
    OpaqueFill(const OpaqueFill&) = delete;
    OpaqueFill& operator=(const OpaqueFill&) = delete;

private:
    GLboolean wasOn;
};

}  // namespace Weko
