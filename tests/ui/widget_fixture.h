// A panel's unit space on a test context, a scripted mouse and a clock the test turns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "shared/ui/ui_object.h"
#include "tests/support/gl_test_context.h"
#include "varnel/i_input.h"

namespace UiTest {

/// The mouse as the host reports it to one window's render thread.
class ScriptedInput : public IInput {
public:
    void GetMousePosition(int32_t* x, int32_t* y) override;
    bool IsKeyDown(uint32_t key) override;
    bool WasKeyPressed(uint32_t key) override;

    void Press();    ///< button goes down (latches a click)
    void Release();  ///< button goes up
    void Tap();      ///< down and up between two polls

    int32_t x = 0;
    int32_t y = 0;  ///< window pixels, y up from the bottom
    bool down = false;
    bool pressed = false;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    /// Sets the panel's viewport (window pixels) and unit space, as a panel does before polling.
    void View(int x, int y, int width, int height);
    /// Puts the mouse over unit point (ux, uy) of the current view.
    void Point(float ux, float uy);

    TestSupport::GlTestContext gl{400, 300};
    ScriptedInput input;
    double clockNow = 100.0;
    UI::Container container{[this] { return clockNow; }};
    int view[4] = {0, 0, 0, 0};
};

}  // namespace UiTest
