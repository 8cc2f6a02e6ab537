// Panel commands (ID 16): targets, lamps and the bank selector, with the rules that follow the
// LVL CHG, ALT HOLD, V/S and APP switches and what each command sends to the simulator.
#include <cmath>

#include "plugins/tova/autoflight.h"

namespace Tova {

namespace {

constexpr float kSpeedMaxKt = 340.0f;
constexpr float kSpeedMinKt = 100.0f;
constexpr float kVerticalSpeedLimitFpm = 7000.0f;
constexpr float kAltitudeMaxFt = 50000.0f;
constexpr float kMachStep = 0.01f;
constexpr float kBankSelectorMaxDeg = 90.0f;

// Panel command numbers.
enum Command : int32_t {
    kSpeedSet = 1, kSpeedUp = 2, kSpeedDown = 3,
    kMachUp = 5, kMachDown = 6,
    kVerticalSpeedSet = 7, kVerticalSpeedUp = 8, kVerticalSpeedDown = 9,
    kHeadingSet = 10, kHeadingUp = 11, kHeadingDown = 12,
    kAltitudeSet = 13, kAltitudeUp = 14, kAltitudeDown = 15,
    kCourse1Set = 16, kCourse1Up = 17, kCourse1Down = 18,
    kCourse2Set = 19, kCourse2Up = 20, kCourse2Down = 21,
    kBankSelector = 22, kBankDown = 23, kBankUp = 24,
    kN1 = 25, kSpeed = 27, kLevelChange = 30, kVnav = 31, kLnav = 32, kHeadingSelect = 33,
    kVorLoc = 36, kApproach = 39, kAltitudeHold = 42, kVerticalSpeed = 45,
    kCommandA = 46, kMasterToggle = 47, kAutopilotOff = 48, kCommandB = 49, kCwsA = 50, kCwsB = 51,
    kAutothrottleDisarmSwitch = 52, kAutothrottleArmSwitch = 53,
    kFlightDirectorLeftOff = 55, kFlightDirectorLeftOn = 56,
    kFlightDirectorRightOff = 57, kFlightDirectorRightOn = 58,
    kDisengage = 60,
};

// Simulator commands (ID 21) the rules send besides forwarded panel numbers.
constexpr int32_t kSimSpeed = 1;
constexpr int32_t kSimVerticalSpeed = 7;
constexpr int32_t kSimHeading = 10;
constexpr int32_t kSimAltitude = 13;
constexpr int32_t kSimCourse1 = 16;
constexpr int32_t kSimCourse2 = 19;
constexpr int32_t kSimAltitudeHoldToggle = 42;
constexpr int32_t kSimAltitudeHoldOff = 44;
constexpr int32_t kSimLevelChangeOn = 30;

const DataMcp kNoSimulator{};

void Toggle(uint8_t& lamp) {
    lamp = lamp ? 0 : 1;
}

/// A course or heading knob click: +1 or -1 degree, 360 stepping up to 0 and 0 down to 360.
float Click(float degrees, int direction) {
    if (direction > 0) return degrees == 360.0f ? 0.0f : degrees + 1.0f;
    return degrees == 0.0f ? 360.0f : degrees - 1.0f;
}

/// A Mach knob click: one hundredth, kept on whole hundredths and never below 0.
float MachClick(float mach, int direction) {
    float hundredths = std::round(mach / kMachStep) + static_cast<float>(direction);
    return std::fmax(hundredths, 0.0f) * kMachStep;
}

bool TakesValue(int32_t command) {
    return command == kSpeedSet || command == kVerticalSpeedSet || command == kHeadingSet ||
           command == kAltitudeSet || command == kCourse1Set || command == kCourse2Set || command == kBankSelector;
}

}  // namespace

void Autoflight::HandleCommand(const DataMcpCommand& received) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // A panel is outside input: a value that is not a number changes nothing.
    if (TakesValue(received.command) && !std::isfinite(received.value)) return;
    AircraftInputs in = Fetch();
    const DataMcp& sim = in.simAutopilot ? *in.simAutopilot : kNoSimulator;
    const float value = received.value;
    auto forward = [&] { Send(received.command, received.value); };

