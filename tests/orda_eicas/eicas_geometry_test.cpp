// Dial angles, flap pointer turns and tank bands worked out by hand.
#include <gtest/gtest.h>

#include "plugins/orda/eicas/eicas_geometry.h"

using namespace Eicas;

namespace {

// DialAngle returns radians; expectations are written in degrees and converted with this.
constexpr float kDeg = kDegToRad;

// The expected angles read as 90 minus the value times the sweep: N1 0.5 gives 90 - 0.5 * 200 =
// -10, and N2 0.5 gives 90 - 0.5 * 210 = -15.
TEST(EicasDialAngle, ValuesTurnClockwiseFromTheRight) {
    struct Case {
        const char* what;
        float value;
        float gapDeg;
        float expectedDeg;
    };
    const Case cases[] = {
        {"N1 zero sits to the right", 0.0f, kN1GapDeg, 90.0f},
        {"N1 0.5 just left of the bottom", 0.5f, kN1GapDeg, -10.0f},
        {"N1 1.0 at the end of its 200-degree sweep", 1.0f, kN1GapDeg, -110.0f},
        {"N1 1.05 on the red line", 1.05f, kN1GapDeg, -120.0f},
        {"N1 0.945 on the amber line", 0.945f, kN1GapDeg, -99.0f},
        {"EGT 1000 (v 1) on the red line", 1.0f, kEgtGapDeg, -120.0f},
        {"EGT 900 on the amber line", 0.9f, kEgtGapDeg, -99.0f},
        {"N2 0.5 half of 210 degrees", 0.5f, kN2GapDeg, -15.0f},
    };
    // The tolerance is 1e-5 radians.
    for (const Case& c : cases) EXPECT_NEAR(DialAngle(c.value, c.gapDeg), c.expectedDeg * kDeg, 1e-5f) << c.what;
}

// Between detents the turn lies halfway in these cases: flaps 3.5 sits between 2 (80) and 5 (115)
// at 97.5, and 27.5 sits between 25 (210) and 30 (240) at 225.
TEST(EicasFlapPointer, DetentsAndBetween) {
    struct Case {
        float flapDeg;
        float turnDeg;
    };
    const Case cases[] = {
        {0, 0},     {0.5f, 20},  {1, 40},    {1.5f, 60},  {2, 80},   {3.5f, 97.5f}, {5, 115},
        {7.5f, 135}, {10, 155}, {12.5f, 167.5f}, {15, 180}, {20, 195}, {25, 210},   {27.5f, 225},
        {30, 240},  {35, 255},   {40, 270},  {45, 285},
    };
    for (const Case& c : cases) EXPECT_NEAR(FlapPointerAngleDeg(c.flapDeg), c.turnDeg, 1e-4f) << "flaps " << c.flapDeg;
}

// Empty to full spans 260 degrees; half of 8630 lb lands midway, 220 - 130 = 90.
TEST(EicasTankBand, RunsFromEmptyAt220ToFullAtMinus40) {
    EXPECT_FLOAT_EQ(TankBandStartDeg(0.0f, 8630.0f), 220.0f);
    EXPECT_FLOAT_EQ(TankBandStartDeg(8630.0f, 8630.0f), -40.0f);
    EXPECT_FLOAT_EQ(TankBandStartDeg(4315.0f, 8630.0f), 90.0f);
}

}  // namespace
