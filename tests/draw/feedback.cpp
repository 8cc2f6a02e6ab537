// Feedback-mode capture and the small queries the drawing tests make on it.
#include "tests/draw/feedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace DrawTest {

namespace {

// Room for 2^21 floats, about 190,000 vertices at 11 floats each; anything larger makes
// glRenderMode report a negative count.
constexpr int kBufferFloats = 1 << 21;
// GL_3D_COLOR_TEXTURE in RGBA mode: x y z, r g b a, s t r q.
constexpr int kVertexFloats = 11;

// Reads one vertex at at and moves at past it; returns false without moving when fewer than 11
// written floats remain. Only the first nine are kept (x y z, r g b a, s t), dropping the texture
// r and q.
bool ReadVertex(const std::vector<GLfloat>& buffer, int count, int& at, FeedbackVertex& vertex) {
    if (at + kVertexFloats > count) return false;
    const GLfloat* v = &buffer[at];
    vertex = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    at += kVertexFloats;
    return true;
}

}  // namespace

std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(kBufferFloats);
    glFeedbackBuffer(kBufferFloats, GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode ends the capture and returns how many floats were written, counted
    // from the start of buffer.
    const int count = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> primitives;
    if (count < 0) {
        ADD_FAILURE() << "feedback buffer overflow";
        return primitives;
    }
    int at = 0;
    while (at < count) {
        // Each record begins with its token stored as a float, and the token decides how many
        // vertices follow.
        const GLenum token = static_cast<GLenum>(buffer[at++]);
        FeedbackPrimitive primitive{token, {}};
        int vertices = 0;
        switch (token) {
            case GL_POINT_TOKEN:
            case GL_BITMAP_TOKEN:
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN:
                vertices = 1;
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                vertices = 2;
                break;
            // A polygon token is followed by its vertex count and then that many vertices; a count
            // cut off by the end of the data stops parsing with what was read so far.
            case GL_POLYGON_TOKEN:
                if (at >= count) return primitives;
                vertices = static_cast<int>(buffer[at++]);
                break;
            // A pass-through token carries one float of its own and no vertex, so it is skipped
            // without making a primitive.
            case GL_PASS_THROUGH_TOKEN:
                ++at;
                continue;
            default:
                ADD_FAILURE() << "unknown feedback token " << token;
                return primitives;
        }
        for (int i = 0; i < vertices; ++i) {
            FeedbackVertex vertex{};
            // A vertex cut off by the end of the written data stops parsing, and the partial
            // primitive is dropped.
            if (!ReadVertex(buffer, count, at, vertex)) return primitives;
            primitive.vertices.push_back(vertex);
        }
        primitives.push_back(primitive);
    }
    return primitives;
}

// Filters by token only; the primitives keep their captured order.
std::vector<FeedbackPrimitive> Lines(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<FeedbackPrimitive> out;
    std::copy_if(primitives.begin(), primitives.end(), std::back_inserter(out),
                 [](const FeedbackPrimitive& p) { return p.IsLine(); });
    return out;
}

std::vector<FeedbackPrimitive> Polygons(const std::vector<FeedbackPrimitive>& primitives) {
    std::vector<FeedbackPrimitive> out;
    std::copy_if(primitives.begin(), primitives.end(), std::back_inserter(out),
                 [](const FeedbackPrimitive& p) { return p.IsPolygon(); });
    return out;
}

// Two vertices within tolerance in both x and y count as one, and the first seen is kept with its
// colour and texture coordinates; each new vertex is compared with all kept ones, so the cost
// grows with the square of the count.
std::vector<FeedbackVertex> DistinctPolygonVertices(const std::vector<FeedbackPrimitive>& primitives,
                                                    float tolerance) {
    std::vector<FeedbackVertex> distinct;
    for (const FeedbackPrimitive& primitive : primitives) {
        if (!primitive.IsPolygon()) continue;
        for (const FeedbackVertex& v : primitive.vertices) {
            bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const FeedbackVertex& d) {
                return std::fabs(d.x - v.x) <= tolerance && std::fabs(d.y - v.y) <= tolerance;
            });
            if (!seen) distinct.push_back(v);
        }
    }
    return distinct;
}

Bounds BoundsOf(const std::vector<FeedbackPrimitive>& primitives) {
    // Starts inverted so the first vertex sets every bound; with no vertices the result stays at
    // plus and minus 1e30, minimum above maximum.
    Bounds bounds{1e30f, 1e30f, -1e30f, -1e30f};
    for (const FeedbackPrimitive& primitive : primitives)
        for (const FeedbackVertex& v : primitive.vertices) {
            bounds.minX = std::min(bounds.minX, v.x);
            bounds.minY = std::min(bounds.minY, v.y);
            bounds.maxX = std::max(bounds.maxX, v.x);
            bounds.maxY = std::max(bounds.maxY, v.y);
        }
    return bounds;
}

}  // namespace DrawTest
