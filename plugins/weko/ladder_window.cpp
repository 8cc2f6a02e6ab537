// The two upper corners of the sphere frame, as triangle fans from each corner to the ladder
// window's rim.
#include "plugins/weko/ladder_window.h"

#include <cmath>

#include "plugins/weko/standby_layout.h"

namespace Weko {

namespace {

constexpr double kPiD = 3.14159265358979323846;
// The half disc is the toolkit's sector from 0 to this angle; its steps follow from it.
constexpr float kHalfTurn = 3.14159265f;
constexpr double kSectorStep = kPiD / 35.0;

// The frame less its upper corners is the window only while the disc spans the frame's width and
// the rectangle below it reaches the frame's bottom.
static_assert(kAttitudeCentreX == kLadderRadius && kAttitudeWidth == 2.0f * kLadderRadius,
              "the ladder's half disc spans the sphere frame");
static_assert(kAttitudeCentreY + kLadderDepth >= 1.0f, "the ladder's rectangle reaches the frame's bottom");

// Whole steps of the sector's rim; vertex steps + 1 is the one at exactly the end angle.
int rimSteps() {
    return static_cast<int>(std::trunc((static_cast<double>(kHalfTurn) - 0.0f) / kSectorStep));
}

// Rim vertex i of the half disc in the sphere's frame, from the right end over the top to the
// left, computed with the sector's own arithmetic (angle from +x plus a quarter turn, sine for x,
// cosine for y) so that the corners meet the disc edge for edge.
void rimVertex(int i, int steps, float* x, float* y) {
    const double quarter = kPiD / 2.0;
    const double t = i <= steps ? 0.0f + i * kSectorStep + quarter : static_cast<double>(kHalfTurn) + quarter;
    *x = kAttitudeCentreX + kLadderRadius * static_cast<float>(std::sin(t));
    *y = kAttitudeCentreY + kLadderRadius * static_cast<float>(std::cos(t));
}

}  // namespace

void markOutsideLadderWindow(GLint value) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, value, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    const int steps = rimSteps();
    // The corners split at the last rim vertex right of the top.
    const int top = steps / 2;
    float splitX, splitY;
    rimVertex(top, steps, &splitX, &splitY);
    // Each corner sees its quarter of the rim whole (the frame's side is a tangent of the disc),
    // so a fan from the corner covers the corner region once.
    glBegin(GL_TRIANGLES);
    float x0, y0, x1, y1;
    for (int i = 0; i < top; ++i) {  // right corner: rim from the right end to the split
        rimVertex(i, steps, &x0, &y0);
        rimVertex(i + 1, steps, &x1, &y1);
        glVertex2f(kAttitudeWidth, 0.0f);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
    }
    for (int i = top; i <= steps; ++i) {  // left corner: from the split to the left end
        rimVertex(i, steps, &x0, &y0);
        rimVertex(i + 1, steps, &x1, &y1);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
    }
    // The strip above the split vertex, to the frame's top edge.
    glVertex2f(kAttitudeWidth, 0.0f);
    glVertex2f(splitX, splitY);
    glVertex2f(splitX, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(splitX, 0.0f);
    glVertex2f(splitX, splitY);
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace Weko
