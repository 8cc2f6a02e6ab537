// Geometric primitives in the unit space of the display set-up: circles, a filled sector, an
// open arc, a dashed line and a rounded rectangle. Angles in radians, lengths in units. Each
// draws in the current modelview matrix with the current colour and line width and leaves the
// matrix stack as found. Need a current OpenGL context.
#pragma once

namespace DrawFuncs {

/// Segments of a full circle.
constexpr int kCircleSegments = 68;

/// Circle outline as one closed line loop of 69 vertices (the last on the first).
void drawCircle(float centerX, float centerY, float radius);

/// Filled disc as one polygon of 69 vertices.
void fillCircle(float centerX, float centerY, float radius);

/// Filled pie slice from startAngle to endAngle, measured from +x and turning anticlockwise as
/// seen on the screen, rim stepped every pi/35. With endAngle below startAngle only the centre
/// and the end vertex are drawn.
void fillSector(float radius, float centerX, float centerY, float startAngle, float endAngle);

/// Open arc outline from startAngle to endAngle (same angle sense as fillSector), stepped every
/// 0.1 radian and ending exactly at endAngle.
void drawArc(float centerX, float centerY, float startAngle, float endAngle, float radius);

/// Dashed line whose pattern is centred on it: both end dashes have the same length. Draws
/// nothing when dash + gap is not positive; a line of more than 100 000 periods is drawn solid.
void drawDashedLine(float x0, float y0, float x1, float y1, float dashLength, float gapLength);

/// Outline of a rectangle (x, y top left) with quarter-circle corners of the given radius.
void drawRoundedRect(float cornerRadius, float x, float y, float width, float height);

}  // namespace DrawFuncs
