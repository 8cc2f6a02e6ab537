// Autopilot laws. Lateral: a bank target from the heading or course error, limited by the max
// bank. Vertical: a flight-path target from the vertical speed wanted, turned into a pitch target
// by inverting the lift equation, so captures are smooth at any weight and speed.
#include "simhost/autopilot.h"

#include <algorithm>
#include <cmath>

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kKtToFps = 1.687809857;
constexpr double kMaxPitchRate = 3.0 * kDeg;
constexpr double kMaxRollRate = 6.0 * kDeg;
constexpr double kClimbThrottle = 0.92;
constexpr double kFlareHeightFt = 60.0;
constexpr double kTouchdownSinkFpm = 120.0;
constexpr double kRetardHeightFt = 30.0;

double Wrap(double rad) {
    return std::remainder(rad, 2 * kPi);
}

double BankFor(double headingErrorRad, double maxBank) {
    return std::clamp(headingErrorRad * 2.5, -maxBank, maxBank);
}

/// Arms and captures NAV1 or the approach's localiser: until the needle comes in, the heading
/// hold (if on) is flown; at capture the heading hold drops, as the real simulators report it.
void NavigationCapture(AircraftState& a) {
    AutopilotState& ap = a.ap;
    const NavReceiver& nav = a.nav[0];
    bool armed = (ap.nav1Lock || ap.approachHold) && nav.hasNav;
    if (!armed) {
        ap.navCaptured = false;
        return;
    }
    if (ap.navCaptured) return;
    // Inside about two thirds of full scale and heading within 100 degrees of the course.
    double courseMag = nav.hasLocalizer ? nav.localizerDeg : nav.obsDeg;
    double headingMag = a.headingTrueRad / kDeg - a.magvarDeg;
    double off = std::fabs(std::remainder(headingMag - courseMag, 360.0));
    if (std::fabs(nav.cdi) < 85.0 && off < 100.0) {
        ap.navCaptured = true;
        ap.headingLock = false;
    }
}

