// A display control panel's record under its commands: every code 1 to 37 from the start values,
// the barometric and range rules, the range set directly, and commands from two threads at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "plugins/yad/panel_state.h"
#include "plugins/yad/range_steps.h"
#include "tests/support/null_system.h"
#include "tests/yad/yad_record.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_yad_command.h"

namespace {

// The simulator link's side of write 19.
class BaroLink : public TestSupport::NullSystem {
public:
    // Accepts only the barometric write and keeps each value in arrival order; the lock is needed
    // because the two-thread test below has the panel call this from both threads at once. Any
    // other identifier is refused with false.
    bool SetData(int32_t id, void* payload) override {
        if (id != kDataBaroSet) return false;
        std::lock_guard<std::mutex> guard(lock);
        sent.push_back(static_cast<DataBaroSet*>(payload)->hectopascals);
        return true;
    }
    // Returns a copy taken under the lock, so a test can compare it while another thread may still
    // be appending.
    std::vector<float> Sent() {
        std::lock_guard<std::mutex> guard(lock);
        return sent;
    }

private:
    std::mutex lock;
    std::vector<float> sent;
};

// Carries a float's bit pattern in the integer argument of Apply, which is how the set-range
// command receives its value; memcpy copies the bytes without breaking aliasing rules.
int32_t FloatBits(float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

}  // namespace

// A fresh panel holds these start values and sends its active setting to the link once, from the
// constructor alone, so Sent() is exactly {1013}.
TEST(PanelState, StartsWithThePanelsValuesAndSendsItsBaroOnce) {
    BaroLink link;
    Yad::PanelState state(&link);
    const DataYAD& r = *state.Record();
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.minimums, 700.0f);
    EXPECT_EQ(r.baroActive, 1013.0f);
    EXPECT_EQ(r.baroPreselect, 1013.0f);
    EXPECT_EQ(r.minimumsRadio, 1);
    EXPECT_EQ(r.metricAltitude, 1);
    EXPECT_EQ(r.baroUnitHpa, 1);
    EXPECT_EQ(r.vsd, 1);
    EXPECT_EQ(r.mode, kYADModeMap);
    EXPECT_EQ(r.range, 20.0f);
    EXPECT_EQ(r.arpt + r.tfc + r.terr + r.waypointData, 4);
    EXPECT_EQ(r.fpv + r.minimumsBaro + r.std + r.baroUnitIn + r.ctr + r.sta + r.wpt + r.wxr, 0);
    EXPECT_EQ(r.vor1 + r.vor2 + r.adf1 + r.adf2, 4) << "both pointers of each side shown";
    // Both pointer switches start at position 2; PointerCommandsMoveTheSwitches checks how the
    // pointer commands move them.
    EXPECT_EQ(state.SwitchPosition(1), 2);
    EXPECT_EQ(state.SwitchPosition(2), 2);
    EXPECT_EQ(link.Sent(), std::vector<float>{1013.0f});
}

