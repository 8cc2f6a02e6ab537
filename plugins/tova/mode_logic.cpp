// The per-step mode logic: keeps the simulator's autopilot in line with the selected modes by
// sending the same settings every step, follows the simulator's disengagements, and runs the
// take-off/go-around sequence.
#include "plugins/tova/autoflight.h"
#include "varnel/mcp_command.h"

namespace Tova {

namespace {

constexpr float kAltitudeHoldGain = -3.0f;  // fpm per foot of error
constexpr float kTogaRollSpeedKt = 85.0f;

}  // namespace

void Autoflight::ModeLogic(const AircraftInputs& in) {
    const DataMcp& sim = *in.simAutopilot;
    const float indicated = in.altitude->indicatedAltitude;

    mcp.toga = sim.toga;
    if (previousSimAutothrottleArm && !sim.autothrottleArm) mcp.autothrottleArm = 0;
    previousSimAutothrottleArm = sim.autothrottleArm;

    SpeedLogic(sim);

    if (previousSimMaster && !sim.commandA) mcp.commandA = 0;
    previousSimMaster = sim.commandA;

    // With the approach mode on, the simulator's approach mode owns the vertical hold: it keeps
    // the mode flown until the glide slope is captured and then lets go of it.
    if (!mcp.approach) {
        // LVL CHG pitches for speed in the simulator's level-change mode until the altitude is
        // being acquired; the acquisition and every other vertical mode fly its altitude hold.
        bool speedOnPitch = mcp.levelChange && fma.pitchMode == kPitchMcpSpeed;
        bool altitudeMode = mcp.altitudeHold || mcp.verticalSpeedMode || (mcp.levelChange && !speedOnPitch);
        if (speedOnPitch) {
            Send(kMcpAltitudeHoldOff);
            Send(kMcpLevelChangeOn);
        } else {
            if (sim.levelChange) Send(kMcpLevelChangeOff);
            Send(altitudeMode ? kMcpAltitudeHoldOn : kMcpAltitudeHoldOff);
        }
    }

    if (mcp.altitudeHold) Send(kMcpVerticalSpeedSet, kAltitudeHoldGain * (indicated - sim.altitude));

    Send(mcp.approach ? kMcpApproachHoldOn : kMcpApproachHoldOff);
    if (!mcp.approach) {
        Send(mcp.vorLoc ? kMcpNavHoldOn : kMcpNavHoldOff);
        if (!mcp.vorLoc) Send(mcp.headingSelect ? kMcpHeadingHoldOn : kMcpHeadingHoldOff);
    }

    mcp.bankLimit = sim.bankLimit;

    TakeoffGoAround(in);
}

void Autoflight::SpeedLogic(const DataMcp& sim) {
    auto speedHold = [&](float speedKt) {
        if (!sim.speedMode) Send(kMcpSpeedHoldOn);
        Send(kMcpSpeedSet, speedKt);
    };
    auto releaseSpeed = [&] {
        if (sim.speedMode) Send(kMcpSpeedHoldOff);
    };

    if (!mcp.levelChange) {
        if (mcp.altitudeHold && mcp.autothrottleArm) mcp.speedMode = 1;
        if (mcp.toga || (!mcp.speedMode && !mcp.n1Mode)) {
            releaseSpeed();
            return;
        }
        if (!sim.speedMode) Send(kMcpSpeedHoldOn);
        if (mcp.speed != sim.speed) Send(kMcpSpeedSet, mcp.speed);
        return;
    }
    // Level change holds the selected speed; the simulator's level-change mode sets climb or
    // idle thrust itself while it pitches for that speed.
    switch (fma.autothrottleMode) {
    case kAutothrottleRetard:
    case kAutothrottleArm:
    case kAutothrottleN1:
    case kAutothrottleMcpSpeed: speedHold(mcp.speed); break;
    default:
        if (mcp.autothrottleArm) break;
        mcp.n1Mode = 0;
        mcp.speedMode = 0;
        releaseSpeed();
        break;
    }
}

void Autoflight::TakeoffGoAround(const AircraftInputs& in) {
    if (!mcp.autothrottleArm || !in.simAutopilot->toga) return;
    if (in.airspeed->indicatedAirspeed < kTogaRollSpeedKt) {
        mcp.n1Mode = 1;
        mcp.headingSelect = 1;
        return;
    }
    float radio = in.RadioAltitude();
    if (radio > 800.0f && radio < 1000.0f) {
        mcp.n1Mode = 0;
        return;
    }
    if (radio > 1000.0f && radio < 1300.0f) {
        mcp.n1Mode = 1;
        return;
    }
    if (in.altitude->indicatedAltitude > mcp.altitude - 300.0f) {
        mcp.toga = 0;
        Send(kMcpTakeoffGoAround);
        mcp.n1Mode = 0;
        mcp.speedMode = 1;
        Send(kMcpAltitudeSet, mcp.altitude);
        mcp.altitudeHold = 1;
    }
}

}  // namespace Tova