double LateralBankTarget(AircraftState& a) {
    AutopilotState& ap = a.ap;
    double maxBank = ap.maxBankRad;
    const NavReceiver& nav = a.nav[0];
    NavigationCapture(a);
    if (ap.navCaptured) {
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

/// Arms and captures the glide slope of an approach whose localiser is captured: until the
/// needle centres the vertical mode flown stays; at capture altitude hold, vertical speed and
/// level change drop.
void GlideSlopeCapture(AircraftState& a) {
    AutopilotState& ap = a.ap;
    const NavReceiver& nav = a.nav[0];
    if (!ap.approachHold || !nav.hasGlideSlope || !nav.hasLocalizer || !ap.navCaptured) {
        ap.glideslopeHold = false;
        return;
    }
    if (ap.glideslopeHold || std::fabs(nav.gsi) > 25.0) return;
    ap.glideslopeHold = true;
    ap.altitudeLock = false;
    ap.verticalHold = false;
    ap.levelChange = false;
}

/// Pitch for speed: the vertical speed that brings the indicated airspeed to the target.
double SpeedOnPitch(const AircraftState& a, double targetKt) {
    double accelKtS = a.accelerationFps2 / kKtToFps;
    double vsNow = a.verticalSpeedFps * 60.0;
    return vsNow + 60.0 * (a.indicatedAirspeedKt - targetKt) + 300.0 * accelKtS;
}

/// Vertical speed wanted, feet per minute; NaN means hold the pitch attitude. Altitudes are
/// indicated: the autopilot flies what the altimeter shows.
double VerticalSpeedTarget(AircraftState& a, const AirData& air) {
    AutopilotState& ap = a.ap;
    const NavReceiver& nav = a.nav[0];
    GlideSlopeCapture(a);
    double groundSpeedFpm = a.groundSpeedKt * kKtToFps * 60.0;
    double error = ap.altitudeTargetFt - (a.altitudeFt + air.altimeterOffsetFt);
    if (ap.glideslopeHold) {
        // Three degrees down the beam, corrected by the needle (gsi > 0: fly up), never a climb;
        // from 50 ft the flare eases the sink to about 200 fpm at the wheels.
        double beam = std::min(-groundSpeedFpm * std::tan(3.0 * kDeg) + nav.gsi * 6.0, 0.0);
        double height = a.altitudeFt - a.groundAltitudeFt - a.gearHeightFt;
        if (height < kFlareHeightFt) return std::max(beam, -(kTouchdownSinkFpm + 7.0 * std::max(height, 0.0)));
        return beam;
    }
    if (ap.takeoffPower && !a.onGround) {
        // Take-off and go-around: pitch for speed (V2 + 20 up to 250 kt), climbing, never diving.
        double target = std::clamp(ap.airspeedTargetKt, 160.0, 250.0);
        double speedVs = std::clamp(SpeedOnPitch(a, target), 500.0, 5000.0);
        if (!ap.altitudeLock) return speedVs;
        return std::min(speedVs, std::max(error * 4.0, -1800.0));
    }
    if (ap.levelChange) {
        // Toward the altitude target only, at the rate the speed allows, easing in near it.
        bool climbing = error > 0.0;
        double speedVs = SpeedOnPitch(a, ap.airspeedTargetKt);
        double vs = climbing ? std::clamp(speedVs, 200.0, 6000.0) : std::clamp(speedVs, -6000.0, -200.0);
        double capture = error * 4.0;
        // Acquiring: the altitude has the pitch and the autothrottle goes back to the speed.
        ap.levelChangeAcquiring = std::fabs(capture) < std::fabs(vs);
        if (ap.levelChangeAcquiring) vs = capture;
        if (std::fabs(error) < 20.0) {
            ap.levelChange = false;
            ap.altitudeLock = true;
        }
        return vs;
    }
    if (ap.altitudeLock) {
        double rate = std::fabs(ap.verticalSpeedFpm) > 50.0 ? std::fabs(ap.verticalSpeedFpm) : 1800.0;
        double capture = error * 4.0;  // 4 fpm per foot: a 250 ft capture at 1000 fpm
        return std::clamp(capture, -rate, rate);
    }
    if (ap.verticalHold) return ap.verticalSpeedFpm;
    return std::nan("");
}

void Autothrottle(AircraftState& a, const AirData& air, double dt) {
    AutopilotState& ap = a.ap;
    bool levelChange = ap.levelChange && !ap.levelChangeAcquiring && ap.master && !a.onGround;
    bool active = ap.throttleArm && (ap.airspeedHold || ap.machHold || ap.takeoffPower || ap.n1Hold || levelChange);
    if (!active) return;
    double throttle = a.engines[0].throttle;
    double height = a.altitudeFt - a.groundAltitudeFt - a.gearHeightFt;
    bool landing = !ap.takeoffPower && (ap.glideslopeHold ? height < kRetardHeightFt : a.onGround && ap.airspeedHold);
    if (landing) {
        // Retard in the flare and stay at idle on the runway.
        throttle = std::max(0.0, throttle - 0.5 * dt);
    } else if (levelChange) {
        // Climb thrust toward a higher target, idle toward a lower one; pitch keeps the speed.
        double indicated = a.altitudeFt + air.altimeterOffsetFt;
        double wanted = ap.altitudeTargetFt > indicated ? kClimbThrottle : 0.0;
        throttle += std::clamp(wanted - throttle, -0.2 * dt, 0.2 * dt);
    } else if (ap.takeoffPower) {
        throttle = std::min(1.0, throttle + 0.3 * dt);
        throttle = std::min(throttle, 0.98);
    } else if (ap.n1Hold) {
        throttle += std::clamp(kClimbThrottle - throttle, -0.2 * dt, 0.2 * dt);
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

    double vsFpm = VerticalSpeedTarget(a, air);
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
