// The performance tables looked up by hand, and the per-step derivations into block 6.
#include <gtest/gtest.h>

#include "plugins/kov/core/performance_step.h"
#include "varnel/data_air_data.h"
#include "varnel/data_fuel.h"

namespace {

struct TakeoffCase {
    int32_t flaps;
    int32_t tonnes;
    int32_t celsius;
    int32_t v1, vr, v2;
};

// Worked from the tables: segment, then value, each truncated toward zero.
const TakeoffCase kTakeoffCases[] = {
    {5, 60, 0, 126, 128, 140},     // on a breakpoint, no correction
    {5, 65, 0, 132, 134, 144},     // 126+6.5, 128+6, 140+4.5
    {5, 65, 15, 133, 135, 143},    // corrections 1.5, 1.5, -1 on the 0..30 segment
    {15, 95, 45, 156, 156, 155},   // 80..90 extended to 95: 151, 152.5, 157; +5, +4, -2.5
    {1, 35, -70, 97, 97, 114},     // both below the first breakpoint: 94.5+3.5, 95+2.33, 115.5-1.17
    {20, 70, 30, 148, 149, 154},   // flaps not in the list use the first table
    {25, 85, -30, 143, 143, 148},  // flat last segment; V2 correction -0.5 truncates to 0
    {10, 42, 0, 98, 99, 116},      // 95+3, 96+3, 114+2.4
    {10, 50, 60, 117, 116, 123},   // weight breakpoint at a segment's top; last temperature breakpoint
};

TEST(PerformanceTables, TakeoffSpeedsByFlapsWeightAndTemperature) {
    PerformanceDatabase database;
    for (const TakeoffCase& c : kTakeoffCases) {
        int32_t index = database.TakeoffFlapIndex(c.flaps);
        EXPECT_EQ(database.TakeoffV1(index, c.tonnes, c.celsius), c.v1) << c.flaps << "/" << c.tonnes << "/" << c.celsius;
        EXPECT_EQ(database.TakeoffVR(index, c.tonnes, c.celsius), c.vr) << c.flaps << "/" << c.tonnes << "/" << c.celsius;
        EXPECT_EQ(database.TakeoffV2(index, c.tonnes, c.celsius), c.v2) << c.flaps << "/" << c.tonnes << "/" << c.celsius;
    }
}

TEST(PerformanceTables, VrefFromTheFlaps40Table) {
    PerformanceDatabase database;
    const struct {
        int32_t tonnes, vref;
    } cases[] = {{40, 108}, {50, 121}, {65, 139}, {80, 156}, {82, 158}, {90, 170}, {30, 95}};
    for (const auto& c : cases) EXPECT_EQ(database.Vref(c.tonnes), c.vref) << c.tonnes;
}

TEST(PerformanceTables, TrimOverCgThenWeightKeepsFractions) {
    PerformanceDatabase database;
    const struct {
        float cg, tonnes, trim;
    } cases[] = {
        {10.0f, 60.0f, 7.0f},        // both on breakpoints
        {12.0f, 65.0f, 6.9375f},     // rows at CG 12: 4.5, 5.75, 6.625, 7.25, 7.875
        {20.0f, 76.0f, 6.1875f},     // 70..82 segment: 5.875 and 6.5
        {35.0f, 75.0f, 3.458333f},   // last CG segment: 3.25 and 3.75
        {4.0f, 40.0f, 5.5f},         // below the first CG breakpoint
        {12.0f, 65.5f, 6.96875f},    // the weight's fraction counts
    };
    for (const auto& c : cases) EXPECT_NEAR(database.Trim(c.cg, c.tonnes), c.trim, 1e-4) << c.cg << "/" << c.tonnes;
}

class PerformanceStep : public ::testing::Test {
protected:
    void SetUp() override {
        fuel.leftQuantity = 12000.0f;
        fuel.rightQuantity = 12000.0f;
        fuel.centreQuantity = 10000.0f;
        airData.totalAirTemperature = 15.4f;
    }
    void Step(bool withFuel = true, bool withAir = true) {
        DerivePerformance(database, withFuel ? &fuel : nullptr, withAir ? &airData : nullptr, &block);
    }

