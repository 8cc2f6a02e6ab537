// PERF INIT: entries go into the modified performance record; EXEC copies it over the active one.
#include "plugins/kov/pages/page_perf.h"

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

// This is the largest cost index accepted; the three-digit format alone would also pass 501 to
// 999.
constexpr int32_t kMaxCostIndex = 500;
// This is the largest time error tolerance in seconds; the two-digit format alone would allow up
// to 99.
constexpr int32_t kMaxTimeErrorTolerance = 30;
const char kDegree[] = "\xB0";

// A value counts as set when its source is anything other than kPerfNotSet, whether it was entered
// or computed.
bool Set(const PerfValue& value) { return value.source != kPerfNotSet; }

// The displayed number is passed separately so a converted value can be shown while set-ness is
// still judged from the stored value. For example, 15 °C shown as Fahrenheit gives 15 × 1.8 + 32 =
// 59, printed " 59" followed by the degree sign.
std::string DegreesOrDashes(const PerfValue& value, double shown) {
    return Set(value) ? Printf("%3d", static_cast<int>(shown)) + kDegree : std::string("---") + kDegree;
}

}  // namespace

// There are two pages: 1 is PERF INIT and 2 is PERF LIMITS.
PagePerf::PagePerf(PEXUnit* owner) : Page(owner) { pageCount = 2; }

// Status 0 means modified and not yet executed. Only gross weight, zero fuel weight, reserves,
// cost index and cruise altitude must be set; plan fuel, wind, temperature and transition altitude
// are optional.
bool PagePerf::AwaitsExec(const DataFlightManagement& block) {
    const PerfInitRecord& record = block.perfModified;
    return record.status == 0 && Set(record.grossWeight) && Set(record.zeroFuelWeight) && Set(record.reserves) &&
           Set(record.costIndex) && Set(record.cruiseAltitude);
}

void PagePerf::HandleKey(int32_t key) {
    DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    if (!block) return;
    // EXEC is checked before the page split, so it works from either page.
    if (key == kPEXKeyExec) {
        // Only complete, unexecuted performance data is activated here; a lamp lit by the route
        // alone leaves it to the unit, which executes the route.
        if (execLight && AwaitsExec(*block)) {
            // The status is set before the copy, so the active record also carries status 1.
            block->perfModified.status = 1;
            block->perfActive = block->perfModified;
            // If the route still awaits execution, the lamp stays lit for it.
            if (!unit->core->RouteAwaitsExec()) execLight = 0;
        }
        return;
    }
    if (pageNumber == 1)
        HandleInitKey(block, key);
    else
        HandleLimitsKey(block, key);
}

