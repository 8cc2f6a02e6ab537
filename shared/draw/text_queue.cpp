// The held quads go to the rasteriser as one client vertex array: a software rasteriser's cost is
// per draw call and per state change, and a run of labels then pays both once.
#include "shared/draw/text_queue.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace DrawFuncs {

// The matrices arrive column-major, so element (row, column) sits at index 4 * column + row;
// pixelsPerUnit and beginPrint both index them that way.
void readTextView(TextView* view) {
    glGetFloatv(GL_MODELVIEW_MATRIX, view->modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, view->projection);
    glGetIntegerv(GL_VIEWPORT, view->viewport);
}

float pixelsPerUnit(const TextView& view) {
    const float* modelview = view.modelview;
    const float* projection = view.projection;
    // Projects the image of one modelview axis through the upper-left 2x2 of the projection only,
    // so translation and w take no part. Clip units become pixels at half the viewport size.
    // Example: identity modelview, projection[0] = 2/640, viewport width 640 gives 2/640 * 320 = 1
    // pixel per unit on x.
    auto axisPixels = [&](int column) {
        const float vx = modelview[4 * column], vy = modelview[4 * column + 1];
        const float clipX = projection[0] * vx + projection[4] * vy;
        const float clipY = projection[1] * vx + projection[5] * vy;
        return std::hypot(clipX * view.viewport[2] * 0.5f, clipY * view.viewport[3] * 0.5f);
    };
    // Geometric mean of the two axes: axes of 2 and 8 pixels give 4.
    return std::sqrt(axisPixels(0) * axisPixels(1));
}

bool TextQueue::Run::operator==(const Run& other) const {
    // The scissor box counts only while the scissor test is on, so a box moved with the test off
    // does not split a run.
    return texture == other.texture && std::memcmp(viewport, other.viewport, sizeof(viewport)) == 0 &&
           stencilTest == other.stencilTest && scissorTest == other.scissorTest &&
           (!scissorTest || std::memcmp(scissorBox, other.scissorBox, sizeof(scissorBox)) == 0);
}

TextQueue& TextQueue::forThread() {
    // Each render thread draws into its own context.
    thread_local TextQueue queue;
    return queue;
}

void TextQueue::enterBatch() {
    // The array is sized once, 4096 quads of 4 vertices, and kept; later batches find it non-empty
    // and allocate nothing.
    if (vertices.empty()) vertices.resize(kCapacityQuads * 4);
    ++batchDepth;
}

void TextQueue::leaveBatch() {
    // An unmatched leave is ignored, so the depth never goes below zero.
    if (batchDepth == 0) return;
    if (--batchDepth == 0) flush();
}

void TextQueue::beginPrint(uint32_t texture, const TextView& view, size_t quadCount) {
    Run next;
    next.texture = texture;
    std::memcpy(next.viewport, view.viewport, sizeof(next.viewport));
    next.stencilTest = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    next.scissorTest = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (next.scissorTest) glGetIntegerv(GL_SCISSOR_BOX, next.scissorBox);
    // count holds vertices, so room is checked against 4 per quad. Example: 16380 held plus 2
    // quads is 16388, over 16384, so it flushes. With nothing held the old run is not compared.
    if (count > 0 && (!(next == run) || count + 4 * quadCount > vertices.size())) flush();
    // Set only after the flush, which still draws with the previous run's texture and clipping.
    run = next;
    // Clip space: projection times modelview, so neither matrix needs to stay until the draw.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // clip = projection * modelview: entry (row, column) sums projection(row, k) *
            // modelview(k, column).
            for (int k = 0; k < 4; ++k) sum += view.projection[4 * k + row] * view.modelview[4 * column + k];
            clip[4 * column + row] = sum;
        }
}

void TextQueue::setColor(const float rgba[4]) {
    std::memcpy(color, rgba, sizeof(color));
}

