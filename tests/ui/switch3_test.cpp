// The three-position switch: one step per click toward the clicked half, never past an end.
#include "shared/ui/switch3.h"
#include "tests/ui/widget_fixture.h"

using UiTest::WidgetTest;

namespace {

class Switches : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        lever.x = 0.1f;
        lever.y = 0.5f;
        lever.width = 0.07f;
        lever.height = 0.14f;
    }
    int Click(bool upper) {
        Point(0.135f, upper ? 0.53f : 0.61f);
        input.Tap();
        int position = lever.update();
        lever.update();  // released
        return position;
    }
    UI::Switch3 lever{&container, &input};
};

}  // namespace

TEST_F(Switches, StepsOnePositionPerClickAndStaysAtItsEnds) {
    lever.position = UI::Switch3::kTop;
    struct Step {
        bool upper;
        int position;
    } steps[] = {
        {true, 2},                           // at the top, up does nothing
        {false, 1}, {false, 3}, {false, 3},  // at the bottom, down does nothing
        {true, 1},  {true, 2},
    };
    for (const Step& step : steps) EXPECT_EQ(Click(step.upper), step.position);
    EXPECT_EQ(lever.update(), 2) << "no click, no change";
}

TEST_F(Switches, HeldHalfKeepsSteppingUntilTheEnd) {
    lever.position = UI::Switch3::kBottom;
    Point(0.135f, 0.53f);
    input.Press();
    EXPECT_EQ(lever.update(), 1);
    clockNow += 1.0;
    EXPECT_EQ(lever.update(), 2);
    clockNow += 0.05;
    EXPECT_EQ(lever.update(), 2) << "stays at the top";
}
