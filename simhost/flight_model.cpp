// Engines, systems and the equations of motion. Units inside: feet, seconds, pounds, radians.
#include "simhost/flight_model.h"

#include <algorithm>
#include <cmath>

#include "shared/geo/earth_radius.h"

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kKtToFps = 1.687809857;
constexpr double kSeaLevelDensity = 0.0023769;   // slug per cubic foot
// The model is a 737-800 class twin, kept to a few tables (figures rounded from public sources:
// the CFM56-7B26 take-off rating for thrust; the 737-800's wing area, weights and flap detents
// from the manufacturer's airport planning document; lift and drag per flap detent fitted to the
// published reference speeds (Vref 30 about 141 kt at 136 000 lb, clean minimum manoeuvring
// speed about 210 kt) and to the attitudes and climb rates pilots quote: +2.5 degrees on a
// 3-degree approach at flaps 30, a take-off roll of about 5 000 ft at 136 000 lb flaps 5, an
// initial climb near 3 000 fpm).
constexpr double kMaxThrustLbf = 26300.0;        // per engine, sea level static, take-off rating
// Thrust lapse with speed: T / T0 = sigma^0.75 * (1 - a M + b M^2), a common fit for high-bypass
// turbofans, giving about 75 % at rotation and 60 % at 250 kt low down.
constexpr double kLapseMach = 1.5;
constexpr double kLapseMach2 = 1.1;
// Lift and drag per flap detent: CL at zero angle of attack (fuselage datum), maximum CL, and the
// zero-lift drag coefficient with the slats as that detent sets them.
struct FlapRow {
    double degrees, cl0, clMax, cd0;
};
constexpr FlapRow kFlapTable[] = {
    {0, 0.20, 1.45, 0.0200},  {1, 0.32, 1.70, 0.0230},  {2, 0.40, 1.80, 0.0250},
    {5, 0.55, 1.95, 0.0300},  {10, 0.65, 2.05, 0.0380}, {15, 0.72, 2.15, 0.0450},
    {25, 0.82, 2.35, 0.0640}, {30, 0.90, 2.45, 0.0780}, {40, 1.00, 2.60, 0.1000},
};
constexpr double kInducedDragFactor = 0.045;     // 1 / (pi e A), A 9.45, e 0.75
constexpr double kGearDrag = 0.018;
constexpr double kSpoilerDrag = 0.06;
constexpr double kStallNoseDropRadS = 4.0 * kPi / 180.0;
constexpr double kStallRecoveryRad = 6.0 * kPi / 180.0;
constexpr double kIdleN1 = 0.21;
constexpr double kFlapDetents[9] = {0, 1, 2, 5, 10, 15, 25, 30, 40};

/// The flap table's row at a trailing-edge angle, interpolated between detents.
FlapRow FlapAt(double flapDeg) {
    const size_t n = sizeof(kFlapTable) / sizeof(kFlapTable[0]);
    if (flapDeg <= kFlapTable[0].degrees) return kFlapTable[0];
    for (size_t i = 1; i < n; ++i) {
        const FlapRow& lo = kFlapTable[i - 1];
        const FlapRow& hi = kFlapTable[i];
        if (flapDeg <= hi.degrees) {
            double f = (flapDeg - lo.degrees) / (hi.degrees - lo.degrees);
            return {flapDeg, lo.cl0 + f * (hi.cl0 - lo.cl0), lo.clMax + f * (hi.clMax - lo.clMax), lo.cd0 + f * (hi.cd0 - lo.cd0)};
        }
    }
    return kFlapTable[n - 1];
}

