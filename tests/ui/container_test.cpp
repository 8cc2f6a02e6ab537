// The widgets of a panel: re-hit after the viewport changes, "ResizeUIContainer" on a new aspect
// ratio only, and the list following the widgets' lives.
#include "shared/ui/button.h"
#include "tests/support/log_capture.h"
#include "tests/ui/widget_fixture.h"

using UiTest::WidgetTest;

TEST_F(WidgetTest, AfterTheViewportChangesTheNextPollHitsThroughTheNewOne) {
    UI::Button button(&container, &input);
    button.x = 1.2f;
    button.y = 0.1f;
    button.width = 0.2f;
    button.height = 0.2f;
    Point(1.3f, 0.2f);
    input.Tap();
    EXPECT_EQ(button.update(), 3);
    EXPECT_TRUE(button.hasProjection());

    // Narrower and moved: the same window pixel is no longer on the button...
    const int32_t oldX = input.x, oldY = input.y;
    TestSupport::LogCapture capture;
    View(50, 20, 300, 250);
    EXPECT_TRUE(capture.Contains("ResizeUIContainer")) << "aspect changed";
    EXPECT_FALSE(button.hasProjection());
    input.x = oldX;
    input.y = oldY;
    input.Tap();
    EXPECT_EQ(button.update(), 2);
    // ...but the button's new place is.
    input.pressed = false;
    button.update();
    Point(1.3f, 0.2f);
    input.Tap();
    EXPECT_EQ(button.update(), 3);

    // Moved at the same aspect ratio: re-hit, without the log line.
    capture.Clear();
    View(60, 0, 300, 250);
    EXPECT_FALSE(capture.Contains("ResizeUIContainer"));
    EXPECT_FALSE(button.hasProjection());
    input.pressed = false;
    button.update();
    Point(1.3f, 0.2f);
    input.Tap();
    EXPECT_EQ(button.update(), 3);
    // The same viewport again keeps the cache.
    View(60, 0, 300, 250);
    EXPECT_TRUE(button.hasProjection());
}

TEST_F(WidgetTest, TheListFollowsTheWidgetsInCreationOrder) {
    auto first = std::make_unique<UI::Button>(&container, &input);
    UI::Button second(&container, &input);
    ASSERT_EQ(container.widgets().size(), 2u);
    EXPECT_EQ(container.widgets()[0], first.get());
    first.reset();
    ASSERT_EQ(container.widgets().size(), 1u);
    EXPECT_EQ(container.widgets()[0], &second);
    UI::Button loose(nullptr, nullptr);
    EXPECT_EQ(loose.update(), 2) << "no input, no event";
}
