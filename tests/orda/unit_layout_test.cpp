// Where a display unit puts its screens and its separator, for the sizes the host may pass.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/orda/framework/unit_layout.h"
#include "tests/support/log_capture.h"

using Orda::PixelRect;

namespace {

// A split of 0 gives A a third of the width, 1 gives A two thirds, 2 gives halves, and 3 gives A
// the full width with no B. In each case B takes what remains.
struct LayoutCase {
    const char* name;
    int32_t x, y, width, height, split;
    PixelRect unit;
    bool drawA;
    PixelRect a;
    bool drawB;
    PixelRect b;
    bool drawSeparator;
    PixelRect separator;
};

// Where a size is -1 it is completed at 4:3, so 600 high becomes 800 wide and 1024 wide becomes
// 768 high. The separator sits centred on the A/B boundary: 800 / 3 is 266, giving a bar of 8 at
// 262. Its width is 4 at 360 high and 10 at 768 high.
const LayoutCase kCases[] = {
    {"CODU thirds", 0, 700, 480, 360, 0, {0, 700, 480, 360}, true, {0, 700, 160, 360}, true, {160, 700, 320, 360},
     true, {158, 700, 4, 360}},
    {"FOODU two thirds", 1440, 700, 480, 360, 1, {1440, 700, 480, 360}, true, {1440, 700, 320, 360}, true,
     {1760, 700, 160, 360}, true, {1758, 700, 4, 360}},
    {"CIDU halves", 480, 700, 480, 360, 2, {480, 700, 480, 360}, true, {480, 700, 240, 360}, true,
     {720, 700, 240, 360}, true, {718, 700, 4, 360}},
    {"FOIDU full width, no separator", 960, 700, 480, 360, 3, {960, 700, 480, 360}, true, {960, 700, 480, 360},
     false, {960 + 480, 700, 0, 360}, false, {}},
    {"width -1 with height 600 is 800 wide", 0, 0, -1, 600, 0, {0, 0, 800, 600}, true, {0, 0, 266, 600}, true,
     {266, 0, 534, 600}, true, {262, 0, 8, 600}},
    {"height -1 with width 1024 is 768 high", 10, 20, 1024, -1, 2, {10, 20, 1024, 768}, true, {10, 20, 512, 768},
     true, {522, 20, 512, 768}, true, {517, 20, 10, 768}},
    {"a unit narrower than 100 pixels has no bar", 0, 0, 99, 80, 2, {0, 0, 99, 80}, true, {0, 0, 49, 80}, true,
     {49, 0, 50, 80}, false, {}},
};

}  // namespace

TEST(UnitLayout, ScreensAndSeparatorPerSplitAndSize) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Orda::UnitLayout layout = Orda::LayoutUnit(c.x, c.y, c.width, c.height, c.split);
        EXPECT_TRUE(layout.unit == c.unit);
        EXPECT_EQ(layout.drawA, c.drawA);
        if (c.drawA) {
            EXPECT_TRUE(layout.a == c.a);
        }
        EXPECT_EQ(layout.drawB, c.drawB);
        if (c.drawB) {
            EXPECT_TRUE(layout.b == c.b);
        }
        EXPECT_EQ(layout.drawSeparator, c.drawSeparator);
        // The separator's y is not compared.
        if (c.drawSeparator) {
            EXPECT_EQ(layout.separator.x, c.separator.x);
            EXPECT_EQ(layout.separator.width, c.separator.width);
            EXPECT_EQ(layout.separator.height, c.separator.height);
        }
    }
}

// With neither side known there is nothing to complete from, so the unit is logged as an error and
// none of its parts is drawn.
TEST(UnitLayout, NoSizeAtAllIsLoggedAndDrawsNothing) {
    struct Bad {
        int32_t width, height;
        const char* message;
    };
    const Bad bad[] = {
        {0, 0, "error: Incorrect aspect ratio (0x0)."},
        {-1, -1, "error: Incorrect aspect ratio (-1x-1)."},  // nothing to complete either side from
    };
    for (const Bad& b : bad) {
        // A fresh capture for each size, so each one must log exactly its own single message.
        TestSupport::LogCapture log;
        const Orda::UnitLayout layout = Orda::LayoutUnit(5, 5, b.width, b.height, 2);
        EXPECT_FALSE(layout.drawA);
        EXPECT_FALSE(layout.drawB);
        EXPECT_FALSE(layout.drawSeparator);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{b.message});
    }
}