double Approach(double value, double target, double rate, double dt) {
    double step = rate * dt;
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

void StepEngine(EngineState& e, const AirData& air, double airspeedKt, bool hasFuel, double dt) {
    bool turning = e.running && !e.failed && hasFuel;
    if (!hasFuel) e.running = false;
    double targetN1 = turning ? kIdleN1 + (1.0 - kIdleN1) * std::clamp(e.throttle, 0.0, 1.0) : 0.02 + airspeedKt / 6000.0;
    if (e.starting) {
        targetN1 = kIdleN1;
        if (e.n2 > 0.55) {
            e.running = true;
            e.starting = false;
        }
    }
    // Spooling up is slower than spooling down, as on a real fan.
    double tau = targetN1 > e.n1 ? 2.5 : 1.8;
    e.n1 += (targetN1 - e.n1) * std::min(1.0, dt / tau);
    double targetN2 = e.starting ? 0.62 : (turning ? 0.60 + 0.42 * (e.n1 - kIdleN1) / (1.0 - kIdleN1) : e.n1 * 1.2);
    e.n2 += (targetN2 - e.n2) * std::min(1.0, dt / (e.starting ? 8.0 : 1.5));
    double power = std::clamp((e.n1 - kIdleN1) / (1.0 - kIdleN1), 0.0, 1.0);
    double targetEgt = turning ? 420.0 + 480.0 * power + (air.temperatureC - 15.0) : air.temperatureC + 30.0 * e.n2;
    if (e.onFire) targetEgt += 250.0;
    e.egtC += (targetEgt - e.egtC) * std::min(1.0, dt / 4.0);
    e.fuelFlowPph = turning ? (850.0 + 9500.0 * std::pow(power, 1.6)) * std::sqrt(air.densityRatio) : 0.0;
    e.oilPressPsi += ((turning ? 40.0 + 35.0 * e.n2 : 60.0 * e.n2) - e.oilPressPsi) * std::min(1.0, dt / 3.0);
    e.oilTempC += ((turning ? 75.0 + 40.0 * power : air.temperatureC) - e.oilTempC) * std::min(1.0, dt / 60.0);
    e.hydPressPsi += ((e.n2 > 0.3 ? 3000.0 : 3000.0 * e.n2 / 0.3) - e.hydPressPsi) * std::min(1.0, dt / 2.0);
    e.vibration = turning ? 0.3 + 0.9 * power + (e.failed ? 3.0 : 0.0) : 0.1 * e.n1;
    e.oilQuantity = std::max(0.5, e.oilQuantity - (turning ? 1e-7 * dt : 0.0));
}

double Thrust(const EngineState& e, const AirData& air, double mach) {
    double power = std::clamp((e.n1 - 0.19) / (1.0 - 0.19), 0.0, 1.0);
    double lapse = std::pow(air.densityRatio, 0.75) * std::max(0.2, 1.0 - kLapseMach * mach + kLapseMach2 * mach * mach);
    return kMaxThrustLbf * std::pow(power, 1.4) * lapse;
}

void BurnFuel(AircraftState& a, double pounds) {
    double gallons = pounds / a.fuelWeightPerGal;
    // The centre tank feeds first, then both mains evenly.
    double fromCentre = std::min(gallons, a.fuelQuantityGal[2]);
    a.fuelQuantityGal[2] -= fromCentre;
    gallons -= fromCentre;
    for (int i = 0; i < 2; ++i) a.fuelQuantityGal[i] = std::max(0.0, a.fuelQuantityGal[i] - gallons / 2.0);
}

void StepSystems(AircraftState& a, double dt) {
    double flapTarget = kFlapDetents[std::clamp(a.flapsIndex, 0, 8)] / 40.0;
    a.flapsHandle = std::clamp(a.flapsIndex, 0, 8) / 8.0;
    a.flapsLeft = Approach(a.flapsLeft, flapTarget, 0.04, dt);
    a.flapsRight = Approach(a.flapsRight, flapTarget, 0.04, dt);
    double slatTarget = a.flapsIndex == 0 ? 0.0 : (a.flapsIndex >= 5 ? 1.0 : 0.5);
    a.slatsLeft = Approach(a.slatsLeft, slatTarget, 0.25, dt);
    a.slatsRight = Approach(a.slatsRight, slatTarget, 0.25, dt);
    double gearTarget = a.gearHandleDown ? 1.0 : 0.0;
    if (a.onGround) gearTarget = 1.0;
    a.gearCenter = Approach(a.gearCenter, gearTarget, 0.125, dt);
    a.gearLeft = Approach(a.gearLeft, gearTarget, 0.125, dt);
    a.gearRight = Approach(a.gearRight, gearTarget, 0.125, dt);
    double spoiler = a.spoilersHandle;
    bool idle = a.engines[0].throttle < 0.05 && a.engines[1].throttle < 0.05;
    if (a.spoilersArmed && a.onGround && idle && a.groundSpeedKt > 60.0) spoiler = 1.0;
    a.spoilersLeft = Approach(a.spoilersLeft, spoiler, 1.0, dt);
    a.spoilersRight = Approach(a.spoilersRight, spoiler, 1.0, dt);
    for (int i = 0; i < 2; ++i) {
        double pump = std::max(a.engines[0].hydPressPsi, a.engines[1].hydPressPsi);
        a.hydPressure[i] += ((i == 0 ? a.engines[0].hydPressPsi : a.engines[1].hydPressPsi) * 0.7 + pump * 0.3 -
                             a.hydPressure[i]) * std::min(1.0, dt);
    }
}

}  // namespace

