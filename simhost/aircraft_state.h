// The user aircraft as simhost simulates it: position, motion, engines, systems, autopilot and
// radios, in internal units (feet, knots, radians, pounds, fractions 0..1) unless a name says else.
#pragma once

#include <string>

namespace SimHost {

constexpr int kEngineCount = 2;
constexpr int kPayloadStations = 16;

struct EngineState {
    bool running = true;
    bool failed = false;
    bool onFire = false;
    bool starting = false;     // auto-start sequence in progress
    double throttle = 0.0;     // lever, 0..1
    double n1 = 0.21;          // fraction of rated
    double n2 = 0.60;
    double egtC = 420.0;
    double fuelFlowPph = 900.0;
    double oilTempC = 80.0;
    double oilPressPsi = 45.0;
    double oilQuantity = 0.9;
    double hydPressPsi = 3000.0;
    double hydQuantity = 0.95;
    double vibration = 0.4;
};

struct AutopilotState {
    bool master = false;
    bool headingLock = false;
    double headingBugDeg = 0.0;
    bool altitudeLock = false;
    double altitudeTargetFt = 10000.0;
    bool verticalHold = false;
    double verticalSpeedFpm = 0.0;
    bool approachHold = false;     // armed or flying the approach: localiser and glide slope
    bool glideslopeHold = false;   // captured on the approach
    bool nav1Lock = false;
    bool navCaptured = false;      // NAV1 or the approach's localiser captured: heading hold dropped
    bool levelChange = false;      // pitch for the speed target toward the altitude target
    bool levelChangeAcquiring = false;  // near the target: pitch for the altitude, thrust for the speed
    bool attitudeHold = false;
    bool flightDirector = false;
    double fdPitchRad = 0.0;
    double fdBankRad = 0.0;
    bool airspeedHold = false;
    double airspeedTargetKt = 200.0;
    bool machHold = false;
    double machTarget = 0.78;
    bool n1Hold = false;
    bool throttleArm = false;
    bool takeoffPower = false;
    double maxBankRad = 25.0 * 3.14159265358979 / 180.0;
    int navSelected = 1;
};

struct NavReceiver {
    double frequencyMhz = 0.0;
    double obsDeg = 0.0;
    bool hasNav = false;
    bool hasLocalizer = false;
    bool hasGlideSlope = false;
    double cdi = 0.0;              // -127..127
    double gsi = 0.0;              // -119..119
    int toFrom = 0;                // 0 off, 1 to, 2 from
    double dmeNm = 0.0;
    double radialDeg = 0.0;
    double localizerDeg = 0.0;
    double relativeBearingDeg = 0.0;
    std::string ident;
};

struct AdfReceiver {
    double frequencyMhz = 0.0;     // kHz / 1000, as the simulator reports it
    double radialDeg = 0.0;        // relative bearing to the station
    double cardDeg = 0.0;
};

struct AircraftState {
    // Position and attitude.
    double latitudeRad = 0.0;
    double longitudeRad = 0.0;
    double altitudeFt = 0.0;           // MSL
    double groundAltitudeFt = 0.0;
    double headingTrueRad = 0.0;
    double pitchRad = 0.0;             // positive nose up
    double bankRad = 0.0;              // positive right wing down
    double flightPathRad = 0.0;
    double magvarDeg = -13.0;          // east positive
    bool onGround = true;
    bool stalled = false;              // past the stalling angle, until the wing flies again
    double gearHeightFt = 6.0;         // altitude above ground when resting on the wheels

    // Motion.
    double trueAirspeedKt = 0.0;
    double indicatedAirspeedKt = 0.0;
    double groundSpeedKt = 0.0;
    double mach = 0.0;
    double verticalSpeedFps = 0.0;
    double alphaRad = 0.0;
    double betaRad = 0.0;
    double turnRateRadS = 0.0;
    double pitchRateRadS = 0.0;
    double accelerationFps2 = 0.0;     // along the path
    double velocityNorthFps = 0.0;
    double velocityEastFps = 0.0;

    // Controls and surfaces (-1..1 positions, 0..1 fractions).
    double elevator = 0.0;             // positive: nose up
    double aileron = 0.0;              // positive: roll right
    double rudder = 0.0;
    double elevatorTrim = 0.0;         // radians
    double aileronTrim = 0.0;
    double rudderTrim = 0.0;
    double spoilersHandle = 0.0;
    bool spoilersArmed = false;
    double spoilersLeft = 0.0;
    double spoilersRight = 0.0;
    int flapsIndex = 0;                // detents 0..8: 0 1 2 5 10 15 25 30 40
    double flapsHandle = 0.0;          // 0..1
    double flapsLeft = 0.0;            // trailing edge fraction 0..1
    double flapsRight = 0.0;
    double slatsLeft = 0.0;
    double slatsRight = 0.0;
    bool gearHandleDown = true;
    double gearCenter = 1.0, gearLeft = 1.0, gearRight = 1.0;
    bool parkingBrake = false;
    double brakeLeft = 0.0, brakeRight = 0.0;
    bool leftBrakeFailed = false, rightBrakeFailed = false;
    bool pitotBlocked = false, staticBlocked = false;
    double blockedIasKt = 0.0, blockedAltitudeFt = 0.0;

    // Engines, fuel, hydraulics, weights.
    EngineState engines[kEngineCount];
    double hydPressure[2] = {3000.0, 3000.0};
    double hydReservoir[2] = {0.96, 0.94};
    double fuelCapacityGal[3] = {1268.0, 1268.0, 4178.0};  // left, right, centre
    double fuelQuantityGal[3] = {1000.0, 1000.0, 1500.0};
    double fuelWeightPerGal = 6.7;
    double payloadLb[kPayloadStations] = {};
    double emptyWeightLb = 91300.0;
    double maxGrossWeightLb = 174200.0;

    // Autopilot, radios.
    AutopilotState ap;
    NavReceiver nav[2];
    AdfReceiver adf[2];
    int transponder = 0x1200;
    bool innerMarker = false, middleMarker = false, outerMarker = false;
    double kohlsmanHpa = 1013.25;

    // Pushback, slew.
    bool pushback = false;
    int pushbackDirection = 0;         // 0 straight, 1 tail left, 2 tail right
    bool slew = false;
    double slewAhead = 0.0, slewSideways = 0.0, slewHeading = 0.0, slewAltitude = 0.0;  // -16383..16383

    std::string atcId = "VRN001";
    std::string atcFlightNumber = "123";
    std::string atcAirline = "Varnel Air";

    double TotalFuelLb() const {
        return (fuelQuantityGal[0] + fuelQuantityGal[1] + fuelQuantityGal[2]) * fuelWeightPerGal;
    }
    double PayloadLb() const {
        double sum = 0.0;
        for (double w : payloadLb) sum += w;
        return sum;
    }
    double TotalWeightLb() const { return emptyWeightLb + TotalFuelLb() + PayloadLb(); }
};

}  // namespace SimHost
