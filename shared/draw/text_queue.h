// The quads a TextBatch holds back: glyph and background quads of the atlas writers, already in
// clip space with their colour, in one vertex array per thread, drawn in one call when the last
// batch ends, when the atlas texture or the viewport, scissor or stencil test a print sees
// changes, or when the array is full. Internal to the text writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DrawFuncs {

/// What a print reads of the transform, once: the matrices (column-major) and the viewport.
struct TextView {
    float modelview[16];
    float projection[16];
    int viewport[4];
};

/// Reads the current matrices and viewport (three glGet calls).
void readTextView(TextView* view);

/// Window pixels of one unit of the view's modelview space (the mean of its two axes).
float pixelsPerUnit(const TextView& view);

/// One quad in unit space: corners (x0, y0), (x1, y0), (x1, y1), (x0, y1) with texture
/// coordinates (s0, t0), (s1, t0), (s1, t1), (s0, t1).
struct TextQuad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
};

class TextQueue {
public:
    /// The most quads one print adds: a full glPrint line.
    static constexpr size_t kMostQuadsPerPrint = 255;
    /// Quads held before a draw; a full flight deck's labels fit in about two arrays.
    static constexpr size_t kCapacityQuads = 4096;

    /// This thread's queue. The vertex array is made on the first batch and kept for the thread.
    static TextQueue& forThread();

    /// Batches alive on this thread.
    int depth() const { return batchDepth; }
    void enterBatch();
    /// Draws what is held when the last batch ends.
    void leaveBatch();

    /// Starts a print of at most quadCount quads sampled from texture, in view's transform: draws
    /// what is held first when the texture, viewport, scissor or stencil test changed or the
    /// array has no room. Reads the scissor and stencil state (two or three glGet calls).
    void beginPrint(uint32_t texture, const TextView& view, size_t quadCount);
    /// The colour of the quads that follow.
    void setColor(const float rgba[4]);
    /// Adds a quad, transformed by the print's matrices. At most quadCount per beginPrint.
    void addQuad(const TextQuad& quad);

    /// Draws the held quads with the atlas state and the clipping their prints saw, then puts
    /// back every state it set (matrices, texturing, blending, colour, arrays, clipping).
    void flush();

private:
    struct Vertex {
        float position[4];
        float texCoord[2];
        float color[4];
    };
    // What the held quads need to look as they would have when printed.
    struct Run {
        uint32_t texture = 0;
        int viewport[4] = {};
        bool stencilTest = false;
        bool scissorTest = false;
        int scissorBox[4] = {};
        bool operator==(const Run& other) const;
    };

    void drawArrays();

    int batchDepth = 0;
    std::vector<Vertex> vertices;
    size_t count = 0;
    Run run;
    float clip[16] = {};
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace DrawFuncs
