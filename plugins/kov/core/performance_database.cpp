// Look-ups in the aircraft model's tables.
#include "plugins/kov/core/performance_database.h"

// Needs count of at least two, since SegmentOf reads breakpoints[count - 2]. With the flaps 1 V1
// row at 65 t, the segment is 60..70 with slope 1.3, so 132 + 6.5 = 138.5, returned as 138.
int32_t LookUpWhole(const int32_t* breakpoints, const int32_t* values, int count, int32_t x) {
    int i = SegmentOf(breakpoints, count, x);
    // The slope keeps its fraction: a 3-knot rise over 30 degrees still counts at 15.
    double slope = static_cast<double>(values[i + 1] - values[i]) / (breakpoints[i + 1] - breakpoints[i]);
    // The cast truncates toward zero, not down: the V2 correction at -30 °C is -1 + 0.5 = -0.5,
    // which becomes 0.
    return static_cast<int32_t>(values[i] + slope * (x - breakpoints[i]));
}

float LookUpFraction(const float* breakpoints, const float* values, int count, float x) {
    int i = SegmentOf(breakpoints, count, x);
    float slope = (values[i + 1] - values[i]) / (breakpoints[i + 1] - breakpoints[i]);
    return values[i] + slope * (x - breakpoints[i]);
}

// An unlisted setting falls back to the first entry's tables (flaps 1 here) without any sign to
// the caller.
int32_t PerformanceDatabase::TakeoffFlapIndex(int32_t flaps) const {
    for (int i = 0; i < kTakeoffFlapCount; ++i)
        if (takeoffFlaps[i] == flaps) return i;
    return 0;
}

namespace {

int32_t Takeoff(const PerformanceDatabase& db, const PerformanceDatabase::TakeoffRow& row,
                const PerformanceDatabase::TemperatureRow& correction, int32_t tonnes, int32_t celsius) {
    return LookUpWhole(db.takeoffWeights.data(), row.data(), PerformanceDatabase::kTakeoffWeightCount, tonnes) +
           LookUpWhole(db.temperatures.data(), correction.data(), PerformanceDatabase::kTemperatureCount, celsius);
}

}  // namespace

// flapIndex must lie in 0..kTakeoffFlapCount-1, since it indexes the table unchecked.
int32_t PerformanceDatabase::TakeoffV1(int32_t flapIndex, int32_t tonnes, int32_t celsius) const {
    return Takeoff(*this, v1[flapIndex], v1Correction, tonnes, celsius);
}

int32_t PerformanceDatabase::TakeoffVR(int32_t flapIndex, int32_t tonnes, int32_t celsius) const {
    return Takeoff(*this, vr[flapIndex], vrCorrection, tonnes, celsius);
}

int32_t PerformanceDatabase::TakeoffV2(int32_t flapIndex, int32_t tonnes, int32_t celsius) const {
    return Takeoff(*this, v2[flapIndex], v2Correction, tonnes, celsius);
}

int32_t PerformanceDatabase::Vref(int32_t tonnes) const {
    return LookUpWhole(landingWeights.data(), vref[kLandingFlapCount - 1].data(), kLandingWeightCount, tonnes);
}

// Interpolates along CG in every weight row, then along weight between those results. At 20 % and
// 65 t, 5.375 (60 t row) and 5.875 (70 t row) give 5.625.
float PerformanceDatabase::Trim(float cgPercent, float tonnes) const {
    std::array<float, kTrimWeightCount> atCg{};
    for (int row = 0; row < kTrimWeightCount; ++row)
        atCg[row] = LookUpFraction(trimCgs.data(), trim[row].data(), kTrimCgCount, cgPercent);
    return LookUpFraction(trimWeights.data(), atCg.data(), kTrimWeightCount, tonnes);
}
