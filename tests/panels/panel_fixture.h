// What the tests of the on-screen panels share: a host that answers block requests from a table
// and hands out the test font, and a drawing context whose pixels are read back and sorted by
// colour in display units.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <memory>
#include <vector>

#include "tests/draw/test_font.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"

namespace PanelTest {

/// A host whose bus is a table of blocks; it remembers every block ID asked for, in order.
class BlockTableSystem : public TestSupport::NullSystem {
public:
    std::shared_ptr<Font> GetFont(int32_t) override { return font; }
    bool GetData(int32_t id, void** out) override {
        asked.push_back(id);
        auto found = blocks.find(id);
        if (found == blocks.end()) return false;
        if (out) *out = found->second;
        return true;
    }

    std::map<int32_t, void*> blocks;
    std::vector<int32_t> asked;
    std::shared_ptr<Font> font;
};

struct Rgb {
    int r, g, b;
};

// Exact palette and instrument colours (no smoothing in the test context).
constexpr Rgb kSky{0, 101, 204};
constexpr Rgb kGround{101, 51, 0};
constexpr Rgb kAmber{255, 179, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kLightGrey{217, 217, 217};
constexpr Rgb kDarkGrey{69, 69, 69};

/// A window of width x height pixels on a private Xvfb, cleared black, with the test font.
class PanelCanvas : public ::testing::Test {
protected:
    PanelCanvas(int width, int height) : gl(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(gl.Ok());
        host.font = DrawTest::MakeTestFont();
        ASSERT_TRUE(host.font);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    /// Reads what was drawn; the probes below look at this picture.
    void Capture() {
        glFinish();
        pixels = gl.ReadBackBufferRgb();
    }

    /// Colour at display units (x, y) of a display drawn over the whole window, y down.
    Rgb At(float x, float y) const {
        const int column = static_cast<int>(x * gl.Height());
        const int row = static_cast<int>(y * gl.Height());
        if (column < 0 || row < 0 || column >= gl.Width() || row >= gl.Height()) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(row) * gl.Width() + column) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    static bool Near(Rgb a, Rgb b) {
        return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
    }

    /// Pixels of a colour inside the display-unit rectangle (x0, y0)..(x1, y1).
    int Count(Rgb colour, float x0, float y0, float x1, float y1) const {
        int count = 0;
        const float h = static_cast<float>(gl.Height());
        for (int row = static_cast<int>(y0 * h); row < static_cast<int>(y1 * h); ++row)
            for (int column = static_cast<int>(x0 * h); column < static_cast<int>(x1 * h); ++column) {
                if (row < 0 || column < 0 || row >= gl.Height() || column >= gl.Width()) continue;
                const size_t i = (static_cast<size_t>(row) * gl.Width() + column) * 3;
                if (Near({pixels[i], pixels[i + 1], pixels[i + 2]}, colour)) ++count;
            }
        return count;
    }

    TestSupport::GlTestContext gl;
    BlockTableSystem host;
    std::vector<unsigned char> pixels;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace PanelTest
