// The display set-up: the aspect rule, the unit space it makes, an empty display, and the
// textured panel background.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shared/draw/display_setup.h"
#include "shared/draw/palette.h"
#include "shared/draw/primitives.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/feedback.h"
#include "tests/support/log_capture.h"
#include "tests/support/null_system.h"
#include "varnel/i_system.h"

using namespace DrawTest;
using TestSupport::LogCapture;

namespace {

// Only BindTexture matters to the toolkit; it records what it was asked to bind.
class BindRecorder : public TestSupport::NullSystem {
public:
    // Samples GL_TEXTURE_2D at the moment of the bind, so the panel test can tell texturing was
    // enabled before binding and not only set afterwards.
    void BindTexture(uint32_t texture) override {
        bound.push_back(texture);
        textureEnabledAtBind = glIsEnabled(GL_TEXTURE_2D);
    }

    // Every texture id requested, in call order; empty means BindTexture was never called.
    std::vector<uint32_t> bound;
    GLboolean textureEnabledAtBind = GL_FALSE;
};

class DisplaySetup : public DrawFixture {};

}  // namespace

// A side given as -1 is derived from the other with the aspect, truncating: 1000 high gives 789
// wide with the select-panel aspect, and 333 high gives 262, not 263. Zero counts as given, so {0,
// 600} is left as it is, and no case may log anything.
TEST(AspectRule, CompletesTheMissingSide) {
    struct Case {
        int w, h;
        float aspect;
        int expectW, expectH;
        const char* what;
    };
    const Case cases[] = {
        {-1, 600, DrawFuncs::kAspectDisplayUnit, 800, 600, "display unit by height"},
        {800, -1, DrawFuncs::kAspectDisplayUnit, 800, 600, "display unit by width"},
        {1024, -1, DrawFuncs::kAspectDisplayUnit, 1024, 768, "display unit 1024 wide"},
        {-1, 1000, DrawFuncs::kAspectDisplaySelectPanel, 789, 1000, "display select panel"},
        {-1, 333, DrawFuncs::kAspectDisplaySelectPanel, 262, 333, "truncated to whole pixels"},
        {-1, 500, DrawFuncs::kAspectStabTrim, 200, 500, "stabiliser trim"},
        {640, 200, DrawFuncs::kAspectDisplayUnit, 640, 200, "both given: kept"},
        {0, 600, DrawFuncs::kAspectDisplayUnit, 0, 600, "zero is not negative"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a log line is blamed on the case that made it.
        LogCapture capture;
        int w = c.w, h = c.h;
        DrawFuncs::applyAspectRule(w, h, c.aspect);
        EXPECT_EQ(w, c.expectW) << c.what;
        EXPECT_EQ(h, c.expectH) << c.what;
        EXPECT_TRUE(capture.Lines().empty()) << c.what;
    }
}

// With neither side positive there is nothing to derive from: both sides stay as given and exactly
// one error line naming them is logged.
TEST(AspectRule, NeitherSidePositiveIsLoggedAndKept) {
    struct Case {
        int w, h;
        const char* message;
    };
    const Case cases[] = {
        {0, 0, "error: Incorrect aspect ratio (0x0)."},
        {-1, -1, "error: Incorrect aspect ratio (-1x-1)."},
        {-5, 0, "error: Incorrect aspect ratio (-5x0)."},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        int w = c.w, h = c.h;
        DrawFuncs::applyAspectRule(w, h, DrawFuncs::kAspectDisplayUnit);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(capture.Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(DisplaySetup, UnitSpaceIsTheDisplayHeightWithYDown) {
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5.0f, 5.0f, 0.0f);  // a leftover the set-up must replace
    int w = -1, h = 150;
    // setupDisplay completes the width from the height (150 gives 200), sets the viewport at the
    // given origin and loads a projection in which one unit spans the display height.
    DrawFuncs::setupDisplay(10, 20, w, h, DrawFuncs::kAspectDisplayUnit);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 200, 150}));

    struct Case {
        float unitX, unitY, windowX, windowY;
    };
    // Window y counts up from the viewport's bottom edge at 20, so unit y 0 lands at 20 + 150 =
    // 170 and unit y 1 at 20; unit x 4/3 is 200 pixels past the left edge at 10.
    const Case cases[] = {
        {0, 0, 10, 170},                  // top left
        {4.0f / 3.0f, 1, 210, 20},        // bottom right: x runs to width / height
        {0.5f, 0.5f, 10 + 75, 20 + 75},   // one unit is the height
    };
    // Feedback returns each point's window coordinates without rasterising, so positions are
    // compared to within kPixelTolerance instead of by pixels.
    auto points = CaptureFeedback([&] {
        glBegin(GL_POINTS);
        for (const Case& c : cases) glVertex2f(c.unitX, c.unitY);
        glEnd();
    });
    ASSERT_EQ(points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(points[i].vertices[0].x, cases[i].windowX, kPixelTolerance) << "point " << i;
        EXPECT_NEAR(points[i].vertices[0].y, cases[i].windowY, kPixelTolerance) << "point " << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A zero-sized display still logs the aspect error and gets a 0 x 0 viewport; nothing drawn
// afterwards, even a quad far outside the unit square, may change a pixel of the cleared back
// buffer.
TEST_F(DisplaySetup, EmptyDisplayDrawsNothing) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    LogCapture capture;
    int w = 0, h = 0;
    DrawFuncs::setupDisplay(30, 40, w, h, DrawFuncs::kAspectDisplayUnit);
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: Incorrect aspect ratio (0x0)."});
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{30, 40, 0, 0}));
    DrawFuncs::setColor(DrawFuncs::kColorWhite);
    DrawFuncs::fillCircle(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(-10, -10);
    glVertex2f(10, -10);
    glVertex2f(10, 10);
    glVertex2f(-10, 10);
    glEnd();
    // Drawing must be complete before the back buffer is read back.
    glFinish();
    std::vector<unsigned char> pixels = gl.ReadBackBufferRgb();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// drawPanelTexture must enable texturing, bind the id through the system, cover the whole viewport
// with one quad and disable texturing again; the quad comes back from feedback as two triangles.
TEST_F(DisplaySetup, PanelTextureCoversTheDisplayTopRowFirst) {
    BindRecorder system;
    auto polygons = Polygons(CaptureFeedback([&] { DrawFuncs::drawPanelTexture(&system, 42, kWidth, kHeight); }));
    EXPECT_EQ(system.bound, std::vector<uint32_t>{42});
    EXPECT_TRUE(system.textureEnabledAtBind);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    ASSERT_EQ(polygons.size(), 2u);
    struct Corner {
        float x, y, s, t;
    };
    // Window pixels (origin bottom left) and their texture coordinates.
    const Corner corners[] = {
        {0, kHeight, 0, 1},       // top left
        {kWidth, kHeight, 1, 1},  // top right
        {kWidth, 0, 1, 0},        // bottom right
        {0, 0, 0, 0},             // bottom left
    };
    // The two triangles share a diagonal, so merging their vertices leaves only the four display
    // corners.
    std::vector<FeedbackVertex> vertices = DistinctPolygonVertices(polygons);
    ASSERT_EQ(vertices.size(), 4u);
    // Each corner is located by position, since feedback need not keep the order the quad was
    // given in; t runs from 1 at the window's top to 0 at its bottom.
    for (const Corner& corner : corners) {
        auto match = std::find_if(vertices.begin(), vertices.end(), [&](const FeedbackVertex& v) {
            return std::fabs(v.x - corner.x) < kPixelTolerance && std::fabs(v.y - corner.y) < kPixelTolerance;
        });
        ASSERT_NE(match, vertices.end()) << corner.x << ", " << corner.y;
        EXPECT_NEAR(match->s, corner.s, 1e-5);
        EXPECT_NEAR(match->t, corner.t, 1e-5);
        // Green shows through transparent texels.
        EXPECT_EQ(match->r, 0.0f);
        EXPECT_EQ(match->g, 1.0f);
        EXPECT_EQ(match->b, 0.0f);
    }
}

// A texture id of -1, or a null system, produces no primitives, and with -1 nothing is bound.
TEST_F(DisplaySetup, PanelWithoutTextureDrawsNothing) {
    BindRecorder system;
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawPanelTexture(&system, -1, kWidth, kHeight); }).empty());
    EXPECT_TRUE(system.bound.empty());
    EXPECT_TRUE(CaptureFeedback([&] { DrawFuncs::drawPanelTexture(nullptr, 3, kWidth, kHeight); }).empty());
}
