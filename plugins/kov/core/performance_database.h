// The aircraft model data: takeoff speeds per flap setting over weight with their temperature
// corrections, the landing reference speeds and the takeoff trim over CG and weight.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct PerformanceDatabase {
    static constexpr int kTakeoffFlapCount = 5;
    static constexpr int kTakeoffWeightCount = 6;
    static constexpr int kTemperatureCount = 4;
    static constexpr int kLandingFlapCount = 3;
    static constexpr int kLandingWeightCount = 6;
    static constexpr int kTrimWeightCount = 5;
    static constexpr int kTrimCgCount = 9;

    using TakeoffRow = std::array<int32_t, kTakeoffWeightCount>;
    using TemperatureRow = std::array<int32_t, kTemperatureCount>;
    using LandingRow = std::array<int32_t, kLandingWeightCount>;
    using TrimRow = std::array<float, kTrimCgCount>;

    std::string modelText = "VR-2";
    int32_t engineRating = 27;  ///< thousands of pounds of thrust

    std::array<int32_t, kTakeoffFlapCount> takeoffFlaps{1, 5, 10, 15, 25};
    TakeoffRow takeoffWeights{40, 50, 60, 70, 80, 90};  ///< tonnes
    std::array<TakeoffRow, kTakeoffFlapCount> v1{{{102, 117, 132, 145, 156, 168},
                                                  {97, 113, 126, 139, 150, 159},
                                                  {95, 110, 123, 136, 147, 151},
                                                  {93, 108, 121, 133, 145, 149},
                                                  {92, 106, 119, 131, 142, 142}}};
    std::array<TakeoffRow, kTakeoffFlapCount> vr{{{103, 119, 134, 146, 158, 168},
                                                  {99, 114, 128, 140, 151, 161},
                                                  {96, 111, 125, 137, 148, 153},
                                                  {94, 109, 122, 134, 145, 150},
                                                  {92, 106, 119, 131, 142, 142}}};
    std::array<TakeoffRow, kTakeoffFlapCount> v2{{{122, 135, 145, 156, 165, 175},
                                                  {117, 129, 140, 149, 158, 166},
                                                  {114, 126, 137, 146, 154, 158},
                                                  {112, 124, 134, 143, 151, 155},
                                                  {110, 121, 131, 140, 148, 148}}};

    TemperatureRow temperatures{-60, 0, 30, 60};  ///< degrees Celsius
    TemperatureRow v1Correction{3, 0, 3, 7};       ///< knots
    TemperatureRow vrCorrection{2, 0, 3, 5};
    TemperatureRow v2Correction{-1, 0, -2, -3};

    std::array<int32_t, kLandingFlapCount> landingFlaps{15, 30, 40};
    LandingRow landingWeights{40, 50, 60, 70, 80, 85};  ///< tonnes
    std::array<LandingRow, kLandingFlapCount> vref{{{118, 132, 145, 156, 168, 173},
                                                    {112, 126, 139, 149, 160, 165},
                                                    {108, 121, 134, 144, 156, 163}}};

    std::array<float, kTrimWeightCount> trimWeights{40.0f, 50.0f, 60.0f, 70.0f, 82.0f};  ///< tonnes
    TrimRow trimCgs{6, 10, 14, 18, 22, 26, 30, 34, 36};  ///< percent
    std::array<TrimRow, kTrimWeightCount> trim{{{5.25f, 4.75f, 4.25f, 3.75f, 3.25f, 3.0f, 3.0f, 3.0f, 3.0f},
                                                {6.75f, 6.0f, 5.5f, 5.0f, 4.25f, 3.5f, 3.0f, 3.0f, 3.0f},
                                                {7.5f, 7.0f, 6.25f, 5.75f, 5.0f, 4.25f, 3.75f, 3.0f, 3.0f},
                                                {8.25f, 7.5f, 7.0f, 6.25f, 5.5f, 4.75f, 4.0f, 3.5f, 3.0f},
                                                {8.5f, 8.25f, 7.5f, 6.75f, 6.25f, 5.5f, 4.75f, 4.0f, 3.5f}}};

    /// Position of a takeoff flap setting in the list, 0 when it is not there.
    int32_t TakeoffFlapIndex(int32_t flaps) const;
    /// Takeoff speeds at whole tonnes and whole degrees: the flap's table plus the correction.
    int32_t TakeoffV1(int32_t flapIndex, int32_t tonnes, int32_t celsius) const;
    int32_t TakeoffVR(int32_t flapIndex, int32_t tonnes, int32_t celsius) const;
    int32_t TakeoffV2(int32_t flapIndex, int32_t tonnes, int32_t celsius) const;
    /// VREF of the flaps 40 table at whole tonnes.
    int32_t Vref(int32_t tonnes) const;
    /// Trim units at a CG (percent) and a gross weight (tonnes), both with their fractions.
    float Trim(float cgPercent, float tonnes) const;
};

/// Index of the segment of sorted breakpoints b[0..n) that serves x: the last one from
/// b[n-2] on, else the first whose upper end is at or above x (the first one below b[0]).
template <typename T>
int SegmentOf(const T* breakpoints, int count, T x) {
    if (x >= breakpoints[count - 2]) return count - 2;
    int i = 0;
    while (x > breakpoints[i + 1]) ++i;
    return i;
}

/// Speed-table look-up: whole x, linear along the segment, the result truncated; beyond the
/// ends it follows the end segment.
int32_t LookUpWhole(const int32_t* breakpoints, const int32_t* values, int count, int32_t x);
/// The same with fractions kept.
float LookUpFraction(const float* breakpoints, const float* values, int count, float x);
