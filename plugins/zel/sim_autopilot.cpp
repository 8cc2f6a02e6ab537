// Filling block 14 and the synchronisation on each link's first data.
#include "plugins/zel/sim_autopilot.h"

#include <cmath>

#include "plugins/zel/state_conversions.h"

namespace Zel {

namespace {

// Steps the block may read invalid while the simulator takes the synchronisation: a simulator
// that never shows it must not keep the autopilot logic waiting for ever.
constexpr int kSettleStepLimit = 500;

}  // namespace

void SimAutopilot::Update(const FlightDataRecord& r, EventQueue& events, bool linkHasData) {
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
    b.levelChange = flag(kAutopilotFlightLevelChange);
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

    if (!linkHasData) {
        // Whatever simulator comes next starts from its own defaults: it is synchronised again.
        synced = false;
        settleSteps = 0;
        return;
    }
    // A height above ground shows the first data have arrived.
    if (!synced && r.Get(kPlaneAltAboveGround) != 0.0f) Synchronise(events);
    if (settleSteps > 0) {
        if (ShowsWanted()) settleSteps = 0;
        else --settleSteps;
    }
    if (settleSteps > 0) b.valid = 0;
}

void SimAutopilot::Synchronise(EventQueue& events) {
    const DataSimAutopilot& b = block;
    wanted = Wanted{};
    const DataMcp* p = panel ? panel() : nullptr;
    if (p != nullptr && p->valid) {
        wanted.speed = p->speed;
        wanted.verticalSpeed = p->verticalSpeed;
        wanted.heading = p->heading;
        wanted.altitude = p->altitude;
        wanted.course1 = p->course1;
        wanted.course2 = p->course2;
        wanted.master = p->commandA || p->commandB;
    }
    events.Push(kEventApSpdVarSet, TruncateToInt(wanted.speed));
    events.Push(kEventApVsVarSetEnglish, TruncateToInt(wanted.verticalSpeed));
    events.Push(kEventHeadingBugSet, TruncateToInt(wanted.heading));
    events.Push(kEventApAltVarSetEnglish, TruncateToInt(wanted.altitude));
    events.Push(kEventVor1Set, TruncateToInt(wanted.course1));
    events.Push(kEventVor2Set, TruncateToInt(wanted.course2));
    // The toggles that leave a mode the panel does not fly; the panel's own logic engages the
    // others on its next steps. The autopilot stays engaged across a simulator restart.
    if (b.n1Mode) events.Push(kEventApN1Hold, 0);
    if (!b.speedMode) events.Push(kEventApAirspeedHold, 0);
    if (b.headingSelect) events.Push(kEventApHdgHold, 0);
    if (b.approach) events.Push(kEventApAprHold, 0);
    if (b.vorLoc) events.Push(kEventApNav1Hold, 0);
    if (b.altitudeHold) events.Push(kEventApAltHold, 0);
    if ((b.commandA || b.commandB) != wanted.master) events.Push(kEventApMaster, 0);
    if (!b.autothrottleArm) events.Push(kEventAutoThrottleArm, 0);
    // A setting the pilot made survives the simulator it was made on.
    float hpa = altimeterHpa.load();
    if (hpa > 0.0f) events.Push(kEventKohlsmanSet, TruncateToInt(hpa) * 16);
    synced = true;
    settleSteps = wanted.master || p != nullptr ? kSettleStepLimit : 0;
}

bool SimAutopilot::ShowsWanted() const {
    const DataSimAutopilot& b = block;
    return std::fabs(b.altitude - wanted.altitude) < 1.0f && std::fabs(b.speed - wanted.speed) < 1.0f &&
           (b.commandA != 0) == wanted.master;
}

}  // namespace Zel
