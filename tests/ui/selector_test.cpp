// Knobs and up/down rectangles: the regions in their order, clicks for push and ring, the inner
// knob's repeat timed by the test's clock, and release ending a hold.
#include "shared/ui/selector.h"
#include "tests/ui/widget_fixture.h"

using UiTest::WidgetTest;

namespace {

class Knobs : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (UI::Selector* knob : {static_cast<UI::Selector*>(&single), static_cast<UI::Selector*>(&twin)}) {
            knob->pushRadius = 0.06f;
            knob->outerRadius = 0.13f;
        }
        single.centerX = 0.4f;
        single.centerY = 0.5f;
        twin.centerX = 1.0f;
        twin.centerY = 0.5f;
        twin.innerRadius = 0.1f;
        updown.style = UI::Selector::kRectangle;
        updown.x = 1.3f;
        updown.y = 0.2f;
        updown.width = 0.2f;
        updown.height = 0.4f;
    }
    UI::YADselector single{&container, &input};
    UI::YADdoubleSelector twin{&container, &input};
    UI::Selector updown{&container, &input};
};

}  // namespace

TEST_F(Knobs, ClickedRegionsGiveTheirCodes) {
    struct Case {
        UI::Selector* knob;
        float x, y;
        int code;
    } cases[] = {
        {&single, 0.4f, 0.5f, 4},   {&single, 0.45f, 0.55f, 4},  // push square corner
        {&single, 0.5f, 0.5f, 9},   {&single, 0.3f, 0.45f, 10},  // no inner knob: ring
        {&single, 0.52f, 0.38f, 9}, {&single, 0.6f, 0.5f, 1},    // outside the ring
        {&twin, 1.0f, 0.5f, 4},     {&twin, 1.08f, 0.5f, 5},    {&twin, 0.92f, 0.47f, 6}, {&twin, 1.12f, 0.5f, 9},
        {&twin, 0.88f, 0.6f, 10},   {&updown, 1.4f, 0.3f, 2},   {&updown, 1.4f, 0.5f, 3}, {&updown, 1.55f, 0.3f, 1},
    };
    for (const Case& c : cases) {
        Point(c.x, c.y);
        input.Tap();
        EXPECT_EQ(c.knob->update(), c.code) << c.x << "," << c.y;
        input.pressed = false;
        c.knob->update();  // released: ends any hold
    }
}

TEST_F(Knobs, PushAndRingFireOncePerClickNotWhileHeld) {
    Point(0.4f, 0.5f);
    input.Press();
    EXPECT_EQ(single.update(), 4);
    clockNow += 5.0;
    EXPECT_EQ(single.update(), 1);
    input.Release();
    Point(0.5f, 0.5f);
    input.Press();
    EXPECT_EQ(single.update(), 9);
    clockNow += 5.0;
    EXPECT_EQ(single.update(), 1);
}

TEST_F(Knobs, HeldInnerKnobRepeatsAfterOneSecondThenEveryFiftyMilliseconds) {
    Point(1.08f, 0.5f);
    input.Press();
    const double start = clockNow;
    struct Step {
        double at;
        int code;
    } steps[] = {
        {0.0, 5},  {0.5, 1}, {0.99, 1}, {1.0, 5},  {1.03, 1}, {1.05, 5},
        {1.07, 1}, {1.1, 5}, {1.2, 5},  {1.22, 1}, {1.25, 5},
    };
    for (const Step& step : steps) {
        clockNow = start + step.at;
        EXPECT_EQ(twin.update(), step.code) << "at " << step.at << " s";
    }
    // Sliding to the other half while held fires at once and starts its own delay.
    Point(0.92f, 0.5f);
    clockNow = start + 1.26;
    EXPECT_EQ(twin.update(), 6);
    clockNow = start + 1.5;
    EXPECT_EQ(twin.update(), 1);
    clockNow = start + 2.26;
    EXPECT_EQ(twin.update(), 6);
}

TEST_F(Knobs, ReleasingAnywhereEndsTheHold) {
    Point(1.4f, 0.3f);
    input.Press();
    EXPECT_EQ(updown.update(), 2);
    Point(0.1f, 0.1f);
    input.Release();
    EXPECT_EQ(updown.update(), 1);
    EXPECT_EQ(updown.repeat.hold, 0);
    EXPECT_FALSE(updown.repeat.repeating);
    // Held again later over the same half: at once, not as a continued repeat.
    Point(1.4f, 0.3f);
    clockNow += 0.01;
    input.down = true;  // dragged in with the button already down
    EXPECT_EQ(updown.update(), 2);
    clockNow += 0.5;
    EXPECT_EQ(updown.update(), 1);
}

TEST_F(Knobs, AKnobTheMouseIsNotOverLeavesTheClick) {
    Point(1.0f, 0.5f);
    input.Tap();
    EXPECT_EQ(single.update(), 1);
    EXPECT_EQ(updown.update(), 1);
    EXPECT_EQ(twin.update(), 4) << "the click reached the knob under the mouse";
}