void PagePerf::HandleInitKey(DataFlightManagement* block, int32_t key) {
    PerfInitRecord& record = block->perfModified;
    const std::string& entry = unit->scratchpadText;
    bool taken = false;
    // A key that is not a left line select falls through the default case to the right-hand switch
    // below.
    switch (LeftLineSelectRow(key)) {
        case 0:
            if (!unit->ValidateEntry(kFormatNumber3_1)) return;
            // The 3.1 entry, for example "123.4", goes through PoundsOfEntry before it is stored.
            // RenderInit shows it back through ThousandsOfKilograms.
            Enter(&record.grossWeight, PoundsOfEntry(EntryNumber(entry)));
            taken = true;
            break;
        case 1:
            if (!unit->ValidateEntry(kFormatNumber3_1)) return;
            Enter(&record.planFuel, PoundsOfEntry(EntryNumber(entry)));
            taken = true;
            break;
        case 2:
            if (!unit->ValidateEntry(kFormatNumber3_1)) return;
            Enter(&record.zeroFuelWeight, PoundsOfEntry(EntryNumber(entry)));
            taken = true;
            break;
        case 3:
            // Reserves use the shorter 2.1 format, so at most two digits come before the point.
            if (!unit->ValidateEntry(kFormatNumber2_1)) return;
            Enter(&record.reserves, PoundsOfEntry(EntryNumber(entry)));
            taken = true;
            break;
        case 4: {
            if (!unit->ValidateEntry(kFormatInteger3)) return;
            const double costIndex = EntryNumber(entry);
            // Only the upper bound is checked here. A value above 500 is refused and the
            // scratchpad is kept.
            if (costIndex > kMaxCostIndex) {
                unit->ShowMessage(kMessageInvalidEntry);
                return;
            }
            Enter(&record.costIndex, costIndex);
            taken = true;
            break;
        }
        case 5:
            // This returns before the right-hand switch and before the status reset, so opening
            // INDEX never un-executes the data.
            OpenPage(unit, kPageIndex);
            return;
        default:
            break;
    }
    switch (RightLineSelectRow(key)) {
        case 0:
            if (!unit->ValidateEntry(kFormatAltitude)) return;
            Enter(&record.cruiseAltitude, EntryAltitude(entry));
            taken = true;
            break;
        case 1: {
            // EntryPair splits the pair into direction and speed, and both halves are entered
            // together.
            if (!unit->ValidateEntry(kFormatPair)) return;
            int32_t direction = 0;
            int32_t speed = 0;
            EntryPair(entry, &direction, &speed);
            Enter(&record.cruiseWindDirection, direction);
            Enter(&record.cruiseWindSpeed, speed);
            taken = true;
            break;
        }
        case 2:
            if (!unit->ValidateEntry(kFormatSignedInteger2)) return;
            Enter(&record.topOfClimbTemperature, EntryNumber(entry));
            taken = true;
            break;
        case 3:
            if (!unit->ValidateEntry(kFormatAltitude)) return;
            Enter(&record.transitionAltitude, EntryAltitude(entry));
            // The entry is copied into the block's own transitionAltitude as well as the record,
            // so both hold the same value.
            block->transitionAltitude = record.transitionAltitude.value;
            taken = true;
            break;
        case 5:
            // This returns, like INDEX, and skips the status reset below.
            OpenPage(unit, kPageN1Limit);
            return;
        default:
            break;
    }
    // taken is true only after a stored entry. Rejected entries returned earlier, so they neither
    // clear the scratchpad nor reset the status.
    if (taken) {
        // A change after EXEC waits for the next EXEC.
        record.status = 0;
        unit->ClearScratchpad();
    }
}

void PagePerf::HandleLimitsKey(DataFlightManagement* block, int32_t key) {
    // Page 2 acts only on left rows 1 and 6.
    if (key == kPEXKeyLineSelectLeft1) {
        if (!unit->ValidateEntry(kFormatInteger2)) return;
        const double seconds = EntryNumber(unit->scratchpadText);
        if (seconds > kMaxTimeErrorTolerance) {
            unit->ShowMessage(kMessageInvalidEntry);
            return;
        }
        // Unlike the page 1 entries, this does not reset the status, so the change does not wait
        // for EXEC.
        Enter(&block->perfModified.timeErrorTolerance, seconds);
        unit->ClearScratchpad();
    } else if (key == kPEXKeyLineSelectLeft1 + 5) {
        OpenPage(unit, kPageIndex);
    }
}

// Rendering only ever turns the exec lamp on; it is turned off only by EXEC in HandleKey.
void PagePerf::Render(int32_t page) {
    Clear();
    DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    if (page == 1)
        RenderInit(block);
    else
        RenderLimits(block);
    // This runs after either page is drawn, so complete unexecuted data lights the lamp from PERF
    // LIMITS too.
    if (block && AwaitsExec(*block)) execLight = 1;
}

