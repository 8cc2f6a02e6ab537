// TAKEOFF REF: the pilot confirms the computed speeds into block 6 or types his own.
#include "plugins/kov/pages/page_takeoff.h"

#include <memory>
#include <mutex>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/page_dep.h"
#include "plugins/kov/pages/perf_text.h"
#include "plugins/kov/pages/validators.h"
#include "plugins/kov/route/route.h"
#include "varnel/data_flight_management.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

// These are the only settings FLAPS accepts: 5 is taken, while 20 gets INVALID ENTRY.
const int32_t kTakeoffFlaps[] = {1, 5, 10, 15, 25};
// RW COND cycles through these by index. Rendering falls back to index 0 when the stored value is
// outside 0..2.
const char* const kConditions[3] = {"DRY", "WET", "SK-R"};

bool IsTakeoffFlap(int32_t flaps) {
    for (int32_t allowed : kTakeoffFlaps)
        if (allowed == flaps) return true;
    return false;
}

// Row 0 maps to V1, row 1 to VR and any other row to V2. Callers pass only rows 0 to 2.
int32_t* SpeedOfRow(DataFlightManagement* block, int row) {
    return row == 0 ? &block->speedV1 : row == 1 ? &block->speedVR : &block->speedV2;
}

// Rows map to the computed speeds in the same way as SpeedOfRow maps them to the entered ones.
const PerfWhole& ComputedOfRow(const DataFlightManagement& block, int row) {
    return row == 0 ? block.takeoff.computedV1 : row == 1 ? block.takeoff.computedVR : block.takeoff.computedV2;
}

}  // namespace

// Page 1 holds flaps, CG and V speeds; page 2 holds runway wind, slope and condition.
PageTakeoff::PageTakeoff(PEXUnit* owner) : Page(owner) { pageCount = 2; }

void PageTakeoff::HandleKey(int32_t key) {
    DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    // Without block 6, no key acts on either page.
    if (!block) return;
    if (pageNumber == 1)
        HandleFirstKey(block, key);
    else
        HandleSecondKey(block, key);
}

void PageTakeoff::HandleFirstKey(DataFlightManagement* block, int32_t key) {
    TakeoffRecord& takeoff = block->takeoff;
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    if (left == 0) {
        // When ValidateEntry refuses the text, the scratchpad is left untouched.
        if (!unit->ValidateEntry(kFormatInteger2)) return;
        const int32_t flaps = static_cast<int32_t>(EntryNumber(unit->scratchpadText));
        if (!IsTakeoffFlap(flaps)) {
            unit->ShowMessage(kMessageInvalidEntry);
            return;
        }
        // The flap setting is stored together with the kPerfEntered source, so RenderFirst shows
        // the value instead of boxes.
        takeoff.takeoffFlaps = {flaps, kPerfEntered};
        unit->ClearScratchpad();
    } else if (left == 2) {
        if (!unit->ValidateEntry(kFormatNumber2_1)) return;
        Enter(&takeoff.takeoffCg, EntryNumber(unit->scratchpadText));
        unit->ClearScratchpad();
    } else if (left == 5) {
        // The prompt is recomputed when the key is pressed, so the page opened matches the current
        // state, not necessarily the last render.
        OpenPreflightPage(PreflightPrompt());
    } else if (right >= 0 && right <= 2) {
        const PerfWhole& computed = ComputedOfRow(*block, right);
        // An empty scratchpad copies the computed speed (computed VR 142 sets speedVR to 142).
        // Typed text always wins. With nothing typed and nothing computed, ValidateEntry decides.
        if (unit->scratchpadText.empty() && computed.source != kPerfNotSet) {
            *SpeedOfRow(block, right) = computed.value;
            return;
        }
        if (!unit->ValidateEntry(kFormatInteger3)) return;
        *SpeedOfRow(block, right) = static_cast<int32_t>(EntryNumber(unit->scratchpadText));
        unit->ClearScratchpad();
    } else if (right == 5) {
        // This toggle sets any non-zero value to 0 and 0 to 1.
        takeoff.qrhSpeeds = takeoff.qrhSpeeds ? 0 : 1;
    }
}

