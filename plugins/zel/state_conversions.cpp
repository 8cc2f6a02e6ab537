// The conversions: unit changes, speed limits, flap detents and the flight path angles.
#include "plugins/zel/state_conversions.h"

#include <cctype>
#include <climits>
#include <cmath>

namespace Zel {

// Both signed zeros fall under the 1e-10 test, so -0.0 comes back as +0.0.
float SanitizeFloat(float value) {
    if (std::isnan(value) || std::fpclassify(value) == FP_SUBNORMAL || std::fabs(value) < 1e-10f) return 0.0f;
    return value;
}

float Deg(float radians) {
    return radians * 180.0f / 3.1415927f;
}

// Later steps overwrite earlier ones, so a flap band replaces the gear limits. Gear handle 1, nose
// gear at 0.4 and flaps 15 give 320, then 270, then 200 with minimums 115 and 135, and a maximum
// maneuver speed of 180.
SpeedLimits ComputeSpeedLimits(float gearHandle, float gearCentrePosition, float f) {
    SpeedLimits s{};
    s.maximumSpeed = gearHandle < 0.5f ? 340.0f : 320.0f;
    if (gearCentrePosition > 0.0f && gearCentrePosition < 1.0f) s.maximumSpeed = 270.0f;
    s.minimumSpeed = 160.0f;
    s.minimumManeuverSpeed = 185.0f;
    auto band = [&s](float maximum, float minimum, float maneuver) {
        s.maximumSpeed = maximum;
        s.minimumSpeed = minimum;
        s.minimumManeuverSpeed = maneuver;
    };
    // At exactly 1 degree the minimums stay 160 and 185, but the next line still lowers the
    // maximum to 250.
    if (f > 1.0f && f < 10.0f) {
        s.minimumSpeed = 125.0f;
        s.minimumManeuverSpeed = 147.0f;
    }
    if (f > 0.0f && f < 10.0f) s.maximumSpeed = 250.0f;
    if (f >= 10.0f && f < 15.0f) band(210.0f, 125.0f, 147.0f);
    if (f >= 15.0f && f < 25.0f) band(200.0f, 115.0f, 135.0f);
    if (f >= 25.0f && f < 30.0f) band(190.0f, 115.0f, 135.0f);
    if (f >= 30.0f && f < 40.0f) band(175.0f, 112.0f, 130.0f);
    if (f >= 40.0f) band(166.0f, 115.0f, 135.0f);
    // This step comes after every band, so for example 166 at flaps 40 gives 146.
    s.maximumManeuverSpeed = s.maximumSpeed - 20.0f;
    return s;
}

// Thresholds rise, so the last one the fraction strictly exceeds gives the detent. For example,
// 0.5 passes 0, 0.2, 0.3 and 0.45 and gives 10, while exactly 0.2 gives 1 and 0 or less gives 0.
float FlapDetent(float h) {
    struct Step {
        float above;
        float detent;
    };
    static const Step steps[] = {{0.0f, 1.0f},   {0.2f, 2.0f},  {0.3f, 5.0f},  {0.45f, 10.0f},
                                 {0.6f, 15.0f},  {0.7f, 25.0f}, {0.85f, 30.0f}, {0.9f, 40.0f}};
    float detent = 0.0f;
    for (const Step& s : steps) {
        if (h > s.above) detent = s.detent;
    }
    return detent;
}

// Below 1 degree the angle itself is returned, so 0.4 gives 0.4.
float LeadingEdgeIndication(float f) {
    if (f >= 10.0f) return 1.0f;
    if (f >= 1.0f) return 0.5f;
    return f;
}

// A NaN index fails both comparisons and gives 0.
float LeadingEdgeSelection(float handleIndex) {
    if (handleIndex >= 4.0f) return 1.0f;
    if (handleIndex > 0.0f) return 0.5f;
    return 0.0f;
}

// Dividing by the length makes the angles independent of speed. (1, 0, 1) gives drift 45 and path
// 0, and (0, -1, 1) gives path 45. A NaN or infinite component makes the length non-finite, which
// gives both angles 0.
FlightPathAngles ComputeFlightPath(float x, float y, float z) {
    float n = std::sqrt(x * x + y * y + z * z);
    if (n == 0.0f || !std::isfinite(n)) return {0.0f, 0.0f};
    return {Deg(std::atan2(x / n, z / n)), Deg(std::asin(-y / n))};
}

// The 64-bit accumulator holds at most INT32_MAX × 10 + 9 before the check, so it cannot overflow.
// "123A" gives 123 and "A12" gives 0.
int32_t LeadingNumber(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return INT32_MAX;  // a digit run that long is not a flight number
    }
    return static_cast<int32_t>(value);
}

int32_t GearLegState(float position) {
    if (position == 0.0f) return 0;
    if (position == 1.0f) return 2;
    return 1;
}

// For example, 30 knots publishes as 45. NaN fails the comparison and passes through unchanged.
float PublishedIndicatedAirspeed(float indicatedKnots) {
    return indicatedKnots < 45.0f ? 45.0f : indicatedKnots;
}

// For example, 3 ft/s at 100 knots gives 180 ft/min.
float PublishedVerticalSpeed(float feetPerSecond, float groundSpeedKnots) {
    return groundSpeedKnots < 1.0f ? 0.0f : feetPerSecond * 60.0f;
}

// NaN must be tested first: it fails both clamps, and casting it is undefined. Infinities are
// caught by the clamps.
int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483520.0f) return INT32_MAX;  // the largest float below 2^31
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// 0 gives 0.23 and 1 gives about 1.17.
float ThrottleN1(float position) {
    return 0.23f + 0.93999994f * position;
}

// The negated range tests also reject NaN, leaving valid false. In 2023, day 60 is 29 after
// January, which exceeds February's 28, so the result is 1 March; in 2024 it is 29 February.
// 45296.7 seconds gives 12:34:56.
SimulatorUtc ClockFromSimulator(float zuluSeconds, float dayOfYear, float year) {
    SimulatorUtc out;
    if (!(zuluSeconds >= 0.0f && zuluSeconds < 86400.0f) || !(year >= 1.0f && year < 100000.0f)) return out;
    int32_t y = static_cast<int32_t>(year);
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (!(dayOfYear >= 1.0f && dayOfYear < (leap ? 367.0f : 366.0f))) return out;
    static const int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int32_t day = static_cast<int32_t>(dayOfYear);
    int32_t month = 0;
    // The loop stops at index 11, so December takes whatever remains. The day-of-year bound keeps
    // that at 31 or less.
    for (; month < 11; ++month) {
        int32_t length = kMonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (day <= length) break;
        day -= length;
    }
    int32_t seconds = static_cast<int32_t>(zuluSeconds);
    out.valid = true;
    out.day = day;
    out.month = month + 1;
    out.hour = seconds / 3600;
    out.minute = seconds / 60 % 60;
    out.second = seconds % 60;
    return out;
}

}  // namespace Zel