    switch (received.command) {
    case kSpeedSet: mcp.speed = std::fmin(value, kSpeedMaxKt); Send(kSimSpeed, mcp.speed); break;
    case kSpeedUp: if (mcp.speed < kSpeedMaxKt) mcp.speed += 1.0f; Send(kSimSpeed, mcp.speed); break;
    case kSpeedDown: if (mcp.speed > kSpeedMinKt) mcp.speed -= 1.0f; Send(kSimSpeed, mcp.speed); break;
    case kMachUp: mcp.mach = MachClick(mcp.mach, 1); forward(); break;
    case kMachDown: mcp.mach = MachClick(mcp.mach, -1); forward(); break;
    case kVerticalSpeedSet:
    case kVerticalSpeedUp:
    case kVerticalSpeedDown:
        if (received.command == kVerticalSpeedSet) mcp.verticalSpeed = value;
        if (received.command == kVerticalSpeedUp && mcp.verticalSpeed < kVerticalSpeedLimitFpm) mcp.verticalSpeed += 100.0f;
        if (received.command == kVerticalSpeedDown && mcp.verticalSpeed > -kVerticalSpeedLimitFpm) mcp.verticalSpeed -= 100.0f;
        Send(kSimVerticalSpeed, mcp.verticalSpeed);
        VerticalSpeedRule(in);
        break;
    case kHeadingSet: mcp.heading = value; Send(kSimHeading, mcp.heading); break;
    case kHeadingUp: mcp.heading = Click(mcp.heading, 1); Send(kSimHeading, mcp.heading); break;
    case kHeadingDown: mcp.heading = Click(mcp.heading, -1); Send(kSimHeading, mcp.heading); break;
    case kAltitudeSet:
    case kAltitudeUp:
    case kAltitudeDown:
        if (received.command == kAltitudeSet) mcp.altitude = value;
        if (received.command == kAltitudeUp && mcp.altitude < kAltitudeMaxFt) mcp.altitude += 100.0f;
        if (received.command == kAltitudeDown && mcp.altitude > 0.0f) mcp.altitude -= 100.0f;
        if (mcp.levelChange) Send(kSimAltitude, mcp.altitude);
        break;
    case kCourse1Set: mcp.course1 = value; Send(kSimCourse1, mcp.course1); break;
    case kCourse1Up: mcp.course1 = Click(mcp.course1, 1); Send(kSimCourse1, mcp.course1); break;
    case kCourse1Down: mcp.course1 = Click(mcp.course1, -1); Send(kSimCourse1, mcp.course1); break;
    case kCourse2Set: mcp.course2 = value; Send(kSimCourse2, mcp.course2); break;
    case kCourse2Up: mcp.course2 = Click(mcp.course2, 1); Send(kSimCourse2, mcp.course2); break;
    case kCourse2Down: mcp.course2 = Click(mcp.course2, -1); Send(kSimCourse2, mcp.course2); break;
    case kBankSelector: {
        float selected = std::fmin(std::fmax(value, 0.0f), kBankSelectorMaxDeg);
        float current = static_cast<float>(mcp.bankLimit);
        if (selected == current) break;
        mcp.bankLimit = static_cast<int32_t>(selected);
        Send(selected > current ? kBankUp : kBankDown, value);
        break;
    }
    case kBankDown:
    case kBankUp: forward(); break;
    case kN1: Toggle(mcp.n1Mode); mcp.speedMode = 0; break;
    case kSpeed: Toggle(mcp.speedMode); mcp.n1Mode = 0; forward(); break;
    case kLevelChange: Toggle(mcp.levelChange); LevelChangeRule(in); break;
    case kVnav: Toggle(mcp.vnav); break;
    case kLnav: Toggle(mcp.lnav); forward(); break;
    case kHeadingSelect:
        Toggle(mcp.headingSelect);
        if (mcp.headingSelect) mcp.vorLoc = 0;
        forward();
        break;
    case kVorLoc: Toggle(mcp.vorLoc); forward(); break;
    case kApproach: ApproachSwitch(in); forward(); break;
    case kAltitudeHold: Toggle(mcp.altitudeHold); AltitudeHoldRule(in); break;
    case kVerticalSpeed:
        Toggle(mcp.verticalSpeedMode);
        if (mcp.verticalSpeedMode) {
            mcp.verticalSpeed = 0.0f;
            Send(kSimVerticalSpeed, 0.0f);
        }
        VerticalSpeedRule(in);
        break;
    case kCommandA: {
        bool wasOn = mcp.commandA != 0;
        Toggle(mcp.commandA);
        Send(wasOn ? kAutopilotOff : kMasterToggle, value);
        break;
    }
    case kCommandB: Toggle(mcp.commandB); forward(); break;
    case kCwsA: Toggle(mcp.cwsA); break;
    case kCwsB: Toggle(mcp.cwsB); break;
    case kAutothrottleDisarmSwitch:
        mcp.autothrottleArm = 0;
        mcp.speedMode = 0;
        if (sim.autothrottleArm) forward();
        break;
    case kAutothrottleArmSwitch:
        mcp.autothrottleArm = 1;
        if (!sim.autothrottleArm) forward();
        break;
    case kFlightDirectorLeftOff: mcp.flightDirectorLeft = 0; break;
    case kFlightDirectorLeftOn: mcp.flightDirectorLeft = 1; break;
    case kFlightDirectorRightOff: mcp.flightDirectorRight = 0; break;
    case kFlightDirectorRightOn: mcp.flightDirectorRight = 1; forward(); break;
    case kDisengage: mcp.commandA = 0; mcp.commandB = 0; forward(); break;
    default: break;  // the panel's other numbers have no effect here
    }
}

