// The set-up every display entry point does before drawing: the aspect rule that completes a
// missing width or height, the viewport and matrices of the unit space (one unit = the display's
// height, y down, x from 0 to width/height), and the textured panel background.
#pragma once

#include <cstdint>

class ISystem;

namespace DrawFuncs {

/// Width / height of the kinds of display that state one.
constexpr float kAspectDisplayUnit = 1.3333334f;
constexpr float kAspectDisplaySelectPanel = 0.789f;
constexpr float kAspectStabTrim = 0.4f;

/// When width or height is positive, a negative width becomes height x aspect and a negative
/// height width / aspect (whole pixels). When neither is positive, logs
/// "Incorrect aspect ratio (%dx%d)." and leaves both as given.
void applyAspectRule(int& width, int& height, float aspect);

/// Viewport (x, y, width, height) in window pixels (origin bottom left), an orthographic
/// projection over it and a modelview scaled by the height: the unit space. A width or height
/// that is not positive gives an empty viewport, so nothing drawn after shows.
void setupViewport(int x, int y, int width, int height);

/// applyAspectRule, then setupViewport; width and height come back as used.
void setupDisplay(int x, int y, int& width, int& height, float aspect);

/// Draws the panel picture over the whole display, (0, 0) to (width/height, 1): 2-D texturing on,
/// palette green (it shows through transparent texels under the host's decal environment), the
/// texture bound through the host, one quad, texturing off. A texture below 0 (not loaded)
/// draws nothing.
void drawPanelTexture(ISystem* system, int32_t texture, int width, int height);

}  // namespace DrawFuncs
