// The table of autopilot commands: targets set from the value or stepped from the simulator's own
// target, and mode switches.
#include "plugins/zel/autopilot_commands.h"

#include "plugins/zel/state_conversions.h"
#include "varnel/mcp_command.h"

namespace Zel {

namespace {

/// What one command queues: up to two events; a target is taken from the value, from S or none.
enum Source { kNone, kValue, kPlusOne, kMinusOne, kPlus100, kMinus100, kZero, kOne, kSpeed, kHeading };
// Which autopilot target of S a stepping command starts from; kNoTarget rows use only sources that
// ignore it.
enum Target { kNoTarget, kSpeedTarget, kMachTarget, kVerticalSpeedTarget, kHeadingTarget, kAltitudeTarget,
              kCourse1Target, kCourse2Target };

// One event to queue and how its data word is made.
struct Step {
    SimCommandEvent event;
    Source source;
};

// One command's events, queued first then second when the command matches.
struct Row {
    int command;
    Target target;  // the field of S that kPlus/kMinus sources step from
    Step first;
    Step second;
};

// kSimCommandEventCount lies past every real event, so it marks a step that QueueAutopilotCommand
// skips. Every row's second slot holds it except those of kMcpSpeed and kMcpHeadingSelect.
constexpr Step kNoStep{kSimCommandEventCount, kNone};

// The table is searched in order and only the first row with a command's number is used. Several
// commands share one event: all four flight director commands push kEventToggleFlightDirector, and
// both autothrottle arm and disarm push kEventAutoThrottleArm, so the queued event does not tell
// them apart. kMcpSpeed re-sends S.speed as the speed target after the hold event, and
// kMcpHeadingSelect likewise re-sends S.heading to the heading bug.
const Row kRows[] = {
    {kMcpSpeedSet, kSpeedTarget, {kEventApSpdVarSet, kValue}, kNoStep},
    {kMcpSpeedUp, kSpeedTarget, {kEventApSpdVarSet, kPlusOne}, kNoStep},
    {kMcpSpeedDown, kSpeedTarget, {kEventApSpdVarSet, kMinusOne}, kNoStep},
    {kMcpMachSet, kMachTarget, {kEventApMachVarInc, kValue}, kNoStep},
    {kMcpMachUp, kMachTarget, {kEventApMachVarInc, kPlusOne}, kNoStep},
    {kMcpMachDown, kMachTarget, {kEventApMachVarDec, kMinusOne}, kNoStep},
    {kMcpVerticalSpeedSet, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kValue}, kNoStep},
    {kMcpVerticalSpeedUp, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kPlus100}, kNoStep},
    {kMcpVerticalSpeedDown, kVerticalSpeedTarget, {kEventApVsVarSetEnglish, kMinus100}, kNoStep},
    {kMcpHeadingSet, kHeadingTarget, {kEventHeadingBugSet, kValue}, kNoStep},
    {kMcpHeadingUp, kHeadingTarget, {kEventHeadingBugSet, kPlusOne}, kNoStep},
    {kMcpHeadingDown, kHeadingTarget, {kEventHeadingBugSet, kMinusOne}, kNoStep},
    {kMcpAltitudeSet, kAltitudeTarget, {kEventApAltVarSetEnglish, kValue}, kNoStep},
    {kMcpAltitudeUp, kAltitudeTarget, {kEventApAltVarSetEnglish, kPlus100}, kNoStep},
    {kMcpAltitudeDown, kAltitudeTarget, {kEventApAltVarSetEnglish, kMinus100}, kNoStep},
    {kMcpCourse1Set, kCourse1Target, {kEventVor1Set, kValue}, kNoStep},
    {kMcpCourse1Up, kCourse1Target, {kEventVor1Set, kPlusOne}, kNoStep},
    {kMcpCourse1Down, kCourse1Target, {kEventVor1Set, kMinusOne}, kNoStep},
    {kMcpCourse2Set, kCourse2Target, {kEventVor2Set, kValue}, kNoStep},
    {kMcpCourse2Up, kCourse2Target, {kEventVor2Set, kPlusOne}, kNoStep},
    {kMcpCourse2Down, kCourse2Target, {kEventVor2Set, kMinusOne}, kNoStep},
    {kMcpBankDown, kNoTarget, {kEventApMaxBankDec, kZero}, kNoStep},
    {kMcpBankUp, kNoTarget, {kEventApMaxBankInc, kZero}, kNoStep},
    {kMcpN1, kNoTarget, {kEventApN1Hold, kZero}, kNoStep},
    {kMcpSpeed, kNoTarget, {kEventApAirspeedHold, kOne}, {kEventApSpdVarSet, kSpeed}},
    {kMcpSpeedHoldOn, kNoTarget, {kEventApAirspeedOn, kOne}, kNoStep},
    {kMcpSpeedHoldOff, kNoTarget, {kEventApAirspeedOff, kOne}, kNoStep},
    // The simulator's level-change mode: pitch for the speed target toward the altitude target.
    {kMcpLevelChangeOn, kNoTarget, {kEventFlightLevelChangeOn, kZero}, kNoStep},
    {kMcpLevelChangeOff, kNoTarget, {kEventFlightLevelChangeOff, kZero}, kNoStep},
    {kMcpLnav, kNoTarget, {kEventApLocHold, kZero}, kNoStep},
    {kMcpHeadingSelect, kNoTarget, {kEventApHdgHold, kZero}, {kEventHeadingBugSet, kHeading}},
    {kMcpHeadingHoldOn, kNoTarget, {kEventApHdgHoldOn, kZero}, kNoStep},
    {kMcpHeadingHoldOff, kNoTarget, {kEventApHdgHoldOff, kZero}, kNoStep},
    {kMcpVorLoc, kNoTarget, {kEventApNav1Hold, kZero}, kNoStep},
    {kMcpNavHoldOn, kNoTarget, {kEventApNav1HoldOn, kZero}, kNoStep},
    {kMcpNavHoldOff, kNoTarget, {kEventApNav1HoldOff, kZero}, kNoStep},
    {kMcpApproach, kNoTarget, {kEventApAprHold, kZero}, kNoStep},
    {kMcpApproachHoldOn, kNoTarget, {kEventApAprHoldOn, kZero}, kNoStep},
    {kMcpApproachHoldOff, kNoTarget, {kEventApAprHoldOff, kZero}, kNoStep},
    {kMcpAltitudeHold, kNoTarget, {kEventApAltHold, kZero}, kNoStep},
    {kMcpAltitudeHoldOn, kNoTarget, {kEventApAltHoldOn, kZero}, kNoStep},
    {kMcpAltitudeHoldOff, kNoTarget, {kEventApAltHoldOff, kZero}, kNoStep},
    {kMcpCommandA, kNoTarget, {kEventApMaster, kZero}, kNoStep},
    {kMcpMasterToggle, kNoTarget, {kEventApMaster, kZero}, kNoStep},
    {kMcpAutopilotOff, kNoTarget, {kEventAutopilotOff, kZero}, kNoStep},
    {kMcpCommandB, kNoTarget, {kEventAutopilotOn, kZero}, kNoStep},
    {kMcpAutothrottleDisarm, kNoTarget, {kEventAutoThrottleArm, kZero}, kNoStep},
    {kMcpAutothrottleArm, kNoTarget, {kEventAutoThrottleArm, kZero}, kNoStep},
    {kMcpTakeoffGoAround, kNoTarget, {kEventAutoThrottleToGa, kZero}, kNoStep},
    {kMcpFlightDirectorLeftOff, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {kMcpFlightDirectorLeftOn, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {kMcpFlightDirectorRightOff, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {kMcpFlightDirectorRightOn, kNoTarget, {kEventToggleFlightDirector, kZero}, kNoStep},
    {kMcpDisengage, kNoTarget, {kEventAutopilotOff, kZero}, kNoStep},
};

// This is read once per matched row, before any event is queued, so both steps of a row see the
// same S. kNoTarget gives 0, which no source used by those rows reads.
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

// Makes the data word of one event. Stepped sources add to the simulator's current target, not to
// the command's value: S.verticalSpeed 1500 with kPlus100 gives 1600, and S.heading 359 with
// kPlusOne gives 360, since no wrap is applied here. kZero and kNone give 0.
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

// Scans kRows for the command; a command with no row queues nothing. command.value is used only by
// kValue steps, so Up and Down commands ignore it. For example, kMcpSpeed with S.speed 250 pushes
// kEventApAirspeedHold with 1, then kEventApSpdVarSet with 250.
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