// Each case starts from a fresh panel and compares the whole record, so any change beyond the
// expected one fails as well.
TEST(PanelState, EveryCommandFromTheStartValues) {
    struct Case {
        int32_t command;
        std::function<void(DataYAD&)> change;
        bool sendsBaro;
    } cases[] = {
        {1, [](DataYAD&) {}, false},  // RADIO already
        {2, [](DataYAD& d) { d.minimumsBaro = 1, d.minimumsRadio = 0; }, false},
        {3, [](DataYAD& d) { d.minimums = 710; }, false},
        {4, [](DataYAD& d) { d.minimums = 690; }, false},
        {5, [](DataYAD&) {}, false},
        {6, [](DataYAD& d) { d.fpv = 1; }, false},
        {7, [](DataYAD& d) { d.metricAltitude = 0; }, false},
        {8, [](DataYAD& d) { d.baroUnitIn = 1, d.baroUnitHpa = 0; }, false},
        {9, [](DataYAD&) {}, false},
        {10, [](DataYAD& d) { d.baroActive = d.baroPreselect = 1014; }, true},
        {11, [](DataYAD& d) { d.baroActive = d.baroPreselect = 1012; }, true},
        {12, [](DataYAD& d) { d.std = 1; }, true},
        {13, [](DataYAD& d) { d.mode = kYADModePln; }, false},
        {14, [](DataYAD& d) { d.mode = kYADModeVor; }, false},
        {15, [](DataYAD& d) { d.mode = kYADModeApp; }, false},
        {16, [](DataYAD& d) { d.mode = kYADModeVor; }, false},
        {17, [](DataYAD&) {}, false},
        {18, [](DataYAD& d) { d.mode = kYADModePln; }, false},
        {19, [](DataYAD& d) { d.range = 40; }, false},
        {20, [](DataYAD& d) { d.range = 10; }, false},
        {21, [](DataYAD& d) { d.range = 7.5f; }, false},  // argument below
        {22, [](DataYAD& d) { d.ctr = 1; }, false},
        {23, [](DataYAD& d) { d.wxr = 1, d.terr = 0; }, false},
        {24, [](DataYAD& d) { d.sta = 1; }, false},
        {25, [](DataYAD& d) { d.wpt = 1; }, false},
        {26, [](DataYAD& d) { d.arpt = 0; }, false},
        {27, [](DataYAD& d) { d.waypointData = 0; }, false},
        {28, [](DataYAD&) {}, false},
        {29, [](DataYAD& d) { d.tfc = 0; }, false},
        {30, [](DataYAD& d) { d.terr = 0; }, false},  // TERR was on: off, WXR untouched
        {31, [](DataYAD& d) { d.vsd = 0; }, false},
        {32, [](DataYAD& d) { d.vor1 = 0, d.adf1 = 0; }, false},
        {33, [](DataYAD& d) { d.adf1 = 0; }, false},
        {34, [](DataYAD& d) { d.vor1 = 0; }, false},
        {35, [](DataYAD& d) { d.vor2 = 0, d.adf2 = 0; }, false},
        {36, [](DataYAD& d) { d.adf2 = 0; }, false},
        {37, [](DataYAD& d) { d.vor2 = 0; }, false},
        {0, [](DataYAD&) {}, false},
        {38, [](DataYAD&) {}, false},
        {-1, [](DataYAD&) {}, false},
    };
    for (const Case& c : cases) {
        BaroLink link;
        Yad::PanelState state(&link);
        // The expected record begins as a default-constructed DataYAD, which this test takes to
        // equal the panel's start record; command 1, which changes nothing, shows that the two
        // match.
        DataYAD expected;
        c.change(expected);
        // Only the set-range command gets an argument, the bits of 7.5f, which case 21 expects as
        // the new range; every other command gets 0.
        state.Apply(c.command, c.command == kYADSetRange ? FloatBits(7.5f) : 0);
        EXPECT_EQ(YadTest::Differences(*state.Record(), expected), "") << "command " << c.command;
        // The constructor's send, plus one more for each barometric command (10, 11 and 12); codes
        // 0, 38 and -1 lie outside 1 to 37 and neither change nor send anything.
        EXPECT_EQ(link.Sent().size(), c.sendsBaro ? 2u : 1u) << "command " << c.command;
        if (c.sendsBaro) {
            // The extra send carries the new active setting: 1014 after 10, 1012 after 11, and
            // 1013 after 12, since STD sets the standard value the panel already had.
            EXPECT_EQ(link.Sent().back(), state.Record()->baroActive) << "command " << c.command;
        }
    }
}

// Built without a link, as in every test here that only reads the record. Positions accumulate:
// each command starts where the one before left its side's switch, with 32 to 34 acting on switch
// 1 and 35 to 37 on switch 2.
TEST(PanelState, PointerCommandsMoveTheSwitches) {
    Yad::PanelState state(nullptr);
    const int32_t commands[] = {32, 33, 34, 35, 36, 37};
    const int positions[] = {1, 2, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        state.Apply(commands[i]);
        EXPECT_EQ(state.SwitchPosition(i < 3 ? 1 : 2), positions[i]) << commands[i];
    }
}

