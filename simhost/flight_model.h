// The twin-jet's motion: engines (spool, EGT, fuel flow), fuel burn, flaps, gear and spoilers,
// the ground roll and lift-off, and the point-mass equations of flight with lift, drag and thrust.
#pragma once

#include "simhost/aircraft_state.h"

namespace SimHost {

/// The air the aircraft flies in.
struct AirData {
    double densityRatio = 1.0;     // sigma
    double temperatureC = 15.0;
    double speedOfSoundKt = 661.5;
    double windFromDeg = 0.0;
    double windKt = 0.0;
    /// Indicated minus true altitude, from the altimeter setting and the sea-level pressure.
    double altimeterOffsetFt = 0.0;
};

/// Standard atmosphere at an altitude with the surface temperature given (Celsius).
AirData AirAt(double altitudeFt, double surfaceTemperatureC);

/// Commands of the autopilot (or the pilot's controls) for one step.
struct ControlCommand {
    double pitchRateRadS = 0.0;
    double bankRateRadS = 0.0;
};

/// Advances the aircraft by dt seconds (dt at most 0.05). groundFt is the elevation under it.
void StepFlight(AircraftState& a, const AirData& air, const ControlCommand& command, double groundFt, double dt);

/// Lift coefficient at zero angle of attack, for a trailing-edge flap angle (degrees).
double LiftCoefficientAtZeroAlpha(double flapDeg);
constexpr double kWingAreaSqFt = 1341.0;
constexpr double kLiftSlopePerRad = 5.5;
constexpr double kGravity = 32.174;

}  // namespace SimHost
