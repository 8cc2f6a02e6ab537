// Parses the GL_2D feedback buffer: tokens followed by x, y pairs.
#include "tests/resources/gl_feedback.h"

#include <GL/gl.h>

#include <cmath>

namespace ResourceTests {

// In feedback mode nothing is rasterised: GL writes a token and its vertex data into the buffer
// for each primitive. Switching back to GL_RENDER returns how many floats were written, or a
// negative count when the buffer was too small.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw) {
    // 1 << 22 floats is 4,194,304 values, 16 MiB.
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> primitives;
    if (used < 0) return primitives;  // overflow: the caller sees nothing and fails
    auto point = [&](GLint at) { return FeedbackPoint{buffer[at], buffer[at + 1]}; };
    for (GLint at = 0; at < used;) {
        // Tokens are stored as floats, so each record's first value is cast back to compare it
        // with the GL token constants.
        GLint token = static_cast<GLint>(buffer[at++]);
        FeedbackPrimitive primitive;
        if (token == GL_POINT_TOKEN) {
            primitive.kind = FeedbackPrimitive::kPoint;
            primitive.points.push_back(point(at));
            at += 2;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            primitive.kind = FeedbackPrimitive::kLine;
            // Line and line-reset records share one layout: two vertices, four floats.
            primitive.points = {point(at), point(at + 2)};
            at += 4;
        } else if (token == GL_POLYGON_TOKEN) {
            primitive.kind = FeedbackPrimitive::kPolygon;
            // A polygon record carries its vertex count first, so a triangle takes 1 + 1 + 6 = 8
            // floats in all.
            GLint count = static_cast<GLint>(buffer[at++]);
            for (GLint i = 0; i < count; ++i, at += 2) primitive.points.push_back(point(at));
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            // The pass-through value is skipped and produces no primitive.
            at += 1;
            continue;
        } else {
            continue;  // bitmap and pixel tokens are not drawn by the code under test
        }
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

void SetPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per pixel, with y growing upward from the bottom edge.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<FeedbackPoint> AllPoints(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<FeedbackPoint> points;
    for (const FeedbackPrimitive& primitive : primitives)
        points.insert(points.end(), primitive.points.begin(), primitive.points.end());
    return points;
}

// Shoelace formula: the summed cross products give twice the signed area, made positive per
// polygon. For the square (0,0),(2,0),(2,2),(0,2) the terms are 0, 4, 4 and 0, which sum to 8, so
// the area is 4.
double PolygonArea(const std::vector<FeedbackPrimitive>& primitives) {
    double total = 0.0;
    for (const FeedbackPrimitive& primitive : primitives) {
        if (primitive.kind != FeedbackPrimitive::kPolygon) continue;
        double twice = 0.0;
        const auto& p = primitive.points;
        for (size_t i = 0; i < p.size(); ++i) {
            const FeedbackPoint& a = p[i];
            // The modulo pairs the last vertex with the first, closing the polygon.
            const FeedbackPoint& b = p[(i + 1) % p.size()];
            // Products in double keep float rounding out of the sum.
            twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        total += std::fabs(twice) / 2.0;
    }
    return total;
}

}  // namespace ResourceTests
