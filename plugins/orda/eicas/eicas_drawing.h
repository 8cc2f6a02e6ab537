// Drawing pieces the engine display's sections share: dials, readout boxes, annunciator boxes
// and small line helpers, in the current unit space. Render thread; need a current OpenGL
// context. None allocates.
#pragma once

#include <memory>

#include "varnel/font.h"

namespace Eicas {

/// What a section draws in: the font and the right bound of its own (scaled) frame.
struct Section {
    const std::shared_ptr<Font>& font;
    float right;
};

/// Line strip of the given radius about the origin from dial angle t0 to t1 (radians, t0 <= t1),
/// stepped every 0.1 radian and ending exactly at t1.
void DialArc(float radius, float t0, float t1);

/// Line from radius r0 to r1 at dial angle t about the origin.
void RadialLine(float t, float r0, float r1);

/// count ticks from radius r0 to r1 at dial angles t0, t0 + step, ... (radians), in one batch.
void TickRing(float t0, float step, int count, float r0, float r1);

/// A dial in its own frame (radius 0.5 about the origin): the dark fill from zero to v, the white
/// scale arc and the needle. v in fractions of full scale, clamped to 0..1.
void DrawDial(float v, float gapDeg);

/// The same dial with no value: only the scale arc, as the instrument shows without data.
void DrawDialScale();

/// White readout box beside a dial at (x, y) (the dial's centre); text, if not null, right-aligned
/// in it in the palette colour.
void DrawDialReadout(const Section& s, float x, float y, const char* text, unsigned color);

/// Line loop through the four corners of the rectangle (x0, y0)-(x1, y1).
void RectOutline(float x0, float y0, float x1, float y1);

/// Filled quad over the rectangle (x0, y0)-(x1, y1).
void RectFill(float x0, float y0, float x1, float y1);

/// An annunciator: grey outline; when lit, filled in the palette colour inside the margin with
/// black text, one line centred or two at a third and two thirds of the height.
void DrawAnnunciator(const Section& s, float x, float y, float width, float height, float margin, unsigned color,
                     const char* first, const char* second, bool lit);

}  // namespace Eicas
