/*
 * Drives the scripted mouse and the fixture's viewport. Press, Release and Tap set the flags that
 * IsKeyDown and WasKeyPressed report, for the left button only. View records the viewport that
 * Point converts unit coordinates through, so a test must call Point after View for the pixel to
 * match the current view.
 */
#include "tests/ui/widget_fixture.h"

#include <GL/gl.h>

#include <cmath>

#include "shared/draw/display_setup.h"

namespace UiTest {

void ScriptedInput::GetMousePosition(int32_t* mx, int32_t* my) {
    *mx = x;
    *my = y;
}

bool ScriptedInput::IsKeyDown(uint32_t key) {
    return key == kKeyMouseLeft && down;
}

bool ScriptedInput::WasKeyPressed(uint32_t key) {
    if (key != kKeyMouseLeft) return false;
    bool was = pressed;
    // Reading the latch clears it, so each Press or Tap is reported by exactly one WasKeyPressed
    // call.
    pressed = false;
    return was;
}

void ScriptedInput::Press() {
    down = true;
    pressed = true;
}

void ScriptedInput::Release() {
    down = false;
}

void ScriptedInput::Tap() {
    pressed = true;
    down = false;
}

void WidgetTest::SetUp() {
    ASSERT_TRUE(gl.Ok());
    View(0, 0, 330, 200);
}

void WidgetTest::View(int x, int y, int width, int height) {
    view[0] = x;
    view[1] = y;
    view[2] = width;
    view[3] = height;
    DrawFuncs::setupViewport(x, y, width, height);
    container.trackViewport(x, y, width, height);
}

void WidgetTest::Point(float ux, float uy) {
    input.x = view[0] + static_cast<int32_t>(std::lround(ux * view[3]));
    // Both axes scale by the view height, and y is flipped to count from the bottom: in SetUp's
    // 330x200 view, (1.3, 0.2) gives x 260 and y 200 - 40 = 160.
    input.y = view[1] + view[3] - static_cast<int32_t>(std::lround(uy * view[3]));
}

}  // namespace UiTest