void TextQueue::addQuad(const TextQuad& quad) {
    // A print never adds more than it announced; a full array is drawn rather than overrun.
    if (count + 4 > vertices.size()) {
        // Without a batch ever entered the array is empty and the quad is dropped rather than
        // written.
        if (vertices.empty()) return;
        // After a flush count is 0, so the quad goes in at the start.
        flush();
    }
    const float corners[4][4] = {{quad.x0, quad.y0, quad.s0, quad.t0},
                                 {quad.x1, quad.y0, quad.s1, quad.t0},
                                 {quad.x1, quad.y1, quad.s1, quad.t1},
                                 {quad.x0, quad.y1, quad.s0, quad.t1}};
    for (const auto& corner : corners) {
        Vertex& vertex = vertices[count++];
        for (int row = 0; row < 4; ++row)
            vertex.position[row] = clip[row] * corner[0] + clip[4 + row] * corner[1] + clip[12 + row];
        vertex.texCoord[0] = corner[2];
        vertex.texCoord[1] = corner[3];
        // Each vertex carries its colour, so colour changes between prints cost no state change at
        // the draw.
        std::memcpy(vertex.color, color, sizeof(color));
    }
}

void TextQueue::drawArrays() {
    const GLsizei vertexCount = static_cast<GLsizei>(count);
    // A buffer object bound for arrays would take the pointers as offsets into it.
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    // A bound array buffer would turn the pointers into offsets, so the vertices are sent one by
    // one instead.
    if (arrayBuffer != 0) {
        glBegin(GL_QUADS);
        for (size_t i = 0; i < count; ++i) {
            glColor4fv(vertices[i].color);
            glTexCoord2fv(vertices[i].texCoord);
            glVertex4fv(vertices[i].position);
        }
        glEnd();
        return;
    }
    // The push puts back every array enable and pointer the draw changes.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Any other array left on would also be read per vertex.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
    glDisableClientState(GL_FOG_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The three pointers share the Vertex stride into one interleaved array.
    glVertexPointer(4, GL_FLOAT, sizeof(Vertex), vertices[0].position);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), vertices[0].texCoord);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), vertices[0].color);
    glDrawArrays(GL_QUADS, 0, vertexCount);
    glPopClientAttrib();
}

void TextQueue::flush() {
    if (count == 0) return;

    // The state around the batch, put back after the draw.
    GLint viewport[4], binding = 0, environment = GL_MODULATE, matrixMode = GL_MODELVIEW, scissorBox[4] = {};
    GLfloat colour[4], modelview[16], projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean textureOn = glIsEnabled(GL_TEXTURE_2D);
    const GLboolean blendOn = glIsEnabled(GL_BLEND);
    const bool stencilOn = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    const bool scissorOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // The box is read only when the run used it, since it is compared only then.
    if (run.scissorTest) glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    // The clipping the prints saw: the viewport, scissor and stencil test of the first of them.
    const bool viewportMoved = std::memcmp(viewport, run.viewport, sizeof(viewport)) != 0;
    const bool boxMoved = run.scissorTest && std::memcmp(scissorBox, run.scissorBox, sizeof(scissorBox)) != 0;
    if (viewportMoved) glViewport(run.viewport[0], run.viewport[1], run.viewport[2], run.viewport[3]);
    if (stencilOn != run.stencilTest) run.stencilTest ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    if (scissorOn != run.scissorTest) run.scissorTest ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    if (boxMoved) glScissor(run.scissorBox[0], run.scissorBox[1], run.scissorBox[2], run.scissorBox[3]);

    // The atlas: its coverage scales the alpha of each quad's colour.
    if (!textureOn) glEnable(GL_TEXTURE_2D);
    if (!blendOn) glEnable(GL_BLEND);
    if (environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (static_cast<uint32_t>(binding) != run.texture) glBindTexture(GL_TEXTURE_2D, run.texture);
    // Positions are already in clip space, so both matrices are identity for the draw.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    drawArrays();
    // Reset before the restores below, so the array starts empty whatever follows.
    count = 0;

    // The matrix mode is still modelview here, so this load restores the modelview first. The
    // states are then undone in the reverse order they were set.
    glLoadMatrixf(modelview);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(static_cast<GLenum>(matrixMode));
    if (static_cast<uint32_t>(binding) != run.texture) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
    if (environment != GL_MODULATE) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    if (!blendOn) glDisable(GL_BLEND);
    if (!textureOn) glDisable(GL_TEXTURE_2D);
    if (boxMoved) glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissorOn != run.scissorTest) scissorOn ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    if (stencilOn != run.stencilTest) stencilOn ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    if (viewportMoved) glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // A colour array leaves the current colour undefined.
    glColor4fv(colour);
}

}  // namespace DrawFuncs
