// Position, attitude, speeds, altitudes, heading and flight path from the raw record.
#include "plugins/zel/aircraft_state_blocks.h"
#include "plugins/zel/state_conversions.h"

namespace Zel {

// Each value is a separate atomic read, so one block can mix two replies. Every valid byte is set
// to 1 whatever the record holds, including before any reply has arrived.
void FillFlightBlocks(AircraftStateBlocks& b, const StepInputs& in) {
    const FlightDataRecord& r = in.record;

    b.position.latitude = Deg(r.Get(kPlaneLatitude));
    b.position.longitude = Deg(r.Get(kPlaneLongitude));
    // The sign is flipped, so a record value of 5 publishes as -5.
    b.position.magneticVariation = -r.Get(kMagvar);
    b.position.onGround = r.Get(kSimOnGround) != 0.0f;
    b.position.valid = 1;

    b.attitude.bank = Deg(r.Get(kPlaneBankDegrees));
    b.attitude.pitch = Deg(r.Get(kPlanePitchDegrees));
    b.attitude.valid = 1;

    // Drift and flight path angles come only from the three body-axis velocities.
    FlightPathAngles path = ComputeFlightPath(r.Get(kVelocityBodyX), r.Get(kVelocityBodyY), r.Get(kVelocityBodyZ));
    b.flightPath.driftAngle = path.driftAngle;
    b.flightPath.flightPathAngle = path.flightPathAngle;
    b.flightPath.valid = 1;

    DataAirspeed& a = b.airspeed;
    a.indicatedAirspeed = PublishedIndicatedAirspeed(r.Get(kAirspeedIndicated));
    a.mach = r.Get(kAirspeedMach);
    // The limits depend on the gear handle, the centre gear position and the left trailing-edge
    // flap angle alone.
    SpeedLimits limits =
        ComputeSpeedLimits(r.Get(kGearHandlePosition), r.Get(kGearCenterPosition), r.Get(kTrailingEdgeFlapsLeftAngle));
    a.minimumSpeed = limits.minimumSpeed;
    a.minimumManeuverSpeed = limits.minimumManeuverSpeed;
    a.maximumSpeed = limits.maximumSpeed;
    a.maximumManeuverSpeed = limits.maximumManeuverSpeed;
    a.accelerationBodyZ = r.Get(kAccelerationBodyZ);
    a.groundSpeed = r.Get(kGroundVelocity);
    a.trueAirspeed = r.Get(kAirspeedTrue);
    a.velocityWorldX = r.Get(kVelocityWorldX);
    a.velocityWorldZ = r.Get(kVelocityWorldZ);
    a.rotationBodyY = r.Get(kRotationVelocityBodyY);
    a.valid = 1;

    b.altitude.indicatedAltitude = r.Get(kIndicatedAltitude);
    b.altitude.altitude = r.Get(kPlaneAltitude);
    b.altitude.groundElevation = r.Get(kGroundAltitude);
    b.altitude.valid = 1;

    // The published radio altitude is 10 below the simulator's height above ground: 150 becomes
    // 140, and it goes negative below 10.
    b.radioAltitude.radioAltitude = r.Get(kPlaneAltAboveGround) - 10.0f;
    b.radioAltitude.valid = 1;

    // This reads a.groundSpeed, which is filled above, so the airspeed block must stay before this
    // line.
    b.verticalSpeed.verticalSpeed = PublishedVerticalSpeed(r.Get(kVerticalSpeed), a.groundSpeed);
    b.verticalSpeed.valid = 1;

    b.angleOfAttack.angleOfAttack = Deg(r.Get(kIncidenceAlpha));
    b.angleOfAttack.valid = 1;

    b.heading.headingMagnetic = Deg(r.Get(kPlaneHeadingDegreesMagnetic));
    b.heading.headingTrue = Deg(r.Get(kPlaneHeadingDegreesTrue));
    b.heading.valid = 1;
}

}  // namespace Zel