TEST(PanelState, BaroStepsChangeThePreselectionOnlyWhileStandard) {
    BaroLink link;
    Yad::PanelState state(&link);
    state.Apply(kYADBaroDown);
    ASSERT_EQ(state.Record()->baroActive, 1012.0f);
    state.Apply(kYADStd);  // on: both back to standard
    EXPECT_EQ(state.Record()->baroActive, 1013.0f);
    EXPECT_EQ(state.Record()->baroPreselect, 1013.0f);
    state.Apply(kYADBaroUp);
    state.Apply(kYADBaroUp);
    EXPECT_EQ(state.Record()->baroActive, 1013.0f) << "STD holds the active setting";
    EXPECT_EQ(state.Record()->baroPreselect, 1015.0f);
    state.Apply(kYADStd);  // off: the preselection becomes active
    EXPECT_EQ(state.Record()->baroActive, 1015.0f);
    EXPECT_EQ(state.Record()->std, 0);
    // Every operation sends the active setting, changed or not: 1013 at the start, 1012 after the
    // step down, 1013 on STD, 1013 twice while STD holds it, and 1015 when STD goes off.
    EXPECT_EQ(link.Sent(), (std::vector<float>{1013, 1012, 1013, 1013, 1013, 1015})) << "after every operation";
}

// 100 steps up from 1013 would reach 1113, and 400 down from 1085 would reach 685, so both limits
// are hit and held; with STD off, the preselection follows the active setting.
TEST(PanelState, BaroStopsAt1085And744) {
    Yad::PanelState state(nullptr);
    for (int i = 0; i < 100; ++i) state.Apply(kYADBaroUp);
    EXPECT_EQ(state.Record()->baroActive, 1085.0f);
    for (int i = 0; i < 400; ++i) state.Apply(kYADBaroDown);
    EXPECT_EQ(state.Record()->baroActive, 744.0f);
    EXPECT_EQ(state.Record()->baroPreselect, 744.0f);
}

// Five steps each way are more than the modes between the ends, so each loop shows the end mode
// holding against further steps.
TEST(PanelState, ModeStopsAtAppAndPln) {
    Yad::PanelState state(nullptr);
    for (int i = 0; i < 5; ++i) state.Apply(kYADModeDown);
    EXPECT_EQ(state.Record()->mode, kYADModeApp);
    for (int i = 0; i < 5; ++i) state.Apply(kYADModeUp);
    EXPECT_EQ(state.Record()->mode, kYADModePln);
}

// TERR starts on: WXR on turns TERR off, TERR on turns WXR off, and TERR off again leaves neither
// on.
TEST(PanelState, WxrAndTerrExcludeEachOther) {
    Yad::PanelState state(nullptr);
    state.Apply(kYADWxr);
    EXPECT_EQ(state.Record()->wxr, 1);
    EXPECT_EQ(state.Record()->terr, 0);
    state.Apply(kYADTerr);
    EXPECT_EQ(state.Record()->terr, 1);
    EXPECT_EQ(state.Record()->wxr, 0);
    state.Apply(kYADTerr);
    EXPECT_EQ(state.Record()->terr + state.Record()->wxr, 0) << "both may be off";
}

