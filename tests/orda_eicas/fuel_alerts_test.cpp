// The LOW and IMBAL latches step by step, as the fuel section sees the tanks on each draw.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "plugins/orda/eicas/fuel_alerts.h"

using namespace Eicas;

namespace Eicas {
// gtest calls this to print a FuelAlerts in a failure message; the int casts print each flag as a
// number.
void PrintTo(const FuelAlerts& a, std::ostream* os) {
    *os << "{low " << int(a.leftLow) << "/" << int(a.rightLow) << ", imbal " << int(a.leftImbalance) << "/"
        << int(a.rightImbalance) << "}";
}
}  // namespace Eicas

namespace {

// One draw: the two tank quantities in pounds, and the whole latch state expected after it.
struct Step {
    float leftLb, rightLb;
    FuelAlerts expected;  // left low, right low, left imbal, right imbal
    const char* why;
};

// A single FuelAlerts is carried through all the steps, so each expectation also depends on the
// steps before it; that is how the latching is tested.
void RunSteps(const std::vector<Step>& steps) {
    FuelAlerts alerts;
    for (const Step& step : steps) {
        UpdateFuelAlerts(alerts, step.leftLb, step.rightLb);
        EXPECT_EQ(alerts, step.expected) << step.why;
    }
}

// Between 2000 and 2500 the flag keeps its last value: set at 1900, it stays set at 2400 and 2499.
TEST(EicasFuelAlerts, LowSetsBelow2000AndClearsAt2500) {
    RunSteps({
        {2000, 2000, {0, 0, 0, 0}, "2000 itself is not low"},
        {1900, 2000, {1, 0, 0, 0}, "below 2000 sets LOW"},
        {2400, 2400, {1, 0, 0, 0}, "refuelled to 2400 it stays"},
        {2499, 2400, {1, 0, 0, 0}, "still below the clear limit"},
        {2500, 2400, {0, 0, 0, 0}, "2500 clears it"},
        {2500, 1999, {0, 1, 0, 0}, "the right tank latches on its own"},
    });
}

// The flag goes on the tank with less fuel: 5000 against 3900 is 1100 apart, so the right flag
// sets, and a 300 gap keeps it set.
TEST(EicasFuelAlerts, ImbalanceLatchesOnTheLighterSide) {
    RunSteps({
        {5000, 3900, {0, 0, 0, 1}, "1100 more on the left: tank 2 is the light one"},
        {5000, 4700, {0, 0, 0, 1}, "300 apart it holds"},
        {5000, 4000, {0, 0, 0, 1}, "exactly 1000 does not set anew, the latch holds"},
        {5000, 4800, {0, 0, 0, 0}, "200 apart clears both"},
        {3900, 5000, {0, 0, 1, 0}, "now the left is light"},
        {5000, 3800, {0, 0, 0, 1}, "swapping sides moves the latch across"},
        {4000, 4000, {0, 0, 0, 0}, "balanced clears"},
    });
}

// LOW wins when both are set, and null means there is nothing to show.
TEST(EicasFuelAlerts, TextPrefersLowOverImbalance) {
    EXPECT_STREQ(FuelAlertText(1, 1), "LOW");
    EXPECT_STREQ(FuelAlertText(0, 1), "IMBAL");
    EXPECT_EQ(FuelAlertText(0, 0), nullptr);
}

}  // namespace
