// The two text writers: glPrint draws one formatted line in one font size, glPrintExt a row of
// up to 24 characters each with its own size, advance and colours. Both draw in the unit space
// of the display set-up (y down), from the font's glyph atlases where a size class fits, else
// with the host's shared glyph display lists; a TextBatch gathers a run of prints into one draw.
#pragma once

#include <memory>

#include "varnel/font.h"

namespace DrawFuncs {

/// Text flags (bit values), for both writers.
enum TextFlags : unsigned {
    kTextCenterX = 1,   ///< centre horizontally on x
    kTextCenterY = 2,   ///< centre vertically on y
    kTextRight = 4,     ///< the text ends at x
    kTextOutline = 32,  ///< glPrint: draw the outline pass even when the font does not ask for it
    kTextHang = 64,     ///< the text hangs below y (its top is at y)
};

/// The longest row glPrintExt draws.
constexpr int kPrintExtMaxCount = 24;

/// Formats one line (at most 255 bytes) and draws it with its baseline at y and its start at x,
/// shifted by flags; size is the text height in units. Draws nothing for a null font or format.
/// Flags 1 with 4, or 2 with 64, log "Incorrect text flags" and both shifts apply.
/// Leaves matrices, line width and list base as found. Needs a current OpenGL context.
void glPrint(const std::shared_ptr<Font>& font, float size, float x, float y, unsigned flags, const char* format,
             ...) __attribute__((format(printf, 6, 7)));

/// While one lives on a thread, the writers hold back the quads they draw from a glyph atlas:
/// transformed by the matrices of their print and carrying its colours, they collect in one
/// vertex array per thread and reach the rasteriser in one draw when the last batch ends (or
/// when the array is full), with the texturing and blending they need set for that draw and
/// what was found put back. A run of labels then costs one draw instead of one per string.
/// Nests: an inner batch ends without drawing. No allocation after the thread's first batch.
///
/// Between the prints of a batch, code may:
/// - set the colour (setColor, glColor) and load, multiply, push and pop the modelview and
///   projection matrices: each print takes them as it is made;
/// - turn texturing or blending on or off, bind textures, set the texture environment, set the
///   line width: the held quads are drawn with the atlas state whatever is found at the end;
/// - change the viewport, turn the scissor or stencil test on or off, move the scissor box, or
///   print with another font: the next print draws the quads held so far first, with the
///   viewport, scissor and stencil test they were printed under.
/// It must not:
/// - draw anything but text (primitives, quads, display lists of its own), clear, read or swap
///   the frame buffer: held text would land over it. End the batch (its scope) first;
/// - change the blend function or equation, the stencil function, operation, mask or buffer,
///   the colour or depth mask, the depth or alpha test, fog, polygon mode or clip planes: the
///   held quads are drawn under the values in force when they are drawn.
/// Text the glyph lists draw (larger than every atlas, the forced outline pass) and glyphs a
/// plug-in recompiled (the '@' box) are drawn at once, after the quads held so far.
/// One thread, one context; fonts stay alive until the batch ends.
class TextBatch {
public:
    TextBatch();
    ~TextBatch();
    TextBatch(const TextBatch&) = delete;
    TextBatch& operator=(const TextBatch&) = delete;
};

/// Draws the first count (at most 24) characters of text; character i gets height size[i],
/// advance advance[i] (units), a black-box background in palette colour background[i] and the
/// glyph in palette colour textColor[i]. The shifts of flags use the characters drawn, so the
/// four arrays need hold only min(count, strlen(text), 24) entries. No outline pass. Draws nothing for a null font or text.
void glPrintExt(const std::shared_ptr<Font>& font, float x, float y, unsigned flags, const char* text, int count,
                const float* size, const float* advance, const unsigned* background, const unsigned* textColor);

}  // namespace DrawFuncs
