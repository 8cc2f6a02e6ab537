// Autopilot laws. Lateral: a bank target from the heading or course error, limited by the max
// bank. Vertical: a flight-path target from the vertical speed wanted, turned into a pitch target
// by inverting the lift equation, so captures are smooth at any weight and speed.
#include "autopilot.h"

#include <algorithm>
#include <cmath>

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kKtToFps = 1.687809857;
constexpr double kMaxPitchRate = 3.0 * kDeg;
constexpr double kMaxRollRate = 6.0 * kDeg;

double Wrap(double rad) {
    return std::remainder(rad, 2 * kPi);
}

double BankFor(double headingErrorRad, double maxBank) {
    return std::clamp(headingErrorRad * 2.5, -maxBank, maxBank);
}

double LateralBankTarget(AircraftState& a) {
    AutopilotState& ap = a.ap;
    double maxBank = ap.maxBankRad;
    const NavReceiver& nav = a.nav[0];
    bool trackNav = (ap.nav1Lock || ap.approachHold) && nav.hasNav;
    if (trackNav) {
        double courseMag = nav.hasLocalizer ? nav.localizerDeg : nav.obsDeg;
        double courseTrue = (courseMag + a.magvarDeg) * kDeg;
        // cdi > 0: the course lies to the right; intercept at up to 30 degrees.
        double scale = nav.hasLocalizer ? 2.5 : 10.0;
        double offDeg = nav.cdi / 127.0 * scale;
        double intercept = std::clamp(offDeg * (nav.hasLocalizer ? 12.0 : 3.0), -30.0, 30.0) * kDeg;
        return BankFor(Wrap(courseTrue + intercept - a.headingTrueRad), maxBank);
    }
    if (ap.headingLock) {
        double bugTrue = (ap.headingBugDeg + a.magvarDeg) * kDeg;
        return BankFor(Wrap(bugTrue - a.headingTrueRad), maxBank);
    }
    if (ap.attitudeHold) return a.bankRad;
    return 0.0;
}

/// Vertical speed wanted, feet per minute; NaN means hold the pitch attitude.
double VerticalSpeedTarget(AircraftState& a) {
    AutopilotState& ap = a.ap;
    const NavReceiver& nav = a.nav[0];
    if (ap.approachHold && nav.hasGlideSlope && nav.hasLocalizer) {
        if (!ap.glideslopeHold && std::fabs(nav.gsi) < 60.0) ap.glideslopeHold = true;
    } else {
        ap.glideslopeHold = false;
    }
    double groundSpeedFpm = a.groundSpeedKt * kKtToFps * 60.0;
    if (ap.glideslopeHold) {
        // Three degrees down the beam, corrected by the needle (gsi > 0: fly up).
        return -groundSpeedFpm * std::tan(3.0 * kDeg) + nav.gsi * 4.0;
    }
    if (ap.takeoffPower && !a.onGround) {
        // Take-off and go-around: pitch for speed (V2 + 20 up to 250 kt), climbing, never diving.
        double target = std::clamp(ap.airspeedTargetKt, 160.0, 250.0);
        double accelKtS = a.accelerationFps2 / kKtToFps;
        double vsNow = a.verticalSpeedFps * 60.0;
        double speedVs = std::clamp(vsNow + 60.0 * (a.indicatedAirspeedKt - target) + 300.0 * accelKtS, 500.0, 5000.0);
        if (!ap.altitudeLock) return speedVs;
        double error = ap.altitudeTargetFt - a.altitudeFt;
        return std::min(speedVs, std::max(error * 4.0, -1800.0));
    }
    if (ap.altitudeLock) {
        double error = ap.altitudeTargetFt - a.altitudeFt;
        double rate = std::fabs(ap.verticalSpeedFpm) > 50.0 ? std::fabs(ap.verticalSpeedFpm) : 1800.0;
        double capture = error * 4.0;  // 4 fpm per foot: a 250 ft capture at 1000 fpm
        return std::clamp(capture, -rate, rate);
    }
    if (ap.verticalHold) return ap.verticalSpeedFpm;
    return std::nan("");
}