void PageTakeoff::HandleSecondKey(DataFlightManagement* block, int32_t key) {
    TakeoffRecord& takeoff = block->takeoff;
    if (key == kPEXKeyLineSelectLeft1) {
        // One entry fills both wind fields, and each is marked as entered through Enter.
        if (!unit->ValidateEntry(kFormatPair)) return;
        int32_t direction = 0;
        int32_t speed = 0;
        EntryPair(unit->scratchpadText, &direction, &speed);
        Enter(&takeoff.runwayWindDirection, direction);
        Enter(&takeoff.runwayWindSpeed, speed);
        unit->ClearScratchpad();
    } else if (key == kPEXKeyLineSelectLeft1 + 1) {
        if (!unit->ValidateEntry(kFormatNumber2_1)) return;
        Enter(&takeoff.runwaySlope, EntryNumber(unit->scratchpadText));
        unit->ClearScratchpad();
    } else if (key == kPEXKeyLineSelectRight1) {
        // The condition cycles DRY, WET, SK-R and back: (2 + 1) % 3 is 0.
        takeoff.runwayCondition = (takeoff.runwayCondition + 1) % 3;
    } else if (key == kPEXKeyLineSelectLeft1 + 5) {
        OpenPage(unit, kPageIndex);
    }
}

// Returns the first unfinished step in this order: IRS positions, PERF INIT status 1, an executed
// route, then a departure runway. When all are done it returns INDEX. OpenPreflightPage matches
// these exact strings to choose the page.
std::string PageTakeoff::PreflightPrompt() {
    ICore* core = unit->core;
    if (!core->IrsPositionsSet()) return "<POS INIT";
    DataFlightManagement* block = core->FlightManagement();
    if (!block || block->perfModified.status != 1) return "<PERF INIT";
    Route* route = core->ModifiedRoute();
    if (!route) return "<ROUTE";
    // The route lock is held while its status and runway are read.
    std::lock_guard<std::recursive_mutex> guard(route->lock);
    if (route->status != kRouteExecuted) return "<ROUTE";
    if (!route->departure.departureRunway) return "<DEPARTURE";
    return "<INDEX";
}

void PageTakeoff::OpenPreflightPage(const std::string& prompt) {
    if (prompt == "<POS INIT") {
        OpenPage(unit, kPagePos);
    } else if (prompt == "<PERF INIT") {
        OpenPage(unit, kPagePerf);
    } else if (prompt == "<ROUTE") {
        OpenPage(unit, kPageRoute);
    } else if (prompt == "<DEPARTURE") {
        Route* route = unit->core->ModifiedRoute();
        Airport* origin = nullptr;
        if (route) {
            // The lock covers only reading the origin; the departure page is built after it is
            // released.
            std::lock_guard<std::recursive_mutex> guard(route->lock);
            origin = route->departure.airport;
        }
        // Without an origin there is no departure page to build, so the DEP/ARR page opens
        // instead.
        if (!origin) {
            OpenPage(unit, kPageDepArr);
            return;
        }
        NavigationDatabaseImpl* database = unit->core->NavDatabaseImpl();
        // Procedures not yet loaded are requested in the background before the departure page is
        // built.
        if (database && !origin->procedures.load()) database->LoadProceduresAsync(origin);
        unit->SetPendingPage(std::make_shared<PageDep>(unit, origin, SelectionRecord::kDeparture));
    } else {
        OpenPage(unit, kPageIndex);
    }
}

void PageTakeoff::Render(int32_t page) {
    Clear();
    SetTitle("TAKEOFF REF");
    DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    if (!block) return;
    if (page == 1)
        RenderFirst(*block);
    else
        RenderSecond(*block);
}

