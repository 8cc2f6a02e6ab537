// The table of autopilot commands: targets set from the value or stepped from the simulator's own
// target, and mode switches.
#include "plugins/zel/autopilot_commands.h"

#include "plugins/zel/state_conversions.h"

namespace Zel {

namespace {

/// What one command queues: up to two events; a target is taken from the value, from S or none.
enum Source { kNone, kValue, kPlusOne, kMinusOne, kPlus100, kMinus100, kZero, kOne, kSpeed, kHeading };
enum Target { kNoTarget, kSpeedTarget, kMachTarget, kVerticalSpeedTarget, kHeadingTarget, kAltitudeTarget,
              kCourse1Target, kCourse2Target };

struct Step {
    SimCommandEvent event;
    Source source;
};

struct Row {
    int command;
    Target target;  // the field of S that kPlus/kMinus sources step from
    Step first;
    Step second;
};

constexpr Step kNoStep{kSimCommandEventCount, kNone};

const Row kRows[] = {
    {1, kSpeedTarget, {kEventApSpdVarSet, kValue}, kNoStep},
    {2, kSpeedTarget, {kEventApSpdVarSet, kPlusOne}, kNoStep},
    {3, kSpeedTarget, {kEventApSpdVarSet, kMinusOne}, kNoStep},
    {4, kMachTarget, {kEventApMachVarInc, kValue}, kNoStep},
    {5, kMachTarget, {kEventApMachVarInc, kPlusOne}, kNoStep},
    {6, kMachTarget, {kEventApMachVarDec, kMinusOne}, kNoStep},
    {7, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kValue}, kNoStep},
    {8, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kPlus100}, kNoStep},
    {9, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kMinus100}, kNoStep},
    {10, kHeadingTarget, {kEventHeadingBugSet, kValue}, kNoStep},
    {11, kHeadingTarget, {kEventHeadingBugSet, kPlusOne}, kNoStep},
    {12, kHeadingTarget, {kEventHeadingBugSet, kMinusOne}, kNoStep},
    {13, kAltitudeTarget, {kEventApAltVarSetEnglish, kValue}, kNoStep},
    {14, kAltitudeTarget, {kEventApAltVarSetEnglish, kPlus100}, kNoStep},
    {15, kAltitudeTarget, {kEventApAltVarSetEnglish, kMinus100}, kNoStep},
    {16, kCourse1Target, {kEventVor1Set, kValue}, kNoStep},
    {17, kCourse1Target, {kEventVor1Set, kPlusOne}, kNoStep},
    {18, kCourse1Target, {kEventVor1Set, kMinusOne}, kNoStep},
    {19, kCourse2Target, {kEventVor2Set, kValue}, kNoStep},
    {20, kCourse2Target, {kEventVor2Set, kPlusOne}, kNoStep},
    {21, kCourse2Target, {kEventVor2Set, kMinusOne}, kNoStep},
    {23, kNoTarget, {kEventApMaxBankDec, kZero}, kNoStep},
    {24, kNoTarget, {kEventApMaxBankInc, kZero}, kNoStep},
    {25, kNoTarget, {kEventApN1Hold, kZero}, kNoStep},
    {27, kNoTarget, {kEventApAirspeedHold, kOne}, {kEventApSpdVarSet, kSpeed}},
    {28, kNoTarget, {kEventApAirspeedOn, kOne}, kNoStep},
    {29, kNoTarget, {kEventApAirspeedOff, kOne}, kNoStep},
    // The simulator's level-change mode: pitch for the speed target toward the altitude target.
    {30, kNoTarget, {kEventFlightLevelChangeOn, kZero}, kNoStep},
    {31, kNoTarget, {kEventFlightLevelChangeOff, kZero}, kNoStep},
    {32, kNoTarget, {kEventApLocHold, kZero}, kNoStep},
    {33, kNoTarget, {kEventApHdgHold, kZero}, {kEventHeadingBugSet, kHeading}},
    {34, kNoTarget, {kEventApHdgHoldOn, kZero}, kNoStep},
    {35, kNoTarget, {kEventApHdgHoldOff, kZero}, kNoStep},
    {36, kNoTarget, {kEventApNav1Hold, kZero}, kNoStep},
    {37, kNoTarget, {kEventApNav1HoldOn, kZero}, kNoStep},
    {38, kNoTarget, {kEventApNav1HoldOff, kZero}, kNoStep},
    {39, kNoTarget, {kEventApAprHold, kZero}, kNoStep},
    {40, kNoTarget, {kEventApAprHoldOn, kZero}, kNoStep},
    {41, kNoTarget, {kEventApAprHoldOff, kZero}, kNoStep},
    {42, kNoTarget, {kEventApAltHold, kZero}, kNoStep},
    {43, kNoTarget, {kEventApAltHoldOn, kZero}, kNoStep},
    {44, kNoTarget, {kEventApAltHoldOff, kZero}, kNoStep},
    {46, kNoTarget, {kEventApMaster, kZero}, kNoStep},
    {47, kNoTarget, {kEventApMaster, kZero}, kNoStep},
    {48, kNoTarget, {kEventAutopilotOff, kZero}, kNoStep},
    {49, kNoTarget, {kEventAutopilotOn, kZero}, kNoStep},
    {52, kNoTarget, {kEventAutoThrottleArm, kZero}, kNoStep},
    {53, kNoTarget, {kEventAutoThrottleArm, kZero}, kNoStep},
    {54, kNoTarget, {kEventAutoThrottleToGa, kZero}, kNoStep},
    {55, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {56, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {57, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {58, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {60, kNoTarget, {kEventAutopilotOff, kZero}, kNoStep},
};

float TargetOf(Target target, const DataSimAutopilot& S) {
    switch (target) {
    case kSpeedTarget: return S.speed;
    case kMachTarget: return S.mach;
    case kVerticalSpeedTarget: return S.verticalSpeed;
    case kHeadingTarget: return S.heading;
    case kAltitudeTarget: return S.altitude;
    case kCourse1Target: return S.course1;
    case kCourse2Target: return S.course2;
    case kNoTarget: break;
    }
    return 0.0f;
}

int32_t DataOf(Source source, float value, float target, const DataSimAutopilot& S) {
    switch (source) {
    case kValue: return TruncateToInt(value);
    case kPlusOne: return TruncateToInt(target + 1.0f);
    case kMinusOne: return TruncateToInt(target - 1.0f);
    case kPlus100: return TruncateToInt(target + 100.0f);
    case kMinus100: return TruncateToInt(target - 100.0f);
    case kOne: return 1;
    case kSpeed: return TruncateToInt(S.speed);
    case kHeading: return TruncateToInt(S.heading);
    case kZero:
    case kNone: break;
    }
    return 0;
}

}  // namespace

void QueueAutopilotCommand(const DataAutopilotCommand& command, const DataSimAutopilot& S, EventQueue& events) {
    for (const Row& row : kRows) {
        if (row.command != command.command) continue;
        float target = TargetOf(row.target, S);
        for (const Step& step : {row.first, row.second}) {
            if (step.event == kSimCommandEventCount) continue;
            events.Push(step.event, DataOf(step.source, command.value, target, S));
        }
        return;
    }
}

}  // namespace Zel