void Autothrottle(AircraftState& a, const AirData& air, double dt) {
    AutopilotState& ap = a.ap;
    bool active = ap.throttleArm && (ap.airspeedHold || ap.machHold || ap.takeoffPower || ap.n1Hold);
    if (!active) return;
    double throttle = a.engines[0].throttle;
    if (ap.takeoffPower) {
        throttle = std::min(1.0, throttle + 0.3 * dt);
        throttle = std::min(throttle, 0.98);
    } else if (ap.n1Hold) {
        throttle += std::clamp(0.92 - throttle, -0.2 * dt, 0.2 * dt);
    } else {
        double target = ap.machHold ? ap.machTarget * air.speedOfSoundKt * std::sqrt(air.densityRatio) : ap.airspeedTargetKt;
        double error = target - a.indicatedAirspeedKt;
        double accelKtS = a.accelerationFps2 / kKtToFps;
        double rate = std::clamp(0.02 * error - 0.08 * accelKtS, -0.15, 0.15);
        throttle = std::clamp(throttle + rate * dt, 0.0, 1.0);
    }
    for (EngineState& e : a.engines) e.throttle = throttle;
}

}  // namespace

ControlCommand RunAutopilot(AircraftState& a, const AirData& air, double dt) {
    AutopilotState& ap = a.ap;
    ControlCommand c;
    Autothrottle(a, air, dt);
    if (!ap.master || a.onGround) {
        // The pilot's stick: elevator and ailerons command rates; centred, the attitude stays.
        c.pitchRateRadS = a.elevator * kMaxPitchRate;
        c.bankRateRadS = a.aileron * 10.0 * kDeg;
        if (ap.master && a.onGround) c.bankRateRadS = 0.0;
        ap.fdPitchRad = ap.fdBankRad = 0.0;
        if (!ap.flightDirector || a.onGround) return c;
    }
    double bankTarget = LateralBankTarget(a);
    double bankRate = std::clamp((bankTarget - a.bankRad) * 1.5, -kMaxRollRate, kMaxRollRate);

    double vsFpm = VerticalSpeedTarget(a);
    double pitchTarget = a.pitchRad;
    if (!std::isnan(vsFpm)) {
        double v = std::max(a.trueAirspeedKt * kKtToFps, 100.0);
        double gammaTarget = std::asin(std::clamp(vsFpm / 60.0 / v, -0.3, 0.3));
        double gamma = a.flightPathRad;
        double gammaRateWanted = 0.6 * (gammaTarget - gamma);
        double weight = a.TotalWeightLb();
        double mass = weight / kGravity;
        double q = 0.5 * 0.0023769 * air.densityRatio * v * v;
        double liftWanted = (mass * v * gammaRateWanted + weight * std::cos(gamma)) / std::max(0.3, std::cos(a.bankRad));
        double flapDeg = (a.flapsLeft + a.flapsRight) * 20.0;
        double spoilers = (a.spoilersLeft + a.spoilersRight) / 2.0;
        double clWanted = liftWanted / (q * kWingAreaSqFt) + 0.6 * spoilers;
        double alpha = std::clamp((clWanted - LiftCoefficientAtZeroAlpha(flapDeg)) / kLiftSlopePerRad, -5.0 * kDeg, 14.0 * kDeg);
        pitchTarget = gamma + alpha;
    }
    double pitchRate = std::clamp((pitchTarget - a.pitchRad) * 2.0, -kMaxPitchRate, kMaxPitchRate);
    ap.fdPitchRad = -(pitchTarget - a.pitchRad);
    ap.fdBankRad = -(bankTarget - a.bankRad);
    if (ap.master && !a.onGround) {
        c.pitchRateRadS = pitchRate;
        c.bankRateRadS = bankRate;
    }
    return c;
}

}  // namespace SimHost
