// The gear lights' cases and the trim pointer, by their logic and by the pixels drawn.
#include <gtest/gtest.h>

#include <string>

#include "plugins/duv/gear_indicator.h"
#include "plugins/duv/gear_lights.h"
#include "plugins/duv/panel_layout.h"
#include "plugins/duv/trim_indicator.h"
#include "tests/panels/panel_fixture.h"
#include "varnel/data_ids.h"

using namespace PanelTest;

namespace {

// The radio block starts valid at 500 ft; the constructor then sets the height and the legs, in
// the order left, nose, right.
struct GearScene {
    DataLandingGear gear;
    DataRadioAltitude radio{1, 500.0f};
    DataEngines engines;

    // Gear and engines are marked valid, so a scene lights its lights unless a test clears a flag.
    GearScene(int32_t left, int32_t nose, int32_t right, float radioFt, float lever1, float lever2) {
        gear.valid = 1;
        gear.left.state = left;
        gear.centre.state = nose;
        gear.right.state = right;
        radio.radioAltitude = radioFt;
        engines.valid = 1;
        engines.engine[0].throttleLever = lever1;
        engines.engine[1].throttleLever = lever2;
    }
};

// "RRR/GGG" by leg left, nose, right: which of the lights are lit.
std::string Pattern(const Duv::GearLightStates& lights) {
    std::string text;
    // One character per leg, reds before the slash and greens after it.
    for (int leg = 0; leg < Duv::kLegCount; ++leg) text += lights.red[leg] ? 'R' : '-';
    text += '/';
    for (int leg = 0; leg < Duv::kLegCount; ++leg) text += lights.green[leg] ? 'G' : '-';
    return text;
}

// From the cases: a leg in transit is always red, a leg that is down is green, and a leg that is
// up is red only below 800 ft with either lever below 0.1; for example, 799.9 ft with levers
// 0.0999 and 1.0 gives three red.
TEST(GearLights, CasesOfTheLegsLeversAndHeight) {
    struct Case {
        GearScene scene;
        const char* expect;
        const char* what;
    };
    const Case cases[] = {
        {{kGearUp, kGearUp, kGearUp, 500, 0.05f, 0.05f}, "RRR/---", "all up, idle, 500 ft: three red"},
        {{kGearUp, kGearUp, kGearUp, 900, 0.05f, 0.05f}, "---/---", "the same at 900 ft: none"},
        {{kGearUp, kGearInTransit, kGearUp, 20000, 0.9f, 0.9f}, "-R-/---", "nose in transit: red whatever the rest"},
        {{kGearDown, kGearDown, kGearDown, 500, 0.05f, 0.05f}, "---/GGG", "all down: three green, no red"},
        {{kGearUp, kGearUp, kGearUp, 500, 0.5f, 0.05f}, "RRR/---", "one lever idle is enough"},
        {{kGearUp, kGearUp, kGearUp, 500, 0.5f, 0.5f}, "---/---", "levers forward: no warning"},
        {{kGearUp, kGearUp, kGearUp, 799.9f, 0.0999f, 1.0f}, "RRR/---", "just below both limits"},
        {{kGearUp, kGearUp, kGearUp, 800, 0.05f, 0.05f}, "---/---", "at 800 ft: not below"},
        {{kGearUp, kGearUp, kGearUp, 500, 0.1f, 0.1f}, "---/---", "levers at 0.1: not below"},
        {{kGearDown, kGearInTransit, kGearUp, 300, 0.0f, 0.0f}, "-RR/G--", "mixed legs at idle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pattern(Duv::gearLightStates(&c.scene.gear, &c.scene.radio, &c.scene.engines)), c.expect) << c.what;
}

// A null pointer or a cleared valid flag on any of the three blocks blanks every light.
TEST(GearLights, AllOffWhenABlockIsMissingOrNotValid) {
    GearScene scene(kGearInTransit, kGearDown, kGearUp, 100, 0.0f, 0.0f);
    EXPECT_EQ(Pattern(Duv::gearLightStates(nullptr, &scene.radio, &scene.engines)), "---/---");
    EXPECT_EQ(Pattern(Duv::gearLightStates(&scene.gear, nullptr, &scene.engines)), "---/---");
    EXPECT_EQ(Pattern(Duv::gearLightStates(&scene.gear, &scene.radio, nullptr)), "---/---");
    // Each flag is set back right after its check, so only one block is invalid at a time.
    for (uint8_t* valid : {&scene.gear.valid, &scene.radio.valid, &scene.engines.valid}) {
        *valid = 0;
        EXPECT_EQ(Pattern(Duv::gearLightStates(&scene.gear, &scene.radio, &scene.engines)), "---/---");
        *valid = 1;
    }
    // With all blocks present the same scene does light, so the blanks above come from the missing
    // block: left in transit is red, the nose down is green, and the right up at 100 ft idle is
    // red.
    EXPECT_EQ(Pattern(Duv::gearLightStates(&scene.gear, &scene.radio, &scene.engines)), "R-R/-G-");
}

// The gear panel at 336 x 160 (ratio 2.1): one unit is 160 pixels.
class GearPanel : public PanelCanvas {
protected:
    GearPanel() : PanelCanvas(336, 160) {}

    void StepAndDraw(GearScene& scene) {
        // The host holds pointers into the scene, so the scene must outlive Simulate and Draw.
        host.blocks = {{kDataLandingGear, &scene.gear}, {kDataRadioAltitude, &scene.radio}, {kDataEngines, &scene.engines}};
        // Simulate runs before Draw so that the drawing uses the blocks just set.
        gear.Simulate();
        gear.Draw({kDisplayGEAR, 0, 0, 336, 160});
        Capture();
    }

    // "RRR/GGG" read from the pixels of each light's box.
    std::string DrawnPattern() const {
        std::string text;
        for (const Duv::LightPlace* row : {Duv::kRedLights, Duv::kGreenLights}) {
            for (int leg = 0; leg < Duv::kLegCount; ++leg) {
                // The light tables give places before the panel's upward shift, so kGearShiftUp is
                // taken off to reach where the box is drawn.
                const float x = row[leg].x, y = row[leg].y - Duv::kGearShiftUp;
                // More than 30 pixels of a colour inside the box count as lit, which leaves room
                // for smoothed edges.
                const bool red = Count(kRed, x, y, x + Duv::kLightWidth, y + Duv::kLightHeight) > 30;
                const bool green = Count(kGreen, x, y, x + Duv::kLightWidth, y + Duv::kLightHeight) > 30;
                // A box that shows both colours gives '?', which matches no expected pattern.
                text += red && !green ? 'R' : (green && !red ? 'G' : (red || green ? '?' : '-'));
            }
            if (row == Duv::kRedLights) text += '/';
        }
        return text;
    }

    Duv::GearIndicator gear{&host};
};

TEST_F(GearPanel, LightsDrawnAsTheLegsStand) {
    struct Case {
        GearScene scene;
        const char* expect;
        const char* what;
    };
    Case cases[] = {
        {{kGearUp, kGearUp, kGearUp, 500, 0.05f, 0.05f}, "RRR/---", "all up, idle, 500 ft"},
        {{kGearUp, kGearUp, kGearUp, 900, 0.05f, 0.05f}, "---/---", "all up at 900 ft"},
        {{kGearUp, kGearInTransit, kGearUp, 5000, 0.8f, 0.8f}, "-R-/---", "nose in transit"},
        {{kGearDown, kGearDown, kGearDown, 50, 0.05f, 0.05f}, "---/GGG", "down and locked"},
    };
    for (Case& c : cases) {
        StepAndDraw(c.scene);
        EXPECT_EQ(DrawnPattern(), c.expect) << c.what;
    }
    // Raised by 0.02, the lowest lights end at 0.9895: the panel shows below them.
    const Rgb panel{114, 114, 114};
    // At y 0.996, below the lowest lights, both sides show the grey panel, and at 0.98 the black
    // of a lens.
    EXPECT_TRUE(Near(At(0.3f, 0.996f), panel)) << At(0.3f, 0.996f);
    EXPECT_TRUE(Near(At(1.7f, 0.996f), panel)) << At(1.7f, 0.996f);
    EXPECT_TRUE(Near(At(0.3f, 0.98f), Rgb{0, 0, 0})) << "the lens above that";
    // The cases array is not const so this scene can be changed; with engines invalid, nothing is
    // drawn lit.
    cases[0].scene.engines.valid = 0;
    StepAndDraw(cases[0].scene);
    EXPECT_EQ(DrawnPattern(), "---/---") << "engines not valid";
}

TEST_F(GearPanel, MissingHeightCompletesTheWidthByTheRatio) {
    GearScene scene(kGearDown, kGearDown, kGearDown, 50, 0.05f, 0.05f);
    host.blocks = {{kDataLandingGear, &scene.gear}, {kDataRadioAltitude, &scene.radio}, {kDataEngines, &scene.engines}};
    gear.Simulate();
    // A height of -1 is taken from the width by the ratio 2.1, so the lights land where
    // DrawnPattern looks.
    gear.Draw({kDisplayGEAR, 0, 0, 336, -1});  // 336 / 2.1 = 160
    Capture();
    EXPECT_EQ(DrawnPattern(), "---/GGG");
}

// The trim indicator at 128 x 320 without its picture: only the pointer draws.
class TrimPanel : public PanelCanvas {
protected:
    TrimPanel() : PanelCanvas(128, 320) {}

    void StepAndDraw() {
        trim.Simulate();
        // The canvas is cleared before each draw because Count scans the whole column and would
        // otherwise find the pointer from the previous case.
        glClear(GL_COLOR_BUFFER_BIT);
        // A width of -1 is taken from the height, which makes the pointer's area 0.4 units wide.
        trim.Draw({kDisplaySTAB_TRIM, 0, 0, -1, 320});
        Capture();
    }

    DataFlightControls controls;
    Duv::TrimIndicator trim{&host};
};

TEST_F(TrimPanel, PointerStandsAtTheTrimPosition) {
    struct Case {
        float trim;
        float y;
        const char* what;
    };
    // Each side of zero is linear: half nose up is 0.546 + 0.5 × (0.872 − 0.546) = 0.709, while
    // full nose down is only 0.132 above zero.
    const Case cases[] = {
        {-1.0f, 0.414f, "full nose down"},
        {0.0f, 0.546f, "zero"},
        {1.0f, 0.872f, "full nose up"},
        {0.5f, 0.709f, "half nose up"},
    };
    host.blocks = {{kDataFlightControls, &controls}};
    controls.valid = 1;
    const float width = 0.4f;
    for (const Case& c : cases) {
        controls.elevatorTrim = c.trim;
        StepAndDraw();
        // Light grey wedge between tail (0.11 w) and tip (0.32 w); dark centre line on y.
        EXPECT_TRUE(Near(At(0.2f * width, c.y), kDarkGrey)) << c.what << ": centre line " << At(0.2f * width, c.y);
        EXPECT_TRUE(Near(At(0.15f * width, c.y - 0.01f), kLightGrey)) << c.what << ": wedge above the line";
        EXPECT_TRUE(Near(At(0.15f * width, c.y + 0.01f), kLightGrey)) << c.what << ": wedge below the line";
        // Together with the next two checks, this keeps the wedge within 0.03 of its line and
        // short of 0.33 of the width.
        EXPECT_EQ(Count(kLightGrey, 0.0f, 0.0f, width, c.y - 0.03f), 0) << c.what << ": nothing higher up";
        EXPECT_EQ(Count(kLightGrey, 0.0f, c.y + 0.03f, width, 1.0f), 0) << c.what << ": nothing further down";
        EXPECT_EQ(Count(kLightGrey, 0.33f * width, 0.0f, width, 1.0f), 0) << c.what << ": tip ends at 0.32 w";
    }
    // Neither an invalid block nor a missing one draws a pointer.
    controls.valid = 0;
    StepAndDraw();
    EXPECT_EQ(Count(kLightGrey, 0.0f, 0.0f, width, 1.0f), 0) << "not valid: no pointer";
    host.blocks.clear();
    controls.valid = 1;
    StepAndDraw();
    EXPECT_EQ(Count(kLightGrey, 0.0f, 0.0f, width, 1.0f), 0) << "no block: no pointer";
}

// The three fixed points of the scale, with zero nearer the nose-down end than to the nose-up end.
TEST(TrimScale, EndsAndZeroOfTravel) {
    EXPECT_FLOAT_EQ(Duv::trimPointerY(-1.0f), 0.414f);
    EXPECT_FLOAT_EQ(Duv::trimPointerY(0.0f), 0.546f);
    EXPECT_FLOAT_EQ(Duv::trimPointerY(1.0f), 0.872f);
}

}  // namespace
