// The numbers the engine display's instruments are laid out by: dial sweeps and pointer angles,
// the flap pointer's turn per flap angle, the fuel band's start and the kilogram conversion.
// Pure functions, no OpenGL.
#pragma once

namespace Eicas {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

/// Pounds to kilograms.
constexpr float kKgPerLb = 0.453592f;

/// Sweep gaps in degrees: N1 leaves 10 of the 210-degree arc for its overspeed band.
constexpr float kN1GapDeg = 10.0f;
constexpr float kEgtGapDeg = 0.0f;
constexpr float kN2GapDeg = 0.0f;

/// Radians a dial with the given gap sweeps from zero to full scale.
float DialSweep(float gapDeg);

/// Dial angle (radians; 0 below the centre, pi/2 to its right, y down) of the value v in
/// fractions of full scale. Zero sits to the right and values turn clockwise on the screen.
/// Not clamped: marks beyond full scale use it too.
float DialAngle(float v, float gapDeg);

/// v limited to lower..upper.
float Clamp(float v, float lower, float upper);

/// Degrees the flap pointer turns clockwise from "UP" for a trailing-edge flap angle in degrees.
float FlapPointerAngleDeg(float flapAngleDeg);

/// Where the filled band of a tank gauge starts, as the toolkit sector's start angle in degrees
/// (its end is 220); a full tank gives -40, an empty one 220. Capacity must be positive.
float TankBandStartDeg(float quantityLb, float capacityLb);

}  // namespace Eicas