    PerformanceDatabase database;
    DataFuel fuel;
    DataAirData airData;
    DataFlightManagement block;
};

TEST_F(PerformanceStep, ZeroFuelWeightAndFuelGiveSpeedsTrimAndVref) {
    block.perfModified.zeroFuelWeight = {110000.0f, kPerfEntered};
    block.takeoff.takeoffFlaps = {5, kPerfEntered};
    block.takeoff.takeoffCg = {12.0f, kPerfEntered};
    Step();
    EXPECT_EQ(block.perfModified.fuel.value, 34000.0f);
    EXPECT_EQ(block.perfModified.grossWeight.value, 144000.0f);  // 65.317 t
    EXPECT_EQ(block.perfModified.grossWeight.source, kPerfComputed);
    EXPECT_EQ(block.takeoff.outsideAirTemperature.value, 15.4f);
    EXPECT_EQ(block.takeoff.computedV1.value, 133);
    EXPECT_EQ(block.takeoff.computedVR.value, 135);
    EXPECT_EQ(block.takeoff.computedV2.value, 143);
    EXPECT_EQ(block.takeoff.computedV1.source, kPerfComputed);
    EXPECT_NEAR(block.takeoff.trim.value, 6.625 + 0.0625 * (144000.0 * 0.453592 / 1000.0 - 60.0), 1e-4);
    EXPECT_EQ(block.takeoff.trim.source, kPerfComputed);
    EXPECT_EQ(block.speedVref, 139.0f);
    const float flapSpeeds[7] = {209, 199, 189, 169, 169, 159, 149};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block.flapSpeeds[i], flapSpeeds[i]) << i;
    EXPECT_EQ(block.flapSpeedsValid, 1);
    // Only the pilot sets the published takeoff speeds.
    EXPECT_EQ(block.speedV1, -1);
    EXPECT_EQ(block.speedVR, -1);
    EXPECT_EQ(block.speedV2, -1);

    // The computed gross weight follows the fuel as it burns.
    fuel.centreQuantity = 0.0f;
    Step();
    EXPECT_EQ(block.perfModified.grossWeight.value, 134000.0f);  // 60.78 t
    EXPECT_EQ(block.speedVref, 134.0f);
}

TEST_F(PerformanceStep, EnteredValuesStand) {
    block.perfModified.zeroFuelWeight = {110000.0f, kPerfEntered};
    block.perfModified.grossWeight = {150000.0f, kPerfEntered};  // 68.04 t
    block.takeoff.outsideAirTemperature = {-30.0f, kPerfEntered};
    block.takeoff.takeoffFlaps = {25, kPerfEntered};
    Step();
    EXPECT_EQ(block.perfModified.grossWeight.value, 150000.0f);
    EXPECT_EQ(block.takeoff.outsideAirTemperature.value, -30.0f);
    // 68 t on flaps 25: 119 + 1.2 * 8 = 128.6, 128.6, 131 + 0.9 * 8 = 138.2; -30 C: +1, +1, 0.
    EXPECT_EQ(block.takeoff.computedV1.value, 129);
    EXPECT_EQ(block.takeoff.computedVR.value, 129);
    EXPECT_EQ(block.takeoff.computedV2.value, 138);
    EXPECT_EQ(block.takeoff.trim.source, kPerfNotSet);  // no takeoff CG
}

TEST_F(PerformanceStep, NothingWithoutAGrossWeight) {
    block.takeoff.takeoffFlaps = {5, kPerfEntered};
    Step();
    EXPECT_EQ(block.perfModified.fuel.value, 34000.0f);
    EXPECT_EQ(block.perfModified.grossWeight.source, kPerfNotSet);
    EXPECT_EQ(block.takeoff.computedV1.source, kPerfNotSet);
    EXPECT_EQ(block.speedVref, -1.0f);
    EXPECT_EQ(block.flapSpeedsValid, 0);
}

TEST_F(PerformanceStep, WithoutTheFuelBlockTheWeightAndTemperatureWait) {
    block.perfModified.zeroFuelWeight = {110000.0f, kPerfEntered};
    Step(false, true);
    EXPECT_EQ(block.perfModified.grossWeight.source, kPerfNotSet);
    EXPECT_EQ(block.takeoff.outsideAirTemperature.value, 0.0f);
    // Without the air data the temperature keeps its last value.
    Step(true, false);
    EXPECT_EQ(block.perfModified.grossWeight.value, 144000.0f);
    EXPECT_EQ(block.takeoff.outsideAirTemperature.value, 0.0f);
}

TEST_F(PerformanceStep, NoTakeoffSpeedsWithoutFlaps) {
    block.perfModified.grossWeight = {150000.0f, kPerfEntered};
    Step();
    EXPECT_EQ(block.takeoff.computedV1.source, kPerfNotSet);
    EXPECT_EQ(block.speedVref, 142.0f);  // 68 t: 134 + 1.0 * 8
}

}  // namespace
