// The panel picture, drawn without blending: the textures are opaque RGB, and blending them costs
// a software rasteriser a fifth of the panel's frame for nothing.
#pragma once

#include <cstdint>

class ISystem;

namespace Yad {

void DrawPanelPicture(ISystem* system, int32_t texture, int width, int height);

}  // namespace Yad
