// Values in the engine display's boxes, drawn with the host's text font (a wide face): a value
// wider than its box is squeezed to fit, so no digit crosses the box's frame. Pixels are read
// just inside each box's left edge, where a value too wide for it would run into the frame.
#include <gtest/gtest.h>

#include <functional>

#include "tests/orda_eicas/eicas_draw_fixture.h"
#include "tests/orda_eicas/eicas_window_setup.h"

using namespace EicasTest;

namespace {

class EicasReadoutFit : public EicasDraw {
protected:
    void SetUp() override {
        EicasDraw::SetUp();
        SetUpWindowState();
        system.font = BuildTextFont();
        ASSERT_TRUE(system.font) << "the DejaVu Sans font (fonts-dejavu-core) is needed";
        screen = std::make_unique<EicasScreen>(&system);
    }

    // The brightest channel of the pixels one pixel column inside the left edge's line, over the
    // box's height less its frame lines.
    static int BrightestInside(const std::vector<unsigned char>& rgb, float leftX, float topY, float bottomY) {
        constexpr float kPixel = 1.0f / kDisplayHeight;
        int brightest = 0;
        for (float y = topY + 3 * kPixel; y < bottomY - 3 * kPixel; y += kPixel) {
            unsigned char px[3];
            PixelAt(rgb, {leftX + 2.2f * kPixel, y}, px);
            for (unsigned char c : px) brightest = std::max(brightest, static_cast<int>(c));
        }
        return brightest;
    }
};

TEST_F(EicasReadoutFit, WideValuesStayInsideTheirBoxes) {
    const float r = PrimaryRight();
    struct Case {
        const char* what;
        std::function<void(EngineRecord&)> set;
        Point topLeft;  // the box in section units: secondary rows, or the N1 readout (primary)
        float height;
        bool primary;
    };
    const Case cases[] = {
        {"vibration 0.8, engine 1", [](EngineRecord& e) { e.vibration = 0.8f; }, {0.33f * r - 0.09f, 1.19f}, 0.0679f,
         false},
        {"vibration 4.8, engine 2", [](EngineRecord& e) { e.vibration = 4.8f; }, {0.67f * r, 1.19f}, 0.0679f, false},
        {"oil temperature 104, engine 1", [](EngineRecord& e) { e.oilTemperature = 104.0f; },
         {0.33f * r - 0.119f, 0.79f}, 0.0679f, false},
        {"N1 104.2 in overspeed, engine 1", [](EngineRecord& e) { e.n1 = 1.042f; }, {0.25f * r, 0.25f - 0.094f},
         0.086f, true},
    };
    for (const Case& c : cases) {
        SetTakeOff(system);
        for (EngineRecord& e : system.engines.engine) c.set(e);
        Step();
        const auto rgb = Pixels();
        const Point tl = c.primary ? Primary(c.topLeft.x, c.topLeft.y) : Secondary(c.topLeft.x, c.topLeft.y);
        const float bottom = tl.y + 0.445f * c.height;
        EXPECT_LT(BrightestInside(rgb, tl.x, tl.y, bottom), 96) << c.what;
    }
}

}  // namespace