void PagePerf::RenderInit(const DataFlightManagement* block) {
    // The ACT prefix appears only when the status is 1, that is after EXEC with no later entry.
    const bool active = block && block->perfModified.status == 1;
    SetTitle(std::string(active ? "ACT " : "    ") + "PERF INIT");
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<INDEX");
    SetLabel(RightRecord(4), "PERF INIT");
    Append(RightRecord(4), "REQUEST>");
    Append(RightRecord(5), "N1 LIMIT>");
    SetLabel(LeftRecord(0), " GW/CRZ CG");
    SetLabel(LeftRecord(1), " PLAN/FUEL");
    SetLabel(LeftRecord(2), " ZFW");
    SetLabel(LeftRecord(3), " RESERVES");
    SetLabel(LeftRecord(4), " COST INDEX");
    SetLabel(RightRecord(0), "TRIP/CRZ ALT");
    SetLabel(RightRecord(1), "CRZ WIND");
    SetLabel(RightRecord(2), "T/C OAT");
    SetLabel(RightRecord(3), "TRANS ALT");
    // The labels are drawn even without a block; only the values need it.
    if (!block) return;
    const PerfInitRecord& r = block->perfModified;
    // Anything not entered by the pilot, whether computed or not set, is drawn small.
    auto small = [](const PerfValue& value) { return value.source != kPerfEntered; };

    // Boxes mark exactly the entries AwaitsExec requires, and dashes mark optional ones. The
    // "%05.1f" format pads with zeros, so 65.3 prints "065.3".
    if (Set(r.grossWeight))
        Append(LeftRecord(0), Printf("%05.1f", ThousandsOfKilograms(r.grossWeight.value)), small(r.grossWeight));
    else
        Append(LeftRecord(0), "@@@.@");
    Append(LeftRecord(0), Printf("/%4.1f%%", r.centreOfGravity.value), small(r.centreOfGravity));

    if (Set(r.planFuel))
        Append(LeftRecord(1), Printf("%05.1f", ThousandsOfKilograms(r.planFuel.value)), small(r.planFuel));
    else
        Append(LeftRecord(1), "---.-");
    // The fuel after the slash is always small and is printed whether or not it is set.
    Append(LeftRecord(1), Printf("/%4.1f", ThousandsOfKilograms(r.fuel.value)), true);

    if (Set(r.zeroFuelWeight))
        Append(LeftRecord(2), Printf("%05.1f", ThousandsOfKilograms(r.zeroFuelWeight.value)), small(r.zeroFuelWeight));
    else
        Append(LeftRecord(2), "@@@.@");
    if (Set(r.reserves))
        Append(LeftRecord(3), Printf("%04.1f", ThousandsOfKilograms(r.reserves.value)), small(r.reserves));
    else
        Append(LeftRecord(3), "@@.@");
    if (Set(r.costIndex))
        Append(LeftRecord(4), Printf("%03.0f", r.costIndex.value), small(r.costIndex));
    else
        Append(LeftRecord(4), "@@@");

    // The transition altitude is passed to AltitudeText so that the altitude formatting can depend
    // on it.
    const float transition = r.transitionAltitude.value;
    Append(RightRecord(0), AltitudeText(r.tripAltitude.value, transition) + "/", small(r.tripAltitude));
    if (Set(r.cruiseAltitude))
        Append(RightRecord(0), AltitudeText(r.cruiseAltitude.value, transition), small(r.cruiseAltitude));
    else
        Append(RightRecord(0), "@@@@@");

    // Direction and speed are dashed separately, so an unset half shows dashes on its own.
    Append(RightRecord(1), DegreesOrDashes(r.cruiseWindDirection, r.cruiseWindDirection.value) + "/" +
                               DegreesOrDashes(r.cruiseWindSpeed, r.cruiseWindSpeed.value));

    const PerfValue& oat = r.topOfClimbTemperature;
    // Fahrenheit is C × 1.8 + 32. For example, −20 °C gives −4, which "%3d" prints as " -4".
    Append(RightRecord(2), DegreesOrDashes(oat, oat.value * 1.8 + 32.0));
    Append(RightRecord(2), "F", true);
    Append(RightRecord(2), DegreesOrDashes(oat, oat.value));
    Append(RightRecord(2), "C", true);

    // The transition altitude is printed as a plain integer and does not go through AltitudeText.
    Append(RightRecord(3), Printf("%d", static_cast<int>(transition)), small(r.transitionAltitude));
}

void PagePerf::RenderLimits(const DataFlightManagement* block) {
    SetTitle("PERF LIMITS");
    SetLabel(LeftRecord(0), " TIME ERROR TOLERANCE");
    if (block) {
        const float seconds = block->perfModified.timeErrorTolerance.value;
        // The value is drawn small when it is exactly 30 seconds, the largest value
        // HandleLimitsKey accepts.
        Append(LeftRecord(0), Printf("%3d", static_cast<int>(seconds)), seconds == 30.0f);
    }
    // The unit text is printed even when there is no block.
    Append(LeftRecord(0), " SEC AT RTA WPT", true);
    SetLabel(LeftRecord(1), " MIN SPD");
    SetLabel(RightRecord(1), "MAX SPD");
    SetLabel(CentreRecord(1), "--CLB--");
    SetLabel(CentreRecord(2), "--CRZ--");
    SetLabel(CentreRecord(3), "--DES--");
    SetLabel(LeftRecord(4), "PERF LIM");
    Append(LeftRecord(4), "<REPORT");
    SetLabel(RightRecord(4), "PERF LIM");
    Append(RightRecord(4), "REQUEST>");
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<INDEX");
    Append(RightRecord(5), "RTA>");
}

}  // namespace PEX
