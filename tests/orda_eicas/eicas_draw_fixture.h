// A drawing test of the engine display: a 1024 x 768 display unit on a private Xvfb with the page
// in its right half (the captain's inboard unit at start-up), the test font, and probes that map
// page units (and section and dial frames) to window pixels and look for what was drawn there.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "plugins/orda/eicas/eicas_screen.h"
#include "tests/draw/feedback.h"
#include "tests/orda_eicas/eicas_fake_system.h"
#include "tests/support/gl_test_context.h"

namespace EicasTest {

/// A point in page units (y down).
struct Point {
    float x, y;
};

class EicasDraw : public ::testing::Test {
protected:
    static constexpr int kDisplayWidth = 1024;
    static constexpr int kDisplayHeight = 768;
    static constexpr PixelRect kDisplay = {0, 0, kDisplayWidth, kDisplayHeight};
    static constexpr PixelRect kRegion = {kDisplayWidth / 2, 0, kDisplayWidth / 2, kDisplayHeight};

    void SetUp() override;
    void TearDown() override;

    /// The page's right bound in this region.
    static float R() { return 0.5f * kDisplayWidth / kDisplayHeight; }

    /// One simulation step, as the display unit calls it.
    void Step() { screen->Simulate(0.01f); }
    /// One frame drawn as the display unit draws it; what reached the rasteriser.
    std::vector<DrawTest::FeedbackPrimitive> Frame();
    /// One frame drawn to the back buffer; its RGB bytes, rows top-down.
    std::vector<unsigned char> Pixels();
    /// RGB of the pixel under a page point in pixels read by Pixels().
    static void PixelAt(const std::vector<unsigned char>& rgb, Point p, unsigned char out[3]);

    /// Window coordinates of a page point.
    static float WinX(float pageX) { return kRegion.x + pageX * kDisplayHeight; }
    static float WinY(float pageY) { return kRegion.y + kRegion.height - pageY * kDisplayHeight; }

    /// Page points of the sections' frames.
    static Point Primary(float x, float y) { return {0.445f * x, 0.445f * y}; }
    static float PrimaryRight() { return R() * 1.1235955f; }
    static Point Secondary(float x, float y) { return {0.445f * x, 0.365f + 0.445f * y}; }
    static Point Status(float x, float y) { return {R() / 2 + 0.31f * x, 0.01f + 0.31f * y}; }
    static Point Flaps(float x, float y) { return {0.603f * R() + 0.2f * x, 0.435f + 0.2f * y}; }
    static Point Fuel(float x, float y) { return {R() / 2 + 0.22f * x, 0.78f + 0.22f * y}; }
    static float FuelRight() { return R() * 2.2727273f; }

    /// Vertices of primitives in a palette colour (lines or polygons) inside a page rectangle.
    static int CountIn(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, bool polygons,
                       Point topLeft, Point bottomRight);
    /// Whether a line of the palette colour runs from a (within a pixel) to b.
    static bool HasLine(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, Point a, Point b);
    /// Whether a polygon of the colour has a vertex within a pixel of p.
    static bool HasPolygonVertex(const std::vector<DrawTest::FeedbackPrimitive>& primitives, unsigned color, Point p);

    TestSupport::GlTestContext gl{kDisplayWidth, kDisplayHeight};
    FakeSystem system;
    std::unique_ptr<EicasScreen> screen;
};

}  // namespace EicasTest
