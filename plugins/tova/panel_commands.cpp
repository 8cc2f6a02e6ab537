// Panel commands (ID 16): targets, lamps and the bank selector, with the rules that follow the
// LVL CHG, ALT HOLD, V/S and APP switches and what each command sends to the simulator.
#include <cmath>

#include "plugins/tova/autoflight.h"
#include "varnel/mcp_command.h"

namespace Tova {

namespace {

// The speed limits bound the knob clicks. A typed speed is only capped at the top.
constexpr float kSpeedMaxKt = 340.0f;
constexpr float kSpeedMinKt = 100.0f;
constexpr float kVerticalSpeedLimitFpm = 7000.0f;
constexpr float kAltitudeMaxFt = 50000.0f;
constexpr float kMachStep = 0.01f;
constexpr float kBankSelectorMaxDeg = 90.0f;

// This record is value-initialised, so every simulator lamp in it reads off when the link has no
// autopilot block. Disarm then forwards nothing, and arm always forwards.
const DataMcp kNoSimulator{};

void Toggle(uint8_t& lamp) {
    // Any nonzero lamp value becomes 0, and 0 becomes 1.
    lamp = lamp ? 0 : 1;
}

/// A course or heading knob click: +1 or -1 degree, 360 stepping up to 0 and 0 down to 360.
float Click(float degrees, int direction) {
    // Both 0 and 360 can occur. Up from 359 gives 360 and then 0, while down from 0 gives 360. A
    // typed heading outside this range is stepped as it stands.
    if (direction > 0) return degrees == 360.0f ? 0.0f : degrees + 1.0f;
    return degrees == 0.0f ? 360.0f : degrees - 1.0f;
}

/// A Mach knob click: one hundredth, kept on whole hundredths and never below 0.
float MachClick(float mach, int direction) {
    // Snaps to whole hundredths before stepping. For example, 0.784 rounds to 78, plus 1 gives
    // 0.79. Down from 0 gives -1, which is held at 0.
    float hundredths = std::round(mach / kMachStep) + static_cast<float>(direction);
    return std::fmax(hundredths, 0.0f) * kMachStep;
}

bool TakesValue(int32_t command) {
    // Only these seven commands have their value checked. For the others, forward() passes the
    // value on unchecked.
    return command == kMcpSpeedSet || command == kMcpVerticalSpeedSet || command == kMcpHeadingSet ||
           command == kMcpAltitudeSet || command == kMcpCourse1Set || command == kMcpCourse2Set ||
           command == kMcpBankSelector;
}

}  // namespace

void Autoflight::HandleCommand(const DataMcpCommand& received) {
    // The lock is held across the whole command, so the step and the annunciation never see
    // half-applied lamps. The rules below read the simulator block fetched here.
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A panel is outside input: a value that is not a number changes nothing.
    if (TakesValue(received.command) && !std::isfinite(received.value)) return;
    AircraftInputs in = Fetch();
    const DataMcp& sim = in.simAutopilot ? *in.simAutopilot : kNoSimulator;
    const float value = received.value;
    // The received command and value are sent on unchanged.
    auto forward = [&] { Send(received.command, received.value); };

    switch (received.command) {
    // A typed speed is capped at 340 kt but has no lower limit. The clicks move in 1 kt steps
    // within 100 to 340, and each click resends the speed even when it is at a limit.
    case kMcpSpeedSet: mcp.speed = std::fmin(value, kSpeedMaxKt); Send(kMcpSpeedSet, mcp.speed); break;
    case kMcpSpeedUp: if (mcp.speed < kSpeedMaxKt) mcp.speed += 1.0f; Send(kMcpSpeedSet, mcp.speed); break;
    case kMcpSpeedDown: if (mcp.speed > kSpeedMinKt) mcp.speed -= 1.0f; Send(kMcpSpeedSet, mcp.speed); break;
    case kMcpMachUp: mcp.mach = MachClick(mcp.mach, 1); forward(); break;
    case kMcpMachDown: mcp.mach = MachClick(mcp.mach, -1); forward(); break;
    case kMcpVerticalSpeedSet:
    case kMcpVerticalSpeedUp:
    case kMcpVerticalSpeedDown:
        if (received.command == kMcpVerticalSpeedSet) mcp.verticalSpeed = value;
        // The limit is checked before stepping, so 6900 goes to 7000 and stops there. A typed
        // value is taken without any limit.
        if (received.command == kMcpVerticalSpeedUp && mcp.verticalSpeed < kVerticalSpeedLimitFpm)
            mcp.verticalSpeed += 100.0f;
        if (received.command == kMcpVerticalSpeedDown && mcp.verticalSpeed > -kVerticalSpeedLimitFpm)
            mcp.verticalSpeed -= 100.0f;
        Send(kMcpVerticalSpeedSet, mcp.verticalSpeed);
        // Changing the target while V/S is on makes the rule send the altitude and the new rate.
        VerticalSpeedRule(in);
        break;
    case kMcpHeadingSet: mcp.heading = value; Send(kMcpHeadingSet, mcp.heading); break;
    case kMcpHeadingUp: mcp.heading = Click(mcp.heading, 1); Send(kMcpHeadingSet, mcp.heading); break;
    case kMcpHeadingDown: mcp.heading = Click(mcp.heading, -1); Send(kMcpHeadingSet, mcp.heading); break;
    case kMcpAltitudeSet:
    case kMcpAltitudeUp:
    case kMcpAltitudeDown:
        if (received.command == kMcpAltitudeSet) mcp.altitude = value;
        if (received.command == kMcpAltitudeUp && mcp.altitude < kAltitudeMaxFt) mcp.altitude += 100.0f;
        if (received.command == kMcpAltitudeDown && mcp.altitude > 0.0f) mcp.altitude -= 100.0f;
        // The altitude is sent at once only in level change. Otherwise it is stored, and the rules
        // and the annunciation send it when a mode needs it.
        if (mcp.levelChange) Send(kMcpAltitudeSet, mcp.altitude);
        break;
    case kMcpCourse1Set: mcp.course1 = value; Send(kMcpCourse1Set, mcp.course1); break;
    case kMcpCourse1Up: mcp.course1 = Click(mcp.course1, 1); Send(kMcpCourse1Set, mcp.course1); break;
    case kMcpCourse1Down: mcp.course1 = Click(mcp.course1, -1); Send(kMcpCourse1Set, mcp.course1); break;
    case kMcpCourse2Set: mcp.course2 = value; Send(kMcpCourse2Set, mcp.course2); break;
    case kMcpCourse2Up: mcp.course2 = Click(mcp.course2, 1); Send(kMcpCourse2Set, mcp.course2); break;
    case kMcpCourse2Down: mcp.course2 = Click(mcp.course2, -1); Send(kMcpCourse2Set, mcp.course2); break;
    case kMcpBankSelector: {
        // The clamped value is compared with the integer limit before truncation. For example,
        // with a limit of 30, a value of 25.7 stores 25 and sends BankDown. The step then
        // overwrites the limit with the simulator's bank limit.
        float selected = std::fmin(std::fmax(value, 0.0f), kBankSelectorMaxDeg);
        float current = static_cast<float>(mcp.bankLimit);
        if (selected == current) break;
        mcp.bankLimit = static_cast<int32_t>(selected);
        Send(selected > current ? kMcpBankUp : kMcpBankDown, value);
        break;
    }
    case kMcpBankDown:
    case kMcpBankUp: forward(); break;
    // N1 is not forwarded. SpeedLogic acts on the lamp at the next step.
    case kMcpN1: Toggle(mcp.n1Mode); mcp.speedMode = 0; break;
    case kMcpSpeed: Toggle(mcp.speedMode); mcp.n1Mode = 0; forward(); break;
    case kMcpLevelChange: Toggle(mcp.levelChange); LevelChangeRule(in); break;
    case kMcpVnav: Toggle(mcp.vnav); break;
    case kMcpLnav: Toggle(mcp.lnav); forward(); break;
    case kMcpHeadingSelect:
        Toggle(mcp.headingSelect);
        // Selecting heading clears VOR/LOC so that only one roll lamp is on, since the step sends
        // the nav hold in preference to the heading hold.
        if (mcp.headingSelect) mcp.vorLoc = 0;
        forward();
        break;
    case kMcpVorLoc: Toggle(mcp.vorLoc); forward(); break;
    case kMcpApproach: ApproachSwitch(in); forward(); break;
    case kMcpAltitudeHold: Toggle(mcp.altitudeHold); AltitudeHoldRule(in); break;
    case kMcpVerticalSpeed:
        Toggle(mcp.verticalSpeedMode);
        // Turning V/S on starts from a zero rate. The rule then sends no altitude or rate until a
        // nonzero target is set.
        if (mcp.verticalSpeedMode) {
            mcp.verticalSpeed = 0.0f;
            Send(kMcpVerticalSpeedSet, 0.0f);
        }
        VerticalSpeedRule(in);
        break;
    case kMcpCommandA: {
        // The previous state chooses the command: turning off sends AutopilotOff, and turning on
        // sends MasterToggle with the received value.
        bool wasOn = mcp.commandA != 0;
        Toggle(mcp.commandA);
        Send(wasOn ? kMcpAutopilotOff : kMcpMasterToggle, value);
        break;
    }
    case kMcpCommandB: Toggle(mcp.commandB); forward(); break;
    case kMcpCwsA: Toggle(mcp.cwsA); break;
    case kMcpCwsB: Toggle(mcp.cwsB); break;
    case kMcpAutothrottleDisarm:
        mcp.autothrottleArm = 0;
        mcp.speedMode = 0;
        // Each autothrottle command is forwarded only when the simulator's lamp differs, so a
        // repeated press sends nothing.
        if (sim.autothrottleArm) forward();
        break;
    case kMcpAutothrottleArm:
        mcp.autothrottleArm = 1;
        if (!sim.autothrottleArm) forward();
        break;
    // Only the right flight director's on command reaches the simulator. The left one only gates
    // the bars computed in the step.
    case kMcpFlightDirectorLeftOff: mcp.flightDirectorLeft = 0; break;
    case kMcpFlightDirectorLeftOn: mcp.flightDirectorLeft = 1; break;
    case kMcpFlightDirectorRightOff: mcp.flightDirectorRight = 0; break;
    case kMcpFlightDirectorRightOn: mcp.flightDirectorRight = 1; forward(); break;
    case kMcpDisengage: mcp.commandA = 0; mcp.commandB = 0; forward(); break;
    default: break;  // the panel's other numbers have no effect here
    }
}

void Autoflight::ApproachSwitch(const AircraftInputs& in) {
    // VOR/LOC is cleared in every case. There are four cases. With approach off and no vertical
    // mode, approach is armed together with altitude hold. If the simulator is holding altitude,
    // approach simply toggles. If approach is off, it is turned on. Otherwise approach, altitude
    // hold and V/S are all cleared.
    mcp.vorLoc = 0;
    bool simAltitudeHold = in.simAutopilot && in.simAutopilot->altitudeHold;
    bool verticalMode = mcp.altitudeHold || mcp.levelChange || mcp.verticalSpeedMode;
    if (!mcp.approach && !verticalMode) {
        // The glide slope is only armed: until it is captured the altitude is held.
        mcp.approach = 1;
        mcp.altitudeHold = 1;
        AltitudeHoldRule(in);
    } else if (simAltitudeHold) {
        Toggle(mcp.approach);
    } else if (!mcp.approach) {
        mcp.approach = 1;
    } else {
        mcp.altitudeHold = 0;
        mcp.verticalSpeedMode = 0;
        mcp.approach = 0;
    }
}

void Autoflight::LevelChangeRule(const AircraftInputs&) {
    // Turning level change off changes nothing else. Turning it on sends the altitude, speed,
    // hold-off and level-change-on in that order, and stamps the start time for the annunciation's
    // thrust hold.
    if (!mcp.levelChange) return;
    mcp.altitudeHold = 0;
    mcp.verticalSpeedMode = 0;
    mcp.vnav = 0;
    mcp.speedMode = 0;
    // The simulator pitches for the selected speed toward the selected altitude.
    Send(kMcpAltitudeSet, mcp.altitude);
    Send(kMcpSpeedSet, mcp.speed);
    Send(kMcpAltitudeHoldOff);
    Send(kMcpLevelChangeOn);
    levelChangeStart = clock();
}

void Autoflight::AltitudeHoldRule(const AircraftInputs& in) {
    uint8_t simAltitudeHold = in.simAutopilot && in.simAutopilot->altitudeHold ? 1 : 0;
    // The hold command is sent only when the simulator's altitude hold state differs from the
    // panel lamp. A missing simulator block counts as off.
    if (simAltitudeHold != (mcp.altitudeHold ? 1 : 0)) Send(kMcpAltitudeHold);
    if (!mcp.altitudeHold) return;
    mcp.levelChange = 0;
    mcp.vnav = 0;
    mcp.verticalSpeedMode = 0;
    if (mcp.autothrottleArm) {
        mcp.n1Mode = 0;
        mcp.speedMode = 1;
    }
    // Hold the altitude flown now, to the nearest 100 ft.
    if (in.altitude && std::isfinite(in.altitude->indicatedAltitude)) {
        // This rounds to the nearest 100 ft after dropping the fraction. For example, 12349.9
        // becomes 12349, then 12399 / 100 floors to 12300, while 12350 gives 12400.
        double wholeFeet = std::trunc(static_cast<double>(in.altitude->indicatedAltitude));
        Send(kMcpAltitudeSet, static_cast<float>(std::floor((wholeFeet + 50.0) / 100.0) * 100.0));
    }
}

void Autoflight::VerticalSpeedRule(const AircraftInputs& in) {
    // Turning V/S off also zeroes the target, so the next V/S press starts from 0.
    if (!mcp.verticalSpeedMode) {
        mcp.verticalSpeed = 0.0f;
        return;
    }
    mcp.levelChange = 0;
    mcp.vnav = 0;
    mcp.altitudeHold = 0;
    // The hold command is sent only while the simulator is not in altitude hold. The altitude and
    // rate follow only for a nonzero target.
    if (!(in.simAutopilot && in.simAutopilot->altitudeHold)) Send(kMcpAltitudeHold);
    if (mcp.verticalSpeed != 0.0f) {
        Send(kMcpAltitudeSet, mcp.altitude);
        Send(kMcpVerticalSpeedSet, mcp.verticalSpeed);
    }
}

}  // namespace Tova
