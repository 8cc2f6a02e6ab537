// The fixed conversions and derived values that turn the simulator's raw values into the state
// blocks. Pure functions, testable on their own.
#pragma once

#include <cstdint>
#include <string>

namespace Zel {

/// NaN, subnormal values and magnitudes below 1e-10 become 0; everything else (infinities too) passes.
float SanitizeFloat(float value);

/// Radians to degrees in single precision.
float Deg(float radians);

struct SpeedLimits {
    float minimumSpeed;
    float minimumManeuverSpeed;
    float maximumSpeed;
    float maximumManeuverSpeed;
};

/// The speed band of the configuration: gear handle (bool), nose gear position (0..1) and the
/// trailing-edge flap angle in degrees.
SpeedLimits ComputeSpeedLimits(float gearHandle, float gearCentrePosition, float trailingEdgeFlapAngle);

/// The handle detent (0, 1, 2, 5, 10, 15, 25, 30, 40) from the flap handle's fraction.
float FlapDetent(float handlePercent);
float LeadingEdgeIndication(float trailingEdgeFlapAngle);
float LeadingEdgeSelection(float handleIndex);

struct FlightPathAngles {
    float driftAngle;
    float flightPathAngle;
};

/// Drift and flight path angles in degrees from the body velocity; both 0 for a zero vector.
FlightPathAngles ComputeFlightPath(float x, float y, float z);

/// The decimal number at the start of a flight number text, 0 if it does not start with a digit.
int32_t LeadingNumber(const std::string& text);

/// 0 for exactly 0, 2 for exactly 1, otherwise 1 (moving).
int32_t GearLegState(float position);

float PublishedIndicatedAirspeed(float indicatedKnots);

/// Feet per minute, or 0 while the ground speed is below 1 knot.
float PublishedVerticalSpeed(float feetPerSecond, float groundSpeedKnots);

/// Truncation toward zero, clamped to the int range (NaN gives 0): an out-of-range value from the
/// simulator must not make the conversion undefined.
int32_t TruncateToInt(float value);

/// N1 that a lever or axis position in 0..1 asks for.
float ThrottleN1(float position);

/// A UTC date and time of day in the simulated world.
struct SimulatorUtc {
    bool valid = false;  ///< false until the simulator's clock is known and makes sense
    int32_t day = 0;     ///< 1 to 31
    int32_t month = 0;   ///< 1 to 12
    int32_t hour = 0, minute = 0, second = 0;
};

/// The date and time from the simulator's ZULU TIME (seconds of the day), ZULU DAY OF YEAR
/// (1 for the first of January) and ZULU YEAR (Gregorian leap years).
SimulatorUtc ClockFromSimulator(float zuluSeconds, float dayOfYear, float year);

}  // namespace Zel
