/*
 * Paints the panel texture with blending switched off. Blending is switched back on afterwards
 * only if it was on before.
 */
#include "plugins/yad/panel_picture.h"

#include <GL/gl.h>

#include "shared/draw/display_setup.h"

namespace Yad {

void DrawPanelPicture(ISystem* system, int32_t texture, int width, int height) {
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (blending) glDisable(GL_BLEND);
    DrawFuncs::drawPanelTexture(system, texture, width, height);
    if (blending) glEnable(GL_BLEND);
}

}  // namespace Yad
