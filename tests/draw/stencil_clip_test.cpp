// The stencil clip, by reading back pixels: content shows only inside the window shape, the
// shape itself shows only when drawn visibly, and each clip starts afresh.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "shared/draw/palette.h"
#include "shared/draw/stencil_clip.h"
#include "tests/draw/draw_fixture.h"

using namespace DrawTest;

namespace {

void FillRect(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

class StencilClip : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        GLint stencilBits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        ASSERT_GE(stencilBits, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // RGB of the pixel whose centre is at unit point (x, y).
    std::vector<int> PixelAt(float x, float y) {
        if (pixels.empty()) {
            glFinish();
            pixels = gl.ReadBackBufferRgb();
        }
        const int column = static_cast<int>(x * kHeight), row = static_cast<int>(y * kHeight);
        const size_t at = (static_cast<size_t>(row) * kWidth + column) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    std::vector<unsigned char> pixels;
};

const std::vector<int> kBlack = {0, 0, 0};
const std::vector<int> kRed = {255, 0, 0};
const std::vector<int> kBlue = {0, 0, 255};

}  // namespace

TEST_F(StencilClip, ContentShowsOnlyInsideAnInvisibleWindow) {
    DrawFuncs::beginStencilClip(false);
    DrawFuncs::setColor(DrawFuncs::kColorBlue);
    FillRect(0.5f, 0.25f, 1.5f, 0.75f);
    DrawFuncs::useStencilClip(false);
    DrawFuncs::setColor(DrawFuncs::kColorRed);
    FillRect(0.0f, 0.0f, 2.0f, 1.0f);
    DrawFuncs::endStencilClip();

    EXPECT_EQ(PixelAt(1.0f, 0.5f), kRed);      // inside
    EXPECT_EQ(PixelAt(0.52f, 0.27f), kRed);    // just inside a corner
    EXPECT_EQ(PixelAt(0.2f, 0.5f), kBlack);    // left of the window
    EXPECT_EQ(PixelAt(1.0f, 0.1f), kBlack);    // above it
    EXPECT_EQ(PixelAt(1.8f, 0.9f), kBlack);    // below right

    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLboolean colorMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    for (GLboolean channel : colorMask) EXPECT_TRUE(channel);
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
}

TEST_F(StencilClip, VisibleWindowShowsBehindItsContent) {
    DrawFuncs::beginStencilClip(true);
    DrawFuncs::setColor(DrawFuncs::kColorBlue);
    FillRect(0.5f, 0.25f, 1.5f, 0.75f);
    DrawFuncs::useStencilClip(true);
    DrawFuncs::setColor(DrawFuncs::kColorRed);
    FillRect(1.0f, 0.0f, 2.0f, 1.0f);  // covers the window's right half and beyond
    DrawFuncs::endStencilClip();

    EXPECT_EQ(PixelAt(0.7f, 0.5f), kBlue);   // window, no content
    EXPECT_EQ(PixelAt(1.3f, 0.5f), kRed);    // window and content
    EXPECT_EQ(PixelAt(1.8f, 0.5f), kBlack);  // content outside the window
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StencilClip, EachClipStartsFromAClearedStencil) {
    DrawFuncs::beginStencilClip(false);
    FillRect(0.0f, 0.0f, 1.0f, 1.0f);  // left window
    DrawFuncs::useStencilClip(false);
    DrawFuncs::endStencilClip();

    DrawFuncs::beginStencilClip(false);
    FillRect(1.0f, 0.0f, 2.0f, 1.0f);  // right window
    DrawFuncs::useStencilClip(false);
    DrawFuncs::setColor(DrawFuncs::kColorRed);
    FillRect(0.0f, 0.0f, 2.0f, 1.0f);
    DrawFuncs::endStencilClip();

    EXPECT_EQ(PixelAt(0.5f, 0.5f), kBlack);  // the first window no longer lets content through
    EXPECT_EQ(PixelAt(1.5f, 0.5f), kRed);
}

TEST_F(StencilClip, ClearStaysInsideTheDisplay) {
    // Another display of the same window has marked its own stencil.
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    DrawFuncs::setupViewport(0, 0, kWidth / 2, kHeight);

    DrawFuncs::beginStencilClip(false);
    DrawFuncs::useStencilClip(false);
    DrawFuncs::endStencilClip();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    GLubyte inside = 9, outside = 9;
    glReadPixels(kWidth / 4, kHeight / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(3 * kWidth / 4, kHeight / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &outside);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 1);
}

TEST_F(StencilClip, CallersScissorBoundsTheClear) {
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, kHeight);

    DrawFuncs::beginStencilClip(false);
    DrawFuncs::useStencilClip(false);
    DrawFuncs::endStencilClip();
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);

    GLubyte inside = 9, outside = 9;
    glReadPixels(50, kHeight / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &inside);
    glReadPixels(150, kHeight / 2, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &outside);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 1);
}
