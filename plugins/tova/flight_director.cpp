// The flight-director command bars: a bank demand from the heading or localiser error, a pitch
// demand from the vertical speed wanted or the glide slope, both eased toward their new value.
#include <algorithm>
#include <cmath>

#include "plugins/tova/autoflight.h"

namespace Tova {

namespace {

constexpr float kBarLimit = 0.23f;
constexpr float kGlideSlopeBarLimit = 0.115f;
constexpr float kTogaRollBar = 0.19166666f;
constexpr float kTogaRollSpeedKt = 85.0f;
constexpr float kSmoothingThreshold = 0.005f;
constexpr float kSmoothingStep = 0.0005f;

float Limit(float value, float limit) {
    if (!std::isfinite(value)) return 0.0f;
    return std::clamp(value, -limit, limit);
}

/// Close to the station the receiver's deviations grow sharper; this scales them back.
float DistanceGain(float dmeNm) {
    return dmeNm >= 3.0f ? 1.0f : std::max(dmeNm / 3.0f, 0.3f);
}

/// A large change is eased in small steps; a small one is taken at once.
float Smooth(float target, float previous) {
    if (std::fabs(target - previous) > kSmoothingThreshold) {
        return previous + (target > previous ? kSmoothingStep : -kSmoothingStep);
    }
    return target;
}

}  // namespace

void Autoflight::ComputeBars(const AircraftInputs& in) {
    flightDirector.rollBarVisible = mcp.headingSelect || mcp.vorLoc || mcp.approach ? 1 : 0;
    flightDirector.pitchBarVisible =
        mcp.altitudeHold || mcp.levelChange || mcp.verticalSpeedMode || mcp.approach || mcp.toga ? 1 : 0;
    lastRollCommand = Smooth(RollCommand(in), lastRollCommand);
    lastPitchCommand = Smooth(PitchCommand(in), lastPitchCommand);
    flightDirector.rollCommand = lastRollCommand;
    flightDirector.pitchCommand = lastPitchCommand;
}

float Autoflight::RollCommand(const AircraftInputs& in) const {
    // No bank limit known yet: keep the bar centred rather than divide by zero.
    if (mcp.bankLimit <= 0) return 0.0f;
    const float limit = static_cast<float>(mcp.bankLimit);
    const float magnetic = in.heading->headingMagnetic;
    const DataNavReceiver& nav = *in.navReceiver;
    float error = WrapDegrees180(mcp.heading - magnetic);
    if (fma.rollMode == kRollVorLoc && nav.hasNav) {
        float courseError = WrapDegrees180(nav.localizerCourseCopy - magnetic);
        error = (DistanceGain(nav.dme) * 1.2f * courseError + 50.0f * nav.cdi) / 3.0f;
    }
    float demand = Limit(error * limit / 20.0f, limit);
    return Limit(-kBarLimit * (in.attitude->bank + demand) / limit, kBarLimit);
}

float Autoflight::PitchCommand(const AircraftInputs& in) const {
    const DataMcp& sim = *in.simAutopilot;
    const float d = in.altitude->indicatedAltitude - mcp.altitude;
    const float verticalSpeed = in.verticalSpeed->verticalSpeed;
    const float pitch = in.attitude->pitch;
    const DataNavReceiver& nav = *in.navReceiver;

    float target = 0.0f;
    if (mcp.levelChange) target = d >= -200.0f && d <= 200.0f ? -7.0f * d : sim.verticalSpeed;
    if (mcp.altitudeHold) target = sim.verticalSpeed;
    if (mcp.verticalSpeedMode) target = mcp.verticalSpeed;
    float command = (target - verticalSpeed) / -50000.0f;

    if (fma.pitchMode == kPitchGlideSlope && nav.hasNav) {
        float g = nav.gsi;
        if (g >= -0.3f) {
            float c = 4.0f * (g - 1.0f);
            if (nav.dme < 3.0f) c = std::min(c, 0.0f);
            command = Limit(DistanceGain(nav.dme) * g / 15.0f - kBarLimit * (pitch - c) / 20.0f, kGlideSlopeBarLimit);
        } else {
            command = verticalSpeed / 50000.0f;
        }
        if (in.OnGround()) command = -kBarLimit * pitch / 20.0f;
    }
    if (fma.pitchMode == kPitchToga) {
        command = in.airspeed->indicatedAirspeed < kTogaRollSpeedKt ? kTogaRollBar : -kBarLimit * (pitch + 15.0f) / 20.0f;
    }
    return Limit(command, kBarLimit);
}

}  // namespace Tova
