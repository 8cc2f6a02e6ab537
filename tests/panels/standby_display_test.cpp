// The standby display drawn into a 320 x 320 window: the horizon for known attitudes, each
// instrument's amber flag while its block is missing, the deviation diamonds, and the mode line's
// words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/weko/instruments.h"
#include "plugins/weko/rolling_digits.h"
#include "plugins/weko/standby_display.h"
#include "shared/draw/draw_funcs.h"
#include "tests/panels/panel_fixture.h"
#include "varnel/data_ids.h"

using namespace PanelTest;

namespace {

// One display unit is the window's height, so a unit here is 320 pixels and the whole square
// display spans 0..1 in both directions.
constexpr int kSide = 320;
// The sphere's centre and one degree of pitch, in display units (the frame's 0.708 scale applied).
constexpr float kCentreX = 0.171f + 0.415f * 0.708f;
// Worked: kCentreX = 0.171 + 0.2938 = 0.4648 and kCentreY = 0.146 + 0.3993 = 0.5453, so the centre
// falls near column 148, row 174.
constexpr float kCentreY = 0.146f + 0.564f * 0.708f;

// Every block the standby display reads, defaulting to wings level with valid speed, altitude and
// heading, so each test only changes what it checks.
struct Aircraft {
    DataAttitude attitude{1, 0.0f, 0.0f};
    DataAirspeed airspeed;
    DataAltitude altitude;
    DataHeading heading{1, 90.0f, 90.0f};
    DataStandbyPanel panel;
    DataNavReceiver nav;

    // Airspeed and altitude have no brace initialisers, so their valid flags and values are set
    // here.
    Aircraft() {
        airspeed.valid = 1;
        airspeed.indicatedAirspeed = 150.0f;
        altitude.valid = 1;
        altitude.indicatedAltitude = 3000.0f;
    }
};

class StandbyDisplay : public PanelCanvas {
protected:
    StandbyDisplay() : PanelCanvas(kSide, kSide) {}

    // Replaces the whole table, which undoes any earlier erase. It stores pointers into `a`, so
    // later field changes show at the next step without publishing again, and `a` must outlive the
    // steps.
    void Publish(Aircraft& a) {
        host.blocks = {{kDataAttitude, &a.attitude}, {kDataAirspeed, &a.airspeed}, {kDataAltitude, &a.altitude},
                       {kDataHeading, &a.heading},   {kDataNavReceiver, &a.nav}};
    }

    // One simulation step, then one frame, as the host runs them.
    void StepAndDraw() {
        // Simulate fetches the blocks from the host table; Draw then uses what this step fetched,
        // so the order matches the host's step-then-frame order.
        display.Simulate();
        // Without the clear, the previous case's pixels would still be counted.
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        display.Draw({kDisplayWEKO, 0, 0, kSide, kSide});
        Capture();
    }

    // Sky or ground around a point off the sphere's centre: whichever fills most of a 7 x 7 patch
    // (ladder lines are white and thin).
    std::string Surface(float dx, float dy) const {
        // r of 3.5 pixels makes the row and column bounds differ by exactly 7, giving a 7 x 7
        // patch of 49 pixels. Over 30 of one colour means a clear majority despite the ladder
        // lines.
        const float x = kCentreX + dx, y = kCentreY + dy, r = 3.5f / kSide;
        const int sky = Count(kSky, x - r, y - r, x + r, y + r);
        const int ground = Count(kGround, x - r, y - r, x + r, y + r);
        // Both counts cannot pass 30 in 49 pixels, so checking sky first decides nothing.
        if (sky > 30) return "sky";
        if (ground > 30) return "ground";
        return "neither";
    }

