// The pitch ladder's window, marked by its outside: the pixels it leaves open must be those of a
// half disc of radius 0.415 over the sphere's centre and a rectangle 0.83 wide and 0.44 deep
// below it (down to the sphere frame's bottom), drawn with the toolkit's sector, at any display
// size.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "plugins/weko/ladder_window.h"
#include "plugins/weko/scissor_window.h"
#include "plugins/weko/standby_layout.h"
#include "shared/draw/draw_funcs.h"
#include "tests/support/gl_test_context.h"

namespace {

constexpr int kCanvas = 520;

// Stencil bit 1 of the canvas, one byte per pixel.
std::vector<unsigned char> ReadStencil() {
    std::vector<unsigned char> stencil(static_cast<size_t>(kCanvas) * kCanvas);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kCanvas, kCanvas, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
    for (unsigned char& s : stencil) s &= 1;
    return stencil;
}

// The standby display's sphere frame inside a display of w x h pixels at (x, y).
void EnterSphereFrame(int x, int y, int w, int h) {
    glDisable(GL_SCISSOR_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    DrawFuncs::setupViewport(x, y, w, h);
    glTranslatef(Weko::kAttitudeX, Weko::kAttitudeY, 0.0f);
    glScalef(Weko::kAttitudeScale, Weko::kAttitudeScale, 1.0f);
    glEnable(GL_STENCIL_TEST);
}

// The window as the two shapes it is made of, marked with 1.
std::vector<unsigned char> WindowByItsShapes(int x, int y, int w, int h) {
    EnterSphereFrame(x, y, w, h);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    DrawFuncs::fillSector(Weko::kLadderRadius, Weko::kAttitudeCentreX, Weko::kAttitudeCentreY, 0.0f, 3.14159265f);
    // The rectangle ends with the sphere's frame.
    glRectf(Weko::kAttitudeCentreX - Weko::kLadderRadius, Weko::kAttitudeCentreY,
            Weko::kAttitudeCentreX + Weko::kLadderRadius, std::min(1.0f, Weko::kAttitudeCentreY + Weko::kLadderDepth));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    return ReadStencil();
}

// The window as the ladder draws through it: inside the frame's scissor box, where the corners
// leave the stencil at 0. A full-canvas pass writes 1 exactly there.
std::vector<unsigned char> WindowByItsCorners(int x, int y, int w, int h) {
    EnterSphereFrame(x, y, w, h);
    {
        const Weko::ScissorWindow frame(0.0f, 0.0f, Weko::kAttitudeWidth, 1.0f);
        Weko::markOutsideLadderWindow(1);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_EQUAL, 0, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
        glRectf(-1.0f, -1.0f, 2.0f, 2.0f);
        // Leave only the open window marked: the corners (1) go back to 0.
        glStencilFunc(GL_ALWAYS, 0, 1);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
        Weko::markOutsideLadderWindow(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDisable(GL_STENCIL_TEST);
    return ReadStencil();
}

TEST(LadderWindow, CornersLeaveOpenExactlyTheHalfDiscAndRectangle) {
    TestSupport::GlTestContext gl(kCanvas, kCanvas);
    ASSERT_TRUE(gl.Ok());
    struct Case {
        int x, y, w, h;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 320, 320, "the shipped size"},
        {7, 13, 333, 257, "wider than high, off the origin"},
        {0, 0, 200, 311, "higher than wide"},
        {3, 2, 512, 512, "large"},
        {0, 0, 61, 61, "tiny"},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> shapes = WindowByItsShapes(c.x, c.y, c.w, c.h);
        const std::vector<unsigned char> corners = WindowByItsCorners(c.x, c.y, c.w, c.h);
        int open = 0, differ = 0;
        for (size_t i = 0; i < shapes.size(); ++i) {
            open += shapes[i];
            differ += shapes[i] != corners[i];

        }
        EXPECT_GT(open, c.w * c.h / 5) << c.what << ": the window is open somewhere";
        EXPECT_EQ(differ, 0) << c.what;
    }
}

}  // namespace
