// Glyph atlases: every glyph of a font rasterised once per size class, the classes stacked in one
// alpha texture where it fits, so the text writers draw a string as one batch of textured quads
// instead of a display list of polygons per glyph. Needs a current OpenGL context of the share
// group.
#pragma once

#include <vector>

#include "host/resources/glyph_outline.h"
#include "varnel/font.h"

namespace Resources {

/// Pixels to the em of the size classes, smallest first; steps of about a fourth root of two keep
/// every drawn size within a tenth of a class.
const std::vector<int>& AtlasSizeClasses();

/// Rasterises the open face's glyphs into one atlas per size class (sharing one texture where it
/// fits) and puts them in
/// font->atlases. With the outline pass the glyphs are one pixel bolder, as the lines of that
/// pass make them. False (nothing appended) when a texture can not be made.
bool BuildGlyphAtlases(GlyphSource& source, Font* font);

/// Deletes the atlas textures.
void ReleaseGlyphAtlases(Font* font);

}  // namespace Resources
