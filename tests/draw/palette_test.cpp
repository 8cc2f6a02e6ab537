// The palette: every entry's exact components, the one translucent entry, and indices outside it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <climits>

#include "shared/draw/palette.h"
#include "tests/draw/draw_fixture.h"
#include "tests/support/log_capture.h"

using DrawFuncs::setColor;
using TestSupport::LogCapture;

namespace {

using Rgba = std::array<float, 4>;

// Expected RGBA for indices 0 to 21, compared with exact float equality, so each value must match
// the palette's own constant to the last bit; index 3 is the amber used as the known colour below,
// and index 8 is the only entry with alpha under 1.
const Rgba kExpected[22] = {
    {1, 1, 1, 1},
    {0, 0, 0, 1},
    {1, 0, 1, 1},
    {1, 0.702f, 0, 1},
    {0, 1, 1, 1},
    {1, 0, 0, 1},
    {0, 1, 0, 1},
    {0.2706f, 0.2706f, 0.2706f, 1},
    {0, 0, 0, 0.35f},
    {0.3203f, 0.3203f, 0.3203f, 1},
    {0.5f, 0.5f, 0.5f, 1},
    {0.85f, 0.85f, 0.85f, 1},
    {0.4453125f, 0.4453125f, 0.4453125f, 1},
    {0.19921875f, 0.19921875f, 0.19921875f, 1},
    {0.6015625f, 0.6015625f, 0.6015625f, 1},
    {0, 0.33984375f, 0, 1},
    {0.03125f, 0.73828125f, 0.8671875f, 1},
    {0.1289f, 0.1289f, 0.1289f, 1},
    {0, 0, 0, 1},
    {0, 0, 1, 1},
    {0.3f, 0.2106f, 0, 1},
    {0.3f, 0, 0, 1},
};

// Reads the colour state that glColor calls set, which is what setColor must change.
Rgba CurrentColor() {
    Rgba color{};
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    return color;
}

class Palette : public DrawTest::DrawFixture {};

}  // namespace

TEST_F(Palette, EveryEntryGivesItsExactComponents) {
    LogCapture capture;
    // Both routes are checked for each index: setColor on the GL state, and paletteColor into the
    // caller's array.
    for (unsigned index = 0; index < 22; ++index) {
        // Start from a translucent colour so a missing alpha reset would show.
        glColor4f(0.5f, 0.5f, 0.5f, 0.2f);
        setColor(index);
        EXPECT_EQ(CurrentColor(), kExpected[index]) << "index " << index;
        Rgba table{};
        ASSERT_TRUE(DrawFuncs::paletteColor(index, table.data()));
        EXPECT_EQ(table, kExpected[index]) << "index " << index;
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(Palette, TranslucentBlackIsTheOnlyEntryWithAlphaAndBothBlacksMatch) {
    setColor(DrawFuncs::kColorTranslucentBlack);
    EXPECT_EQ(CurrentColor(), (Rgba{0, 0, 0, 0.35f}));
    setColor(DrawFuncs::kColorBlack);
    const Rgba black = CurrentColor();
    EXPECT_EQ(black, (Rgba{0, 0, 0, 1}));
    // Switching from translucent black straight to panel black must restore alpha 1 and match
    // plain black exactly.
    setColor(DrawFuncs::kColorTranslucentBlack);
    setColor(DrawFuncs::kColorPanelBlack);
    EXPECT_EQ(CurrentColor(), black);
}

TEST_F(Palette, IndexOutsideThePaletteLogsAndKeepsTheColour) {
    // 22 is the first index past the table and UINT_MAX the largest index an unsigned can hold.
    const unsigned badIndices[] = {22, 100, UINT_MAX};
    for (unsigned index : badIndices) {
        LogCapture capture;
        setColor(DrawFuncs::kColorAmber);
        // An unknown index logs one error, leaves the amber set just before as the current colour,
        // and makes paletteColor return false without writing into the array.
        setColor(index);
        EXPECT_EQ(CurrentColor(), kExpected[3]) << "index " << index;
        EXPECT_EQ(capture.Messages(), std::vector<std::string>{"error: Unknown color."}) << "index " << index;
        Rgba untouched{9, 9, 9, 9};
        EXPECT_FALSE(DrawFuncs::paletteColor(index, untouched.data()));
        EXPECT_EQ(untouched, (Rgba{9, 9, 9, 9}));
    }
}
