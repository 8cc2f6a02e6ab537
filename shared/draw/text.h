// The two text writers: glPrint draws one formatted line in one font size, glPrintExt a row of
// up to 24 characters each with its own size, advance and colours. Both draw in the unit space
// of the display set-up (y down) with the host's shared glyph display lists.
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

/// While one lives on a thread, the writers leave the atlas texturing they set from one print to
/// the next and put the state they found back when the last batch ends: a run of labels then
/// costs one state change instead of two per string. Between the prints of a batch draw nothing
/// but text, and change no texturing or blending state. Nests; one thread, one context.
class TextBatch {
public:
    TextBatch();
    ~TextBatch();
    TextBatch(const TextBatch&) = delete;
    TextBatch& operator=(const TextBatch&) = delete;
};

/// Draws the first count (at most 24) characters of text; character i gets height size[i],
/// advance advance[i] (units), a black-box background in palette colour background[i] and the
/// glyph in palette colour textColor[i]. With flags, the shifts use every character of text, so
/// the four arrays hold at least strlen(text) entries then, and at least count otherwise.
/// No outline pass. Draws nothing for a null font or text.
void glPrintExt(const std::shared_ptr<Font>& font, float x, float y, unsigned flags, const char* text, int count,
                const float* size, const float* advance, const unsigned* background, const unsigned* textColor);

}  // namespace DrawFuncs