TEST(RangeSteps, UpAndDownThroughTheScale) {
    struct Case {
        float from, up, down;
    } cases[] = {
        {0.5f, 1, 0.5f},  {1, 2, 0.5f},      {2, 5, 1},        {5, 10, 2},  {10, 20, 5}, {20, 40, 10},
        {640, 1280, 320}, {1280, 1280, 640}, {7.5f, 15, 7.5f}, {15, 30, 7}, {3, 3, 3},  // between 2 and 5 neither step
                                                                                        // applies
    };
    // Off-scale values are expected to step as listed, not to snap back onto the scale: 7.5 goes
    // up to 15 and down to 7.5, 15 goes down to 7, and 3 stays 3 both ways.
    for (const Case& c : cases) {
        EXPECT_EQ(Yad::RangeUp(c.from), c.up) << c.from;
        EXPECT_EQ(Yad::RangeDown(c.from), c.down) << c.from;
    }
    // From the start value every step lands on the scale.
    float range = 20.0f;
    std::vector<float> down, up;
    // Seven steps down from 20 pass 10, 5, 2 and 1 and stop at 0.5; thirteen steps up from there
    // pass every scale value and stop at 1280.
    for (int i = 0; i < 7; ++i) down.push_back(range = Yad::RangeDown(range));
    for (int i = 0; i < 13; ++i) up.push_back(range = Yad::RangeUp(range));
    EXPECT_EQ(down, (std::vector<float>{10, 5, 2, 1, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(up, (std::vector<float>{1, 2, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 1280, 1280}));
}

// A directly set range is taken only when it is finite and between 0.5 and 1280 inclusive; a
// refused value leaves the start range of 20. The smallest denormal is positive yet below 0.5, so
// it is refused too.
TEST(PanelState, ARangeSetDirectlyMustBeFiniteAndOnTheScalesSpan) {
    struct Case {
        float value;
        bool accepted;
    } cases[] = {
        {7.5f, true},
        {0.5f, true},
        {1280.0f, true},
        {0.0f, false},
        {-20.0f, false},
        {0.49f, false},
        {1280.5f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
        {-std::numeric_limits<float>::infinity(), false},
        {std::numeric_limits<float>::denorm_min(), false},
    };
    for (const Case& c : cases) {
        Yad::PanelState state(nullptr);
        state.Apply(kYADSetRange, FloatBits(c.value));
        EXPECT_EQ(state.Record()->range, c.accepted ? c.value : 20.0f) << c.value;
    }
    Yad::PanelState state(nullptr);
    state.Apply(kYADSetRange, FloatBits(7.5f));
    // Steps continue from the set value by the same rule as RangeUp, so 7.5 goes to 15.
    state.Apply(kYADRangeUp);
    EXPECT_EQ(state.Record()->range, 15.0f);
}

// The hardware panel's thread and the render thread change the same record at once: no change may
// be lost, and the last setting the simulator link got is the one the record holds.
TEST(PanelState, CommandsFromTwoThreadsAreAppliedOneAtATime) {
    BaroLink link;
    Yad::PanelState state(&link);
    constexpr int kRounds = 20000;
    // Each thread runs 20000 rounds of one minimums step, one FPV toggle and one barometric step,
    // the hardware thread upward and the render thread downward.
    auto run = [&](int32_t minimums, int32_t baro) {
        for (int i = 0; i < kRounds; ++i) {
            state.Apply(minimums);
            state.Apply(kYADFpv);
            state.Apply(baro);
        }
    };
    std::thread hardware(run, kYADMinimumsUp, kYADBaroUp);
    std::thread render(run, kYADMinimumsDown, kYADBaroDown);
    hardware.join();
    render.join();
    const DataYAD& r = *state.Record();
    // The minimums steps cancel out, leaving the start value of 700, and 40000 FPV toggles leave
    // it off; the barometric value may have met a limit, so only its range is checked.
    EXPECT_EQ(r.minimums, 700.0f);
    EXPECT_EQ(r.fpv, 0) << "an even number of toggles";
    EXPECT_GE(r.baroActive, 744.0f);
    EXPECT_LE(r.baroActive, 1085.0f);
    std::vector<float> sent = link.Sent();
    // One send from the constructor and one for each of the 40000 barometric commands; a send lost
    // or doubled by interleaving changes this count.
    ASSERT_EQ(sent.size(), 1u + 2u * kRounds);
    EXPECT_EQ(sent.back(), r.baroActive);
    // Each send differs from the one before by at most 1 hPa, which holds only if each change and
    // its send happen together, with no change from the other thread in between.
    for (size_t i = 2; i < sent.size(); ++i) ASSERT_LE(std::fabs(sent[i] - sent[i - 1]), 1.0f) << i;
}
