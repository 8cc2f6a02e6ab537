// Captures what a drawing call sends to the rasteriser through OpenGL feedback mode, as window
// coordinates (origin bottom left) with colour and texture coordinates per vertex.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

namespace DrawTest {

struct FeedbackVertex {
    float x, y, z;
    float r, g, b, a;
    float s, t;
};

struct FeedbackPrimitive {
    /// GL_POINT_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN or GL_POLYGON_TOKEN.
    GLenum token;
    std::vector<FeedbackVertex> vertices;

    bool IsLine() const { return token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN; }
    bool IsPolygon() const { return token == GL_POLYGON_TOKEN; }
};

/// Runs draw in feedback mode and returns the primitives it produced (empty on overflow, with a
/// test failure).
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw);

/// Only the lines, or only the polygons, of a capture.
std::vector<FeedbackPrimitive> Lines(const std::vector<FeedbackPrimitive>& primitives);
std::vector<FeedbackPrimitive> Polygons(const std::vector<FeedbackPrimitive>& primitives);

/// Distinct polygon vertices in first-seen order (a polygon may come back as triangles).
std::vector<FeedbackVertex> DistinctPolygonVertices(const std::vector<FeedbackPrimitive>& primitives,
                                                    float tolerance = 1e-3f);

/// Smallest and largest x and y over all vertices of the primitives.
struct Bounds {
    float minX, minY, maxX, maxY;
};
Bounds BoundsOf(const std::vector<FeedbackPrimitive>& primitives);

}  // namespace DrawTest
