// OpenGL feedback mode for tests: what a drawing call would rasterise, as window-coordinate
// points, lines and polygons, with no pixels involved.
#pragma once

#include <functional>
#include <vector>

namespace ResourceTests {

struct FeedbackPoint {
    float x = 0.0f;
    float y = 0.0f;
};

struct FeedbackPrimitive {
    enum Kind { kPoint, kLine, kPolygon } kind = kPoint;
    std::vector<FeedbackPoint> points;
};

/// Runs `draw` in feedback mode (GL_2D) on the current context and returns its primitives.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw);

/// Sets a pixel-exact projection: window pixels, origin bottom left, identity model-view.
void SetPixelProjection(int width, int height);

/// Every vertex of the primitives.
std::vector<FeedbackPoint> AllPoints(const std::vector<FeedbackPrimitive>& primitives);
/// Sum of the polygons' areas (each polygon's absolute area).
double PolygonArea(const std::vector<FeedbackPrimitive>& primitives);

}  // namespace ResourceTests
