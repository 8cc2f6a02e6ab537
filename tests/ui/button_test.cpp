// Buttons: one press fires once however long it is held, taps between polls still count, the
// click is left to other controls when the mouse is not over this one, and the highlight.
#include <GL/gl.h>

#include "shared/ui/button.h"
#include "tests/ui/widget_fixture.h"

using UiTest::WidgetTest;

namespace {

class Buttons : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        round.shape = UI::Button::kCircle;
        round.x = 0.5f;
        round.y = 0.5f;
        round.radius = 0.1f;
        box.x = 1.0f;
        box.y = 0.2f;
        box.width = 0.2f;
        box.height = 0.1f;
    }
    UI::Button round{&container, &input};
    UI::Button box{&container, &input};
};

}  // namespace

TEST_F(Buttons, HoldingFiresOnceUntilReleased) {
    Point(0.52f, 0.45f);
    input.Press();
    EXPECT_EQ(round.update(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(round.update(), 2) << "still held";
    input.Release();
    EXPECT_EQ(round.update(), 2);
    input.Press();
    EXPECT_EQ(round.update(), 3) << "the next press";
}

TEST_F(Buttons, ATapBetweenTwoPollsCountsAndSoDoesAQuickSecondOne) {
    Point(1.1f, 0.25f);
    input.Tap();
    EXPECT_EQ(box.update(), 3);
    input.Tap();
    EXPECT_EQ(box.update(), 3) << "a new press while the last was never seen released";
    EXPECT_EQ(box.update(), 2);
}

TEST_F(Buttons, ShapesHitOnTheirRectangleOrTheCirclesSquare) {
    struct Case {
        float x, y;
        bool roundHit, boxHit;
    } cases[] = {
        {0.5f, 0.5f, true, false},    {0.59f, 0.59f, true, false},  // a corner of the circle's square
        {0.62f, 0.5f, false, false},  {1.01f, 0.21f, false, true}, {1.19f, 0.29f, false, true},
        {1.21f, 0.25f, false, false}, {1.1f, 0.31f, false, false},
    };
    for (const Case& c : cases) {
        Point(c.x, c.y);
        input.Tap();
        EXPECT_EQ(round.update() == 3, c.roundHit) << c.x << "," << c.y;
        EXPECT_EQ(box.update() == 3, c.boxHit) << c.x << "," << c.y;
        input.pressed = false;
    }
}

TEST_F(Buttons, AMissLeavesTheClickForTheControlUnderTheMouse) {
    Point(1.1f, 0.25f);
    input.Tap();
    EXPECT_EQ(round.update(), 2) << "polled first, not hit";
    EXPECT_EQ(box.update(), 3) << "the click is still there";
}

TEST_F(Buttons, TheHoveredButtonIsOutlinedInMagenta) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Point(0.5f, 0.5f);
    round.update();
    box.update();
    std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
    auto at = [&](int px, int pyTop) { return &rgb[(static_cast<size_t>(pyTop) * gl.Width() + px) * 3]; };
    // The circle's left edge at x 0.4 (80 px), row 0.5 of a 200-pixel view from the top of the
    // 300-pixel window: 100 + 100.
    const int row = 300 - 200 + 100;
    bool magenta = false;
    for (int px = 78; px <= 82; ++px)
        for (int py = row - 2; py <= row + 2; ++py) {
            const unsigned char* p = at(px, py);
            magenta |= p[0] > 200 && p[1] < 60 && p[2] > 200;
        }
    EXPECT_TRUE(magenta);
    const unsigned char* boxEdge = at(200, 300 - 200 + 40);
    EXPECT_EQ(boxEdge[0] + boxEdge[1] + boxEdge[2], 0) << "the other button is not outlined";
}