AirData AirAt(double altitudeFt, double surfaceTemperatureC) {
    AirData air;
    double h = std::clamp(altitudeFt, -2000.0, 60000.0);
    double isaKelvin = 288.15 - 0.0019812 * std::min(h, 36089.0);
    double pressureRatio = h <= 36089.0 ? std::pow(1.0 - 6.87559e-6 * h, 5.2559)
                                        : 0.22336 * std::exp(-(h - 36089.0) / 20806.0);
    double kelvin = isaKelvin + (surfaceTemperatureC - 15.0);
    air.temperatureC = kelvin - 273.15;
    air.densityRatio = pressureRatio * 288.15 / kelvin;
    air.speedOfSoundKt = 661.47 * std::sqrt(kelvin / 288.15);
    return air;
}

double LiftCoefficientAtZeroAlpha(double flapDeg) {
    return FlapAt(flapDeg).cl0;
}

void StepFlight(AircraftState& a, const AirData& air, const ControlCommand& command, double groundFt, double dt) {
    a.groundAltitudeFt = groundFt;
    double mach = a.trueAirspeedKt / air.speedOfSoundKt;
    double thrust = 0.0;
    double fuelPounds = 0.0;
    bool hasFuel = a.TotalFuelLb() > 1.0;
    for (EngineState& e : a.engines) {
        StepEngine(e, air, a.indicatedAirspeedKt, hasFuel, dt);
        thrust += Thrust(e, air, mach);
        fuelPounds += e.fuelFlowPph * dt / 3600.0;
    }
    BurnFuel(a, fuelPounds);
    StepSystems(a, dt);

    double weight = a.TotalWeightLb();
    double mass = weight / kGravity;
    double v = std::max(a.trueAirspeedKt * kKtToFps, 1.0);
    double q = 0.5 * kSeaLevelDensity * air.densityRatio * v * v;
    double flapDeg = (a.flapsLeft + a.flapsRight) * 20.0;
    double spoilers = (a.spoilersLeft + a.spoilersRight) / 2.0;
    double gear = (a.gearCenter + a.gearLeft + a.gearRight) / 3.0;
    FlapRow flaps = FlapAt(flapDeg);
    double alphaStall = (flaps.clMax - flaps.cl0) / kLiftSlopePerRad;

    // Stalled, the nose drops whatever the controls ask until the wing flies again.
    double pitchRate = command.pitchRateRadS;
    if (a.stalled) pitchRate = std::min(pitchRate, -kStallNoseDropRadS);
    a.pitchRateRadS = pitchRate;
    a.pitchRad = std::clamp(a.pitchRad + pitchRate * dt, -0.35, 0.45);
    if (!a.onGround) a.bankRad = std::clamp(a.bankRad + command.bankRateRadS * dt, -1.05, 1.05);
    else a.bankRad = Approach(a.bankRad, 0.0, 0.2, dt);

    double gamma = a.onGround ? 0.0 : a.flightPathRad;
    a.alphaRad = a.pitchRad - gamma;
    if (!a.onGround && a.alphaRad > alphaStall) {
        if (!a.stalled) a.ap.master = false;  // the autopilot lets go
        a.stalled = true;
    }
    if (a.onGround || a.alphaRad < alphaStall - kStallRecoveryRad) a.stalled = false;
    // Past the stalling angle the lift breaks away.
    double cl = flaps.cl0 + kLiftSlopePerRad * a.alphaRad;
    if (a.alphaRad > alphaStall) cl = flaps.clMax - 2.0 * (a.alphaRad - alphaStall);
    cl -= 0.6 * spoilers;
    double cd = flaps.cd0 + kInducedDragFactor * cl * cl + kGearDrag * gear + kSpoilerDrag * spoilers;
    if (mach > 0.78) cd += 20.0 * (mach - 0.78) * (mach - 0.78);
    double lift = q * kWingAreaSqFt * cl;
    double drag = q * kWingAreaSqFt * cd;
    double accel;

    if (a.onGround) {
        double normal = std::max(0.0, weight - lift);
        double braking = std::max(a.brakeLeft * (a.leftBrakeFailed ? 0.0 : 1.0),
                                  a.brakeRight * (a.rightBrakeFailed ? 0.0 : 1.0));
        if (a.parkingBrake) braking = 1.0;
        double mu = 0.015 + 0.4 * braking;
        double groundV = a.trueAirspeedKt * kKtToFps;
        accel = (thrust - drag) / mass;
        double friction = mu * normal / mass;
        if (groundV <= 0.01 && accel <= friction) {
            accel = 0.0;
            a.trueAirspeedKt = 0.0;
        } else {
            accel -= friction;
        }
        if (a.pushback) {
            a.trueAirspeedKt = -3.0;
            accel = 0.0;
            // Rolling backwards, a tail swung left turns the nose right: the heading grows.
            double turn = a.pushbackDirection == 1 ? 0.05 : (a.pushbackDirection == 2 ? -0.05 : 0.0);
            a.headingTrueRad += turn * dt;
        } else {
            a.trueAirspeedKt = std::max(0.0, a.trueAirspeedKt + accel * dt / kKtToFps);
            // Nose-wheel steering through the rudder, fading with speed.
            double steer = a.rudder * 0.25 * std::min(1.0, a.trueAirspeedKt / 20.0) * std::max(0.1, 1.0 - a.trueAirspeedKt / 120.0);
            a.headingTrueRad += steer * dt;
        }
        // The nose stays down until rotation; the pilot's pitch rate only acts with speed.
        if (a.indicatedAirspeedKt < 80.0 && a.pitchRad > 0.0) a.pitchRad = Approach(a.pitchRad, 0.0, 0.05, dt);
        a.pitchRad = std::clamp(a.pitchRad, 0.0, 0.21);
        a.flightPathRad = 0.0;
        a.turnRateRadS = 0.0;
        a.altitudeFt = groundFt + a.gearHeightFt;
        if (lift > weight && !a.pushback) {
            a.onGround = false;
            a.flightPathRad = 0.002;
        }
    } else {
        double cosPhi = std::cos(a.bankRad);
        double thrustAlong = thrust * std::cos(a.alphaRad);
        accel = (thrustAlong - drag) / mass - kGravity * std::sin(gamma);
        double gammaRate = (lift * cosPhi + thrust * std::sin(a.alphaRad) - weight * std::cos(gamma)) / (mass * v);
        a.turnRateRadS = lift * std::sin(a.bankRad) / (mass * v * std::max(0.2, std::cos(gamma)));
        a.trueAirspeedKt = std::max(30.0, a.trueAirspeedKt + accel * dt / kKtToFps);
        a.flightPathRad = std::clamp(gamma + gammaRate * dt, -0.5, 0.5);
        a.headingTrueRad += a.turnRateRadS * dt;
        a.altitudeFt += v * std::sin(a.flightPathRad) * dt;
        if (a.altitudeFt <= groundFt + a.gearHeightFt) {
            a.altitudeFt = groundFt + a.gearHeightFt;
            a.onGround = true;
            a.flightPathRad = 0.0;
            a.bankRad = 0.0;
        }
    }
    a.accelerationFps2 = accel;
    a.headingTrueRad = std::fmod(std::fmod(a.headingTrueRad, 2 * kPi) + 2 * kPi, 2 * kPi);

    // Ground track: the air path plus the wind (which blows from windFromDeg).
    double airV = a.trueAirspeedKt * kKtToFps * std::cos(a.flightPathRad);
    double windFps = air.windKt * kKtToFps;
    double windTo = (air.windFromDeg + 180.0) * kPi / 180.0;
    bool rolling = a.onGround;
    a.velocityNorthFps = airV * std::cos(a.headingTrueRad) + (rolling ? 0.0 : windFps * std::cos(windTo));
    a.velocityEastFps = airV * std::sin(a.headingTrueRad) + (rolling ? 0.0 : windFps * std::sin(windTo));
    a.verticalSpeedFps = a.onGround ? 0.0 : a.trueAirspeedKt * kKtToFps * std::sin(a.flightPathRad);
    a.groundSpeedKt = std::hypot(a.velocityNorthFps, a.velocityEastFps) / kKtToFps;
    a.latitudeRad += a.velocityNorthFps * dt / Geo::kSimulatorEarthRadiusFt;
    a.latitudeRad = std::clamp(a.latitudeRad, -1.55, 1.55);
    a.longitudeRad += a.velocityEastFps * dt / (Geo::kSimulatorEarthRadiusFt * std::cos(a.latitudeRad));
    if (a.longitudeRad > kPi) a.longitudeRad -= 2 * kPi;
    if (a.longitudeRad < -kPi) a.longitudeRad += 2 * kPi;

    // Coordinated flight: the wind drifts the track, the air meets the nose straight on.
    a.betaRad = 0.0;
    a.indicatedAirspeedKt = std::fabs(a.trueAirspeedKt) * std::sqrt(air.densityRatio);
    a.mach = std::fabs(a.trueAirspeedKt) / air.speedOfSoundKt;
}

}  // namespace SimHost