    // Built after the base, so `host` already exists; the font is only set in SetUp, which runs
    // after construction.
    Weko::StandbyDisplay display{&host};
};

TEST_F(StandbyDisplay, HorizonFollowsPitchAndBank) {
    struct Case {
        float pitch, bank;  // the block's signs: pitch positive nose down, bank positive left wing down
        float dx, dy;
        const char* expect;
        const char* what;
    };
    // One degree of pitch moves the horizon 0.924 / 40 x 0.708 = 0.01635 display units.
    const Case cases[] = {
        {0, 0, 0.0f, -0.1f, "sky", "level: above the centre"},
        {0, 0, 0.0f, 0.1f, "ground", "level: below the centre"},
        {-10, 0, 0.0f, 0.1f, "sky", "10 nose up: horizon 0.164 below the centre"},
        {-10, 0, 0.0f, 0.22f, "ground", "10 nose up: further down"},
        {10, 0, 0.0f, -0.1f, "ground", "10 nose down: horizon 0.164 above the centre"},
        {10, 0, 0.0f, -0.22f, "sky", "10 nose down: further up"},
        {0, 30, 0.25f, 0.08f, "sky", "left wing down 30: horizon 0.144 low on the right"},
        {0, 30, -0.25f, -0.08f, "ground", "left wing down 30: horizon 0.144 high on the left"},
        {0, -30, 0.25f, -0.08f, "ground", "right wing down 30: horizon high on the right"},
        {0, -30, -0.25f, 0.08f, "sky", "right wing down 30: horizon low on the left"},
        {-5, 20, 0.25f, 0.15f, "sky", "climbing left turn: horizon 0.082 + 0.091 low on the right"},
    };
    Aircraft a;
    Publish(a);
    // Published once: each case writes through the stored pointer. Worked: 10 nose up moves the
    // horizon 10 x 0.01635 = 0.164 down, so a probe 0.1 below the centre is still sky.
    for (const Case& c : cases) {
        a.attitude.pitch = c.pitch;
        a.attitude.bank = c.bank;
        StepAndDraw();
        EXPECT_EQ(Surface(c.dx, c.dy), c.expect) << c.what;
    }
}

TEST_F(StandbyDisplay, MissingBlocksShowTheirAmberFlags) {
    struct Region {
        float x0, y0, x1, y1;
    };
    // A box 0.16 wide, 0.08 to 0.2 above the sphere's centre.
    const Region attFlag{kCentreX - 0.08f, kCentreY - 0.2f, kCentreX + 0.08f, kCentreY - 0.08f};
    const Region speedFlag{0.03f, 0.35f, 0.135f, 0.65f};
    const Region altitudeFlag{1.0f - 0.17f, 0.35f, 1.0f - 0.06f, 0.65f};
    const Region headingFlag{0.39f, 0.88f, 0.55f, 0.99f};
    // The sphere's frame, 0.171..0.759 across and 0.146..0.854 down.
    const Region sphere{0.171f, 0.146f, 0.759f, 0.854f};

    struct Case {
        bool attitude, airspeed, altitude, heading;
        bool invalidInstead;  // the block answers but says it holds no data
        const char* what;
    };
    const Case cases[] = {
        {true, true, true, true, false, "all present"},
        {false, true, true, true, false, "no attitude"},
        {true, false, true, true, false, "no airspeed"},
        {true, true, false, true, false, "no altitude"},
        {true, true, true, false, false, "no heading"},
        {false, false, false, false, false, "none"},
        {false, true, false, true, true, "attitude and altitude not valid"},
    };
    // A fresh Aircraft and Publish each case restore the valid flags and any block erased by the
    // case before.
    for (const Case& c : cases) {
        Aircraft a;
        Publish(a);
        // A block can be missing in two ways, absent from the table or present with valid 0, and
        // both must raise the same flag.
        auto drop = [&](bool present, int32_t id, uint8_t* valid) {
            if (present) return;
            if (c.invalidInstead)
                *valid = 0;
            else
                host.blocks.erase(id);
        };
        drop(c.attitude, kDataAttitude, &a.attitude.valid);
        drop(c.airspeed, kDataAirspeed, &a.airspeed.valid);
        drop(c.altitude, kDataAltitude, &a.altitude.valid);
        drop(c.heading, kDataHeading, &a.heading.valid);
        StepAndDraw();
        auto amber = [&](const Region& r) { return Count(kAmber, r.x0, r.y0, r.x1, r.y1) > 10; };
        EXPECT_EQ(amber(attFlag), !c.attitude) << c.what;
        EXPECT_EQ(amber(speedFlag), !c.airspeed) << c.what;
        EXPECT_EQ(amber(altitudeFlag), !c.altitude) << c.what;
        EXPECT_EQ(amber(headingFlag), !c.heading) << c.what;
        const int sphereColours = Count(kSky, sphere.x0, sphere.y0, sphere.x1, sphere.y1) +
                                  Count(kGround, sphere.x0, sphere.y0, sphere.x1, sphere.y1);
        // Over 1000 sky or ground pixels means the sphere was drawn; without attitude it must be
        // left black.
        EXPECT_EQ(sphereColours > 1000, c.attitude) << c.what;
    }
}

TEST_F(StandbyDisplay, DiamondsShowTheDeviationWhileTheReceiverHasASignal) {
    Aircraft a;
    Publish(a);
    a.nav.valid = 1;
    a.nav.hasNav = 1;
    // cdi 0.5 puts the localizer diamond at 0.467 + 0.5 x 0.229 = 0.5815, about column 186.
    a.nav.cdi = 0.5f;   // course to the right
    a.nav.gsi = 0.5f;   // glide slope above: fly up
    StepAndDraw();
    // Localizer centre 0.467, full scale 0.229; glide slope centre 0.543 at x 1 - 0.322.
    EXPECT_TRUE(Near(At(0.467f + 0.1145f, 0.819f), kMagenta)) << At(0.5815f, 0.819f);
    // gsi 0.5 gives 0.543 - 0.1145 = 0.4285, so a positive glide-slope value moves the diamond up
    // the screen.
    EXPECT_TRUE(Near(At(0.678f, 0.543f - 0.1145f), kMagenta)) << "fly up puts the diamond above the centre";
    EXPECT_EQ(Count(kMagenta, 0.66f, 0.6f, 0.7f, 0.7f), 0) << "not below it";
    EXPECT_EQ(Count(kMagenta, 0.3f, 0.79f, 0.45f, 0.85f), 0) << "not left of the localizer centre";

    // At -1 the diamonds sit at the scale ends: 0.467 - 0.229 = 0.238 across and 0.543 + 0.229 =
    // 0.772 down. The probes stay 0.01 inside those ends.
    a.nav.cdi = -1.0f;
    a.nav.gsi = -1.0f;
    StepAndDraw();
    EXPECT_TRUE(Near(At(0.467f - 0.229f + 0.01f, 0.819f), kMagenta)) << "full scale left";
    EXPECT_TRUE(Near(At(0.678f, 0.772f - 0.01f), kMagenta)) << "full scale fly down";

    struct Case {
        uint8_t valid, hasNav;
        bool present;
        const char* what;
    };
    const Case silent[] = {{1, 0, true, "no signal"}, {0, 1, true, "not valid"}, {1, 1, false, "no block"}};
    // "No block" comes last because its erase would otherwise stay in force for any later case
    // that did not publish again.
    for (const Case& c : silent) {
        a.nav.valid = c.valid;
        a.nav.hasNav = c.hasNav;
        Publish(a);
        if (!c.present) host.blocks.erase(kDataNavReceiver);
        StepAndDraw();
        EXPECT_EQ(Count(kMagenta, 0.0f, 0.0f, 1.0f, 1.0f), 0) << c.what;
    }
}

TEST_F(StandbyDisplay, DeviationScalesHaveTwoDotsEachSideOfCentre) {
    Aircraft a;
    Publish(a);
    StepAndDraw();
    const Rgb white{255, 255, 255};
    // 0.02 units is 6.4 pixels, so each probe is a square about 12 pixels wide, and more than 4
    // white pixels counts as a dot.
    const float r = 0.02f;
    // Localizer dots along y 0.819, glide-slope dots down x 1 - 0.322, both at 0.0917 and 0.181
    // from the centre line.
    for (float offset : {-0.181f, -0.0917f, 0.0917f, 0.181f}) {
        const float lx = 0.467f + offset, gy = 0.543f + offset;
        EXPECT_GT(Count(white, lx - r, 0.819f - r, lx + r, 0.819f + r), 4) << "localizer dot " << offset;
        EXPECT_GT(Count(white, 0.678f - r, gy - r, 0.678f + r, gy + r), 4) << "glide-slope dot " << offset;
    }
}

// The scales are kept after their first drawing and put back from then on; over any background
// (the glide-slope box stands on the sphere) and at any size the result must be what drawing
// them afresh gives, pixel for pixel.
TEST_F(StandbyDisplay, KeptScalesLookAsDrawnAfresh) {
    // The window's state when it has no multisampling: smoothed lines, blending.
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Enabled so that the kept scales are put back under a scissor, as they are in the window.
    glEnable(GL_SCISSOR_TEST);
    struct Case {
        int side;
        float pitch, bank;
        const char* what;
    };
    const Case cases[] = {
        {kSide, 0, 0, "level"},
        {kSide, -12, 25, "climbing left turn: the horizon crosses the glide-slope box"},
        {kSide, 30, -60, "steep dive"},
        {200, 0, 10, "a smaller display"},
        {kSide, 5, 5, "back at the first size"},
    };
    auto frame = [&](const Case& c, bool kept) {
        // glClear honours the scissor box, so scissoring is switched off first. Otherwise pixels
        // outside the last case's square would survive the clear.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, c.side, c.side);
        // The GL origin is bottom-left, so a y of 320 - side places the display against the
        // window's top. The probes' scaling by side / 320 relies on that.
        DrawFuncs::setupViewport(0, kSide - c.side, c.side, c.side);
        glLineWidth(2.0f);
        const DataAttitude attitude{1, c.pitch, c.bank};
        Weko::drawAttitude(host.font, &attitude);
        Weko::drawDeviationScales(1.0f, kept);
        Capture();
        return pixels;
    };
    // A first drawing with kept set stores the scales, so every case below compares a put-back
    // copy with a fresh drawing.
    frame(cases[0], true);  // keeps the scales
    for (const Case& c : cases) {
        const std::vector<unsigned char> kept = frame(c, true);
        const std::vector<unsigned char> afresh = frame(c, false);
        size_t differ = 0;
        // Differing bytes, not pixels; any one byte fails the case.
        for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != afresh[i];
        EXPECT_EQ(differ, 0u) << c.what;
        // The scales are there at all: white marks in the localizer box.
        EXPECT_GT(Count({255, 255, 255}, 0.238f * c.side / kSide, 0.797f * c.side / kSide, 0.696f * c.side / kSide,
                        0.841f * c.side / kSide),
                  4)
            << c.what;
    }
    // Puts the line width and capabilities back to their defaults for anything drawn later in this
    // context.
    glLineWidth(1.0f);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
}

TEST_F(StandbyDisplay, BlocksAreFetchedInTheirOrderEachStep) {
    Aircraft a;
    Publish(a);
    // Only a step, no draw: `asked` records every request, including IDs the table has no entry
    // for.
    display.Simulate();
    EXPECT_EQ(host.asked, (std::vector<int32_t>{4, 5, 37, 45, 41, 56}));
}

TEST_F(StandbyDisplay, ModeLineStaysEmptyWithoutItsBlock) {
    Aircraft a;
    Publish(a);
    a.attitude.valid = 0;  // a black sphere: only the mode line could draw cyan or green up there
    StepAndDraw();
    // With the sphere black, any cyan or green in the strip above the sphere could only come from
    // the mode line.
    EXPECT_EQ(Count({0, 255, 255}, 0.17f, 0.0f, 0.77f, 0.14f) + Count(kGreen, 0.17f, 0.0f, 0.77f, 0.14f), 0);
    a.panel = {kStandbyModeBackCourse, 1013.0f, 1, 0, 0};
    // Added after Publish, so it is found from the next step on.
    host.blocks[kDataStandbyUnprovided] = &a.panel;
    StepAndDraw();
    EXPECT_GT(Count(kGreen, 0.17f, 0.0f, 0.77f, 0.14f), 20) << "the mode word";
    EXPECT_GT(Count({0, 255, 255}, 0.17f, 0.0f, 0.77f, 0.14f), 20) << "the setting";
}

TEST(StandbyModeLine, WordsFollowTheModeAndTheUnit) {
    struct Case {
        DataStandbyPanel panel;
        const char* mode;
        const char* baro;
    };
    const Case cases[] = {
        {{kStandbyModeApproach, 1013.25f, 0, 0, 1}, "APP", "1013.25 HPA"},
        {{kStandbyModeBackCourse, 1013.0f, 1, 0, 1}, "BCRS", "STD"},
        {{0, 1013.25f, 0, 1, 0}, "", "29.92 IN"},
        {{3, 1000.0f, 0, 1, 1}, "", "1000.00 HPA"},
        {{-1, 1000.0f, 0, 0, 0}, "", ""},
    };
    for (const Case& c : cases) {
        const Weko::ModeLineText text = Weko::modeLineText(c.panel);
        // Each failure message names the other string, so the case that failed can be told apart.
        EXPECT_EQ(text.mode, c.mode) << c.baro;
        EXPECT_EQ(text.baro, c.baro) << c.mode;
    }
}

// The tape's labels keep the thousands two wide: the large pair and the small hundreds.
TEST(StandbyAltitudeTape, LabelsSplitIntoTwoWideThousandsAndHundreds) {
    struct Case {
        int feet;
        const char* thousands;
        const char* hundreds;
    };
    const Case cases[] = {
        {2200, "02", "200"}, {0, "00", "000"},     {800, "00", "800"},   {10000, "10", "000"},
        {35400, "35", "400"}, {-400, "00", "400"}, {-1200, "01", "200"}, {123400, "123", "400"},
    };
    for (const Case& c : cases) {
        // Worked: -1200 gives "01" and "200", so the sign is dropped; 123400 keeps all three
        // thousands digits, "123".
        const Weko::AltitudeLabel label = Weko::altitudeLabel(c.feet);
        EXPECT_STREQ(label.thousands, c.thousands) << c.feet;
        EXPECT_STREQ(label.hundreds, c.hundreds) << c.feet;
    }
}

TEST(StandbyCounter, HigherWheelsTurnOnlyWhileEveryLowerOneShowsItsLast) {
    struct Case {
        double value;
        int lowestStep, lowestCount;
        int digits[4];
        float rolls[4];
        const char* what;
    };
    const Case cases[] = {
        {147.25, 1, 10, {7, 4, 1, 0}, {0.25f, 0, 0, 0}, "units turning alone"},
        {149.5, 1, 10, {9, 4, 1, 0}, {0.5f, 0.5f, 0, 0}, "tens follow a units 9"},
        {199.75, 1, 10, {9, 9, 1, 0}, {0.75f, 0.75f, 0.75f, 0}, "hundreds follow 99"},
        {1990.0, 20, 5, {4, 9, 1, 0}, {0.5f, 0.5f, 0.5f, 0}, "1990 ft: hundreds and thousands follow 80 and 9"},
        {35012.0, 20, 5, {0, 0, 5, 3}, {0.6f, 0, 0, 0}, "cruise: only the last wheel"},
        {-5.0, 1, 10, {0, 0, 0, 0}, {0, 0, 0, 0}, "below zero reads zero"},
    };
    for (const Case& c : cases) {
        int digits[4];
        float rolls[4];
        // Wheel 0 is the lowest. Worked: 1990 with step 20 and count 5 gives 90 / 20 = 4.5, which
        // is digit 4 with roll 0.5. Digit 4 is 80, the wheel's last value, so the hundreds 9 turns
        // by 0.5. That 9 is the hundreds' last value, so the thousands 1 turns by 0.5 as well.
        Weko::counterWheels(c.value, c.lowestStep, c.lowestCount, 4, digits, rolls);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(digits[i], c.digits[i]) << c.what << " wheel " << i;
            EXPECT_NEAR(rolls[i], c.rolls[i], 1e-4) << c.what << " wheel " << i;
        }
    }
}

}  // namespace
