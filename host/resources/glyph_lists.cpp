// Display lists from flattened glyph contours.
#include "host/resources/glyph_lists.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

namespace Resources {

namespace {

void OnBegin(GLenum type) { glBegin(type); }
void OnEnd() { glEnd(); }
// Registered only so that the tessellator emits independent triangles, never fans or strips:
// Mesa (22.x) crashes in feedback mode on display lists that mix primitive types.
void OnEdgeFlag(GLboolean /*boundary*/) {}
void OnVertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }

void OnCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4], void** out,
                        void* user) {
    *out = static_cast<GlyphTessellator*>(user)->NewVertex(coords[0], coords[1], coords[2]);
}

void OnError(GLenum /*error*/, void* user) { static_cast<GlyphTessellator*>(user)->Fail(); }

void EndWithAdvance(const GlyphShape& glyph) {
    glTranslatef(glyph.metrics.cellIncX, glyph.metrics.cellIncY, 0.0f);
}

}  // namespace

void CompileOutlineList(uint32_t list, const GlyphShape& glyph) {
    glNewList(list, GL_COMPILE);
    // Each loop is a strip back to its first point: Mesa (22.x) merges consecutive line loops
    // of a display list and then drops or crashes on them in feedback mode.
    for (const GlyphContour& contour : glyph.contours) {
        glBegin(GL_LINE_STRIP);
        for (const GlyphPoint& p : contour) glVertex2d(p.x, p.y);
        glVertex2d(contour.front().x, contour.front().y);
        glEnd();
    }
    EndWithAdvance(glyph);
    glEndList();
}

GlyphTessellator::GlyphTessellator() {
    GLUtesselator* tess = gluNewTess();
    if (!tess) return;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(OnEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    tessellator = tess;
}

GlyphTessellator::~GlyphTessellator() {
    if (tessellator) gluDeleteTess(static_cast<GLUtesselator*>(tessellator));
}

double* GlyphTessellator::NewVertex(double x, double y, double z) {
    combined.push_back({x, y, z});
    return combined.back().data();
}

bool GlyphTessellator::CompileFilledList(uint32_t list, const GlyphShape& glyph) {
    failed = false;
    combined.clear();
    // The tessellator keeps vertex pointers until the polygon ends.
    std::vector<std::array<double, 3>> points;
    size_t total = 0;
    for (const GlyphContour& contour : glyph.contours) total += contour.size();
    points.reserve(total);

    glNewList(list, GL_COMPILE);
    if (tessellator && total > 0) {
        auto* tess = static_cast<GLUtesselator*>(tessellator);
        gluTessBeginPolygon(tess, this);
        for (const GlyphContour& contour : glyph.contours) {
            if (contour.size() < 3) continue;
            gluTessBeginContour(tess);
            for (const GlyphPoint& p : contour) {
                points.push_back({p.x, p.y, 0.0});
                gluTessVertex(tess, points.back().data(), points.back().data());
            }
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
    }
    EndWithAdvance(glyph);
    glEndList();
    combined.clear();
    return tessellator != nullptr && !failed;
}

}  // namespace Resources
