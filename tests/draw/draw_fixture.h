// A drawing test's set-up: an OpenGL context on a private Xvfb, a 400 x 200 viewport in unit
// space (so one unit is 200 pixels), and the conversion of unit points to window pixels.
#pragma once

#include <gtest/gtest.h>

#include "shared/draw/display_setup.h"
#include "tests/support/gl_test_context.h"

namespace DrawTest {

constexpr float kPixelTolerance = 2e-3f;

class DrawFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 200;

    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        DrawFuncs::setupViewport(0, 0, kWidth, kHeight);
    }

    /// Window pixel coordinates (origin bottom left) of a point in unit space (y down).
    static float WinX(double unitX) { return static_cast<float>(unitX * kHeight); }
    static float WinY(double unitY) { return static_cast<float>(kHeight - unitY * kHeight); }

    TestSupport::GlTestContext gl{kWidth, kHeight};
};

}  // namespace DrawTest
