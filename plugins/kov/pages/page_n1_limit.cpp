// N1 LIMIT: the layout follows the aircraft's on-ground state at every render.
#include "plugins/kov/pages/page_n1_limit.h"

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/perf_text.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/data_flight_management.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

constexpr int32_t kMaxAssumedTemperature = 70;
const char* const kModes[5] = {"<AUTO", "<GA", "<CON", "<CLB", "<CRZ"};
const char* const kModeN1[5] = {"", "91.8/ 91.8", "90.5/ 90.5", "90.5/ 90.5", "86.8/ 86.8"};
const char* const kThrusts[4] = {"<TO", "<TO-1", "<TO-2", "<TO-B"};
const char* const kThrustLabels[4] = {" 26K", " 24K DERATE", " 22K DERATE", " 26K BUMP"};
const char* const kN1Labels[4] = {"26K N1", "RED 24K N1", "RED 22K N1", "26K BUMP N1"};
const char* const kClimbs[3] = {"CLB>", "CLB-1>", "CLB-2>"};
const char kActive[] = "  <ACT>";
const char kSelectedRight[] = "<SEL>    ";

}  // namespace

// Keys are ignored without a core, a flight management block or a climb thrust slot. The page acts
// on different keys depending on whether the aircraft is in the air.
void PageN1Limit::HandleKey(int32_t key) {
    ICore* core = unit->core;
    DataFlightManagement* block = core ? core->FlightManagement() : nullptr;
    int32_t* climbThrust = core ? core->ClimbThrust() : nullptr;
    // Render makes the same check, so a missing block leaves only the title on screen.
    if (!block || !climbThrust) return;
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    // In the air, climb thrust is stored as 1 or 2 (CLB-1 or CLB-2). On the ground, right rows 1
    // to 3 store 0 to 2. Every in-air key returns here, so the ground keys below never act in
    // flight.
    if (core->InTheAir()) {
        if (left >= 0 && left <= 4) block->perfModified.n1LimitMode = left;
        if (left == 5) *climbThrust = 1;
        if (right == 5) *climbThrust = 2;
        return;
    }
    if (left == 0) {
        // The signed two-digit format check comes first, and a failed check returns with the
        // scratchpad left as it is.
        if (!unit->ValidateEntry(kFormatSignedInteger2)) return;
        const double celsius = EntryNumber(unit->scratchpadText);
        // A negative value gets through the signed format but is refused here, as is anything
        // above 70. For example, "-5" or "75" shows INVALID ENTRY and nothing is stored.
        if (celsius < 0 || celsius > kMaxAssumedTemperature) {
            unit->ShowMessage(kMessageInvalidEntry);
            return;
        }
        Enter(&block->takeoff.assumedTemperature, celsius);
        unit->ClearScratchpad();
    } else if (left >= 1 && left <= 4) {
        // Left rows 1 to 4 store takeoffThrust 0 to 3, the same index used by kThrusts and
        // kN1Labels. Pressing left row 2, for example, selects TO-1.
        block->takeoff.takeoffThrust = left - 1;
    } else if (left == 5) {
        OpenPage(unit, kPagePerf);
    } else if (right >= 1 && right <= 3) {
        *climbThrust = right - 1;
    } else if (right == 5) {
        OpenPage(unit, kPageTakeoff);
    }
}

// The layout is chosen by InTheAir at every render, so the page changes form on takeoff or landing
// without any key being pressed.
void PageN1Limit::Render(int32_t) {
    Clear();
    SetTitle("N1 LIMIT");
    ICore* core = unit->core;
    DataFlightManagement* block = core ? core->FlightManagement() : nullptr;
    int32_t* climbThrust = core ? core->ClimbThrust() : nullptr;
    if (!block || !climbThrust) return;
    if (core->InTheAir())
        RenderInTheAir(block->perfModified.n1LimitMode, *climbThrust);
    else
        RenderOnTheGround(block->takeoff, *climbThrust);
}

void PageN1Limit::RenderInTheAir(int32_t mode, int32_t climbThrust) {
    for (int row = 0; row < 5; ++row) {
        Append(LeftRecord(row), kModes[row]);
        // The ACT marker goes in the centre-left record of whichever row equals the stored mode.
        if (mode == row) Append(CentreLeftRecord(row), kActive);
        Append(RightRecord(row), kModeN1[row]);
    }
    SetLabel(CentreRecord(5), "------REDUCED CLB------");
    Append(LeftRecord(5), "<CLB-1");
    if (climbThrust == 1) Append(CentreLeftRecord(5), "    <SEL>");
    Append(RightRecord(5), "CLB-2>");
    if (climbThrust == 2) Append(CentreRightRecord(5), kSelectedRight);
}

void PageN1Limit::RenderOnTheGround(const TakeoffRecord& takeoff, int32_t climbThrust) {
    SetLabel(LeftRecord(0), " SEL/OAT");
    // The assumed temperature shows dashes until it is set. The outside air temperature after the
    // slash is always printed, and is drawn small when it is computed.
    if (takeoff.assumedTemperature.source != kPerfNotSet)
        Append(LeftRecord(0), Printf("%3d\xB0", static_cast<int>(takeoff.assumedTemperature.value)));
    else
        Append(LeftRecord(0), "----");
    Append(LeftRecord(0), "/");
    Append(LeftRecord(0), Printf("%3d\xB0", static_cast<int>(takeoff.outsideAirTemperature.value)),
           takeoff.outsideAirTemperature.source == kPerfComputed);
    Append(LeftRecord(0), "C", true);
    for (int i = 0; i < 4; ++i) {
        SetLabel(LeftRecord(i + 1), kThrustLabels[i]);
        Append(LeftRecord(i + 1), kThrusts[i]);
        if (takeoff.takeoffThrust == i) Append(CentreLeftRecord(i + 1), kActive);
    }
    // Clamping keeps the kN1Labels index within 0 to 3 when takeoffThrust is unset or out of
    // range. The thrust marker loop above simply marks no row in that case.
    const int32_t thrust = takeoff.takeoffThrust >= 0 && takeoff.takeoffThrust < 4 ? takeoff.takeoffThrust : 0;
    SetLabel(RightRecord(0), kN1Labels[thrust]);
    // The one takeoff N1 value is printed on both sides of the slash.
    Append(RightRecord(0), Printf("%.1f/%.1f", takeoff.takeoffN1.value, takeoff.takeoffN1.value));
    for (int i = 0; i < 3; ++i) {
        Append(RightRecord(i + 1), kClimbs[i]);
        if (climbThrust == i) Append(CentreRightRecord(i + 1), kSelectedRight);
    }
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<PERF INIT");
    Append(RightRecord(5), "TAKEOFF>");
}

}  // namespace PEX
