// Filling block 14 and the start-value synchronisation.
#include "sim_autopilot.h"

#include "state_conversions.h"

namespace Zel {

void SimAutopilot::Update(const FlightDataRecord& r, EventQueue& events) {
    auto flag = [&r](int row) -> uint8_t { return r.Get(row) != 0.0f ? 1 : 0; };
    DataSimAutopilot& b = block;
    b.valid = 1;
    b.speed = r.Get(kAutopilotAirspeedHoldVar);
    b.mach = r.Get(kAutopilotMachHoldVar);
    b.altitude = r.Get(kAutopilotAltitudeLockVar);
    b.verticalSpeed = r.Get(kAutopilotVerticalHoldVar);
    b.heading = r.Get(kAutopilotHeadingLockDir);
    b.course1 = r.Get(kNavObs_1);
    b.course2 = r.Get(kNavObs_2);
    b.bankLimit = TruncateToInt(r.Get(kAutopilotMaxBank) * 57.29578f);
    b.n1Mode = flag(kAutopilotRpmHold);
    b.speedMode = flag(kAutopilotAirspeedHold);
    b.levelChange = 0;
    b.vnav = 0;
    b.lnav = 0;
    b.headingSelect = flag(kAutopilotHeadingLock);
    b.approach = flag(kAutopilotApproachHold);
    b.vorLoc = flag(kAutopilotNav1Lock);
    b.altitudeHold = flag(kAutopilotAltitudeLock);
    b.verticalSpeedMode = flag(kAutopilotVerticalHold);
    b.commandA = flag(kAutopilotMaster);
    b.commandB = b.commandA;
    b.cwsA = 0;
    b.cwsB = 0;
    b.flightDirectorLeft = flag(kAutopilotFlightDirectorActive);
    b.flightDirectorRight = b.flightDirectorLeft;
    b.autothrottleArm = flag(kAutopilotThrottleArm);
    b.toga = flag(kAutopilotTakeoffPowerActive);

    // A height above ground shows the first data have arrived.
    if (!synced && r.Get(kPlaneAltAboveGround) != 0.0f) Synchronise(events);
}

void SimAutopilot::Synchronise(EventQueue& events) {
    const DataSimAutopilot& b = block;
    events.Push(kEventApSpdVarSet, 200);
    events.Push(kEventApVsVarSetEnglish, 0);
    events.Push(kEventHeadingBugSet, 0);
    events.Push(kEventApAltVarSetEnglish, 10000);
    events.Push(kEventVor1Set, 0);
    events.Push(kEventVor2Set, 0);
    // The toggles that leave a mode the panel starts without.
    if (b.n1Mode) events.Push(kEventApN1Hold, 0);
    if (!b.speedMode) events.Push(kEventApAirspeedHold, 0);
    if (b.headingSelect) events.Push(kEventApHdgHold, 0);
    if (b.approach) events.Push(kEventApAprHold, 0);
    if (b.vorLoc) events.Push(kEventApNav1Hold, 0);
    if (b.altitudeHold) events.Push(kEventApAltHold, 0);
    if (b.commandA || b.commandB) events.Push(kEventApMaster, 0);
    if (!b.autothrottleArm) events.Push(kEventAutoThrottleArm, 0);
    synced = true;
}

}  // namespace Zel
