// Drawing pieces the engine display's sections share: dials, readout boxes and annunciator
// boxes, gathered on the page's canvas in its current transform. Render thread. None allocates.
#pragma once

#include "plugins/orda/canvas/canvas.h"

namespace Eicas {

/// What a section draws on: the page's canvas and the right bound of its own (scaled) frame.
struct Section {
    Orda::Canvas& canvas;
    float right;
};

/// count ticks from radius r0 to r1 at dial angles t0, t0 + step, ... (radians) about the origin.
void TickRing(Orda::Canvas& c, float t0, float step, int count, float r0, float r1);

/// Line from radius r0 to r1 at dial angle t about the origin.
void RadialLine(Orda::Canvas& c, float t, float r0, float r1);

/// A dial in its own frame (radius 0.5 about the origin): the dark fill from zero to v, the white
/// scale arc and the needle. v in fractions of full scale, clamped to 0..1.
void DrawDial(Orda::Canvas& c, float v, float gapDeg);

/// The same dial with no value: only the scale arc, as the instrument shows without data.
void DrawDialScale(Orda::Canvas& c);

/// White readout box beside a dial at (x, y) (the dial's centre); text, if not null, right-aligned
/// in it in the palette colour, squeezed to stay inside.
void DrawDialReadout(const Section& s, float x, float y, const char* text, unsigned color);

/// An annunciator: grey outline; when lit, filled in the palette colour inside the margin with
/// black text, one line centred or two at a third and two thirds of the height.
void DrawAnnunciator(const Section& s, float x, float y, float width, float height, float margin, unsigned color,
                     const char* first, const char* second, bool lit);

/// Space a value keeps from the sides of its box.
constexpr float kValueInset = 0.008f;

}  // namespace Eicas