void Autoflight::ApproachSwitch(const AircraftInputs& in) {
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
    if (!mcp.levelChange) return;
    mcp.altitudeHold = 0;
    mcp.verticalSpeedMode = 0;
    mcp.vnav = 0;
    mcp.speedMode = 0;
    // The simulator pitches for the selected speed toward the selected altitude.
    Send(kSimAltitude, mcp.altitude);
    Send(kSimSpeed, mcp.speed);
    Send(kSimAltitudeHoldOff);
    Send(kSimLevelChangeOn);
    levelChangeStart = clock();
}

void Autoflight::AltitudeHoldRule(const AircraftInputs& in) {
    uint8_t simAltitudeHold = in.simAutopilot && in.simAutopilot->altitudeHold ? 1 : 0;
    if (simAltitudeHold != (mcp.altitudeHold ? 1 : 0)) Send(kSimAltitudeHoldToggle);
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
        double wholeFeet = std::trunc(static_cast<double>(in.altitude->indicatedAltitude));
        Send(kSimAltitude, static_cast<float>(std::floor((wholeFeet + 50.0) / 100.0) * 100.0));
    }
}

void Autoflight::VerticalSpeedRule(const AircraftInputs& in) {
    if (!mcp.verticalSpeedMode) {
        mcp.verticalSpeed = 0.0f;
        return;
    }
    mcp.levelChange = 0;
    mcp.vnav = 0;
    mcp.altitudeHold = 0;
    if (!(in.simAutopilot && in.simAutopilot->altitudeHold)) Send(kSimAltitudeHoldToggle);
    if (mcp.verticalSpeed != 0.0f) {
        Send(kSimAltitude, mcp.altitude);
        Send(kSimVerticalSpeed, mcp.verticalSpeed);
    }
}

}  // namespace Tova
