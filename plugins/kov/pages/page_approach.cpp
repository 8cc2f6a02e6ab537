// APPROACH REF: its gross weight entry stays with the page; the wind correction is the core's.
#include "plugins/kov/pages/page_approach.h"

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/perf_text.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/data_flight_management.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

// One landing flap setting per row 0..2 of the FLAPS and VREF columns, in that order.
const int32_t kLandingFlaps[3] = {15, 30, 40};

}  // namespace

// Without a core no key acts, not even the INDEX and ALTN DEST prompts.
void PageApproach::HandleKey(int32_t key) {
    ICore* core = unit->core;
    if (!core) return;
    if (key == kPEXKeyLineSelectLeft1) {
        // A rejected entry returns before the scratchpad is cleared, so the typed text stays for
        // the pilot to correct.
        if (!unit->ValidateEntry(kFormatNumber3_1)) return;
        grossWeight = EntryNumber(unit->scratchpadText);
        unit->ClearScratchpad();
    } else if (key == kPEXKeyLineSelectRight1 + 4) {
        float* windCorrection = core->WindCorrection();
        if (!windCorrection || !unit->ValidateEntry(kFormatInteger2)) return;
        *windCorrection = static_cast<float>(EntryNumber(unit->scratchpadText));
        unit->ClearScratchpad();
    } else if (key == kPEXKeyLineSelectLeft1 + 5) {
        OpenPage(unit, kPageIndex);
    } else if (key == kPEXKeyLineSelectRight1 + 5) {
        OpenPage(unit, kPageAltnDest);
    }
}

void PageApproach::Render(int32_t) {
    Clear();
    SetTitle("APPROACH REF");
    ICore* core = unit->core;
    DataFlightManagement* block = core ? core->FlightManagement() : nullptr;
    // The page's own entry comes first. Only while it is negative does the page fall back to the
    // modified performance record's gross weight, converted by ThousandsOfKilograms. If neither is
    // set, tonnes stays negative and the field shows five blanks.
    double tonnes = grossWeight;
    if (tonnes < 0.0 && block && block->perfModified.grossWeight.source != kPerfNotSet)
        tonnes = ThousandsOfKilograms(block->perfModified.grossWeight.value);

    SetLabel(LeftRecord(0), " GROSS WT");
    Append(LeftRecord(0), tonnes > 0.0 ? Printf("%5.1f", tonnes) : std::string("     "));
    SetLabel(LeftRecord(1), "QFE/GNH");
    SetLabel(CentreRightRecord(0), "FLAPS");
    SetLabel(RightRecord(0), "VREF");
    for (int row = 0; row < 3; ++row) {
        Append(CentreRightRecord(row), Printf("%d\xB0", kLandingFlaps[row]));
        // VREF is asked for at whole tonnes by truncation, so 62.7 asks for 62. A result that is
        // not positive leaves that VREF cell empty.
        const int32_t vref = tonnes > 0.0 && core ? core->LandingVref(kLandingFlaps[row], static_cast<int32_t>(tonnes)) : -1;
        if (vref > 0) Append(RightRecord(row), Printf("%dKT", vref));
    }
    SetLabel(RightRecord(3), "FLAP/SPD");
    Append(RightRecord(3), "--/---");
    SetLabel(LeftRecord(4), " G/S");
    Append(LeftRecord(4), "<");
    // Only ON is green; three Append calls with their own attributes make up one record.
    Append(LeftRecord(4), "ON", false, kColourGreen);
    Append(LeftRecord(4), "/OFF");
    SetLabel(RightRecord(4), "WIND CORR");
    float* windCorrection = core ? core->WindCorrection() : nullptr;
    // The value is truncated toward zero and shown with a plus and two digits. For example, 5.8
    // knots shows +05KT, and without a core value it shows +00KT.
    Append(RightRecord(4), Printf("+%02dKT", windCorrection ? static_cast<int>(*windCorrection) : 0));
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "ALTN DEST>");
}

}  // namespace PEX
