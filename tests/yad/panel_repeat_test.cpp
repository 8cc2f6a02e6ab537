// The display control panel drawn on a test context with a scripted mouse and the test's clock:
// the barometric knob held repeats its step (at once, after 1 s, then every 0.05 s) and every step
// is sent; a pointer command moves the lever drawn on the panel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "plugins/yad/display_control_panel.h"
#include "plugins/yad/panel_layout.h"
#include "tests/support/gl_test_context.h"
#include "tests/support/null_system.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_yad_command.h"
#include "varnel/display_info.h"

namespace {

// A scripted mouse. IsKeyDown reports the left button while down is set. WasKeyPressed reports
// pressed once for the left button and clears it, so later frames see only the held button.
class HeldMouse : public IInput {
public:
    void GetMousePosition(int32_t* mx, int32_t* my) override {
        *mx = x;
        *my = y;
    }
    bool IsKeyDown(uint32_t key) override { return key == kKeyMouseLeft && down; }
    bool WasKeyPressed(uint32_t key) override {
        bool was = key == kKeyMouseLeft && pressed;
        if (key == kKeyMouseLeft) pressed = false;
        return was;
    }
    int32_t x = 0, y = 0;
    bool down = false, pressed = false;
};

class PanelHost : public TestSupport::NullSystem {
public:
    // Only barometric writes are accepted; each is recorded in hectopascals, and every other ID is
    // refused.
    bool SetData(int32_t id, void* payload) override {
        if (id == kDataBaroSet) sent.push_back(static_cast<DataBaroSet*>(payload)->hectopascals);
        return id == kDataBaroSet;
    }
    IInput* GetInput() override { return &mouse; }
    HeldMouse mouse;
    std::vector<float> sent;
};

// The captain panel at the context's origin, 298 wide and 180 high.
constexpr DisplayInfo kPanel{kDisplayCYAD, 0, 0, 298, 180};

class PanelOnContext : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.Ok()); }
    // Input y counts up from the panel's bottom, so unit y is flipped: uy 0.5 gives 0 + 180 - 90 =
    // 90.
    void Point(float ux, float uy) {
        host.mouse.x = kPanel.x + static_cast<int32_t>(std::lround(ux * kPanel.height));
        host.mouse.y = kPanel.y + kPanel.height - static_cast<int32_t>(std::lround(uy * kPanel.height));
    }
    TestSupport::GlTestContext gl{320, 200};
    PanelHost host;
    double now = 50.0;
    // The panel reads time from now, so the test sets the clock for each frame itself.
    Yad::DisplayControlPanel panel{&host, false, [this] { return now; }};
};

}  // namespace

TEST_F(PanelOnContext, HeldBaroKnobStepsAtOnceAfterOneSecondThenEveryFiftyMilliseconds) {
    Point(Yad::kBaroKnob.centerX + 0.085f, Yad::kBaroKnob.centerY);
    panel.Draw(kPanel);
    host.mouse.down = host.mouse.pressed = true;
    const double start = now;
    // The press steps once at 0 s, then nothing until 1 s, then one step each 0.05 s: at 1.05, 1.1
    // and 1.15. The frames at 1.02 and 1.08 fall between steps.
    const double frames[] = {0.0, 0.4, 0.99, 1.0, 1.02, 1.05, 1.08, 1.1, 1.15};
    const float active[] = {1014, 1014, 1014, 1015, 1015, 1016, 1016, 1017, 1018};
    for (int i = 0; i < 9; ++i) {
        now = start + frames[i];
        panel.Draw(kPanel);
        EXPECT_EQ(panel.State().Record()->baroActive, active[i]) << "at " << frames[i] << " s";
    }
    host.mouse.down = false;
    now += 2.0;
    panel.Draw(kPanel);
    EXPECT_EQ(panel.State().Record()->baroActive, 1018.0f) << "released";
    // The made panel's 1013 comes first, then one write for each of the five steps.
    EXPECT_EQ(host.sent, (std::vector<float>{1013, 1014, 1015, 1016, 1017, 1018}));
}

TEST_F(PanelOnContext, APointerCommandMovesTheLeverOnThePanel) {
    Point(0.9f, 0.05f);  // the mouse off every control
    const Yad::RectGeometry& track = Yad::kPointerSwitch1;
    // Clears to black, draws, and tests the pixel on the track's centre line. Its row is
    // gl.Height() - 180 + uy * 180, so with a 200-pixel context uy 0 is row 20.
    auto leverAt = [&](float uy) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        panel.Draw(kPanel);
        std::vector<unsigned char> rgb = gl.ReadBackBufferRgb();
        const int px = static_cast<int>((track.x + track.width / 2.0f) * kPanel.height);
        const int row = gl.Height() - kPanel.height + static_cast<int>(uy * kPanel.height);
        const unsigned char* p = &rgb[(static_cast<size_t>(row) * gl.Width() + px) * 3];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;  // the light grey knob
    };
    // The lever's two rest points, half a track width in from each end of the track.
    const float top = track.y + track.width / 2.0f, bottom = track.y + track.height - track.width / 2.0f;
    EXPECT_TRUE(leverAt(top));
    EXPECT_FALSE(leverAt(bottom));
    // Applying the ADF command must move the lever to the bottom and set adf1 while clearing vor1.
    panel.State().Apply(kYADPointer1Adf);
    EXPECT_TRUE(leverAt(bottom));
    EXPECT_FALSE(leverAt(top));
    EXPECT_EQ(panel.State().Record()->adf1, 1);
    EXPECT_EQ(panel.State().Record()->vor1, 0);
}