void PageTakeoff::RenderFirst(const DataFlightManagement& block) {
    const TakeoffRecord& takeoff = block.takeoff;
    SetLabel(LeftRecord(0), " FLAPS");
    if (takeoff.takeoffFlaps.source != kPerfNotSet)
        Append(LeftRecord(0), Printf("%2d\xB0", takeoff.takeoffFlaps.value));
    else
        Append(LeftRecord(0), "@@\xB0");
    SetLabel(LeftRecord(1), " 26K N1");
    // The same N1 value prints on both sides of the slash: 94.5 gives " 94.5/ 94.5%".
    Append(LeftRecord(1), Printf("%5.1f/%5.1f%%", takeoff.takeoffN1.value, takeoff.takeoffN1.value));
    SetLabel(LeftRecord(2), " CG");
    if (takeoff.takeoffCg.source != kPerfNotSet)
        Append(LeftRecord(2), Printf("%04.1f%%", takeoff.takeoffCg.value));
    else
        Append(LeftRecord(2), "--.-%");
    // The TRIM field appears only once a trim value is set.
    if (takeoff.trim.source != kPerfNotSet) {
        SetLabel(CentreLeftRecord(2), "  TRIM");
        Append(CentreLeftRecord(2), Printf("  %.2f", takeoff.trim.value));
    }
    SetLabel(LeftRecord(3), " TAKEOFF DATA");
    Append(LeftRecord(3), "<REQUEST");

    const char* const speedLabels[3] = {"V1", "VR", "V2"};
    const int32_t speeds[3] = {block.speedV1, block.speedVR, block.speedV2};
    for (int row = 0; row < 3; ++row) {
        SetLabel(RightRecord(row), speedLabels[row]);
        // A speed of 0 or below shows as ---.
        Append(RightRecord(row), speeds[row] > 0 ? Printf("%d", speeds[row]) : std::string("---"));
        const PerfWhole& computed = ComputedOfRow(block, row);
        // Computed speeds appear beside the entered ones only while QRH speeds are on. The right
        // keys copy them, as in HandleFirstKey.
        if (takeoff.qrhSpeeds && computed.source != kPerfNotSet)
            Append(CentreRightRecord(row), Printf("%d>", computed.value), true);
    }

    SetLabel(RightRecord(3), "GW  / TOW");
    const PerfValue& weight = block.perfModified.grossWeight;
    // Gross weight is shown through ThousandsOfKilograms, and blanks fill the field while it is
    // unset.
    std::string weights = weight.source != kPerfNotSet ? Printf("%4.1f", ThousandsOfKilograms(weight.value)) : "     ";
    weights += "/";
    // TOW shows only when the takeoff weight is set and V1, VR and V2 are all above 0.
    const bool speedsSet = block.speedV1 > 0 && block.speedVR > 0 && block.speedV2 > 0;
    weights += takeoff.takeoffWeight.source != kPerfNotSet && speedsSet
                   ? Printf("%5.1f", ThousandsOfKilograms(takeoff.takeoffWeight.value))
                   : "     ";
    Append(RightRecord(3), weights);

    SetLabel(LeftRecord(5), "------------------");
    Append(LeftRecord(5), PreflightPrompt());
    SetLabel(RightRecord(5), "SELECT");
    Append(RightRecord(5), "QRH");
    // The prompt offers the opposite of the current state: while QRH speeds are on it reads OFF.
    Append(RightRecord(5), takeoff.qrhSpeeds ? " OFF>" : "  ON>");
}

void PageTakeoff::RenderSecond(const DataFlightManagement& block) {
    const TakeoffRecord& takeoff = block.takeoff;
    SetLabel(LeftRecord(0), " RW WIND");
    if (takeoff.runwayWindDirection.source != kPerfNotSet)
        Append(LeftRecord(0), Printf("%3d\xB0%3d", static_cast<int>(takeoff.runwayWindDirection.value),
                                     static_cast<int>(takeoff.runwayWindSpeed.value)));
    else
        Append(LeftRecord(0), "---\xB0/---");
    SetLabel(LeftRecord(1), " RW SLOPE/HDG");
    // The runway heading prints whatever value is held, whether or not it has been set.
    const int heading = static_cast<int>(takeoff.runwayHeading.value);
    if (takeoff.runwaySlope.source != kPerfNotSet)
        Append(LeftRecord(1), Printf("%4.1f%%/%3d\xB0", takeoff.runwaySlope.value, heading));
    else
        Append(LeftRecord(1), Printf("--.-%%/%3d\xB0", heading));
    SetLabel(RightRecord(0), "RW COND");
    const int32_t condition = takeoff.runwayCondition;
    // A stored condition outside 0 to 2 shows as DRY.
    Append(RightRecord(0), kConditions[condition >= 0 && condition < 3 ? condition : 0]);
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<INDEX");
}

}  // namespace PEX
