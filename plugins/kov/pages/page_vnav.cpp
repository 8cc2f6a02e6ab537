// VNAV pages: CLB, CRZ and DES layouts from the vertical targets and the performance record.
#include "plugins/kov/pages/page_vnav.h"

#include <algorithm>
#include <mutex>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/perf_text.h"
#include "plugins/kov/pages/validators.h"
#include "plugins/kov/pages/vnav_state.h"
#include "plugins/kov/route/route.h"
#include "varnel/airport.h"
#include "varnel/data_flight_management.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

// Page numbers start at 1. Render clamps any request into 1..kPages, and HandleKey acts only while
// the climb page is shown.
constexpr int32_t kPageClimb = 1;
constexpr int32_t kPageCruise = 2;
constexpr int32_t kPageDescent = 3;
constexpr int32_t kPages = 3;
/// Turbulence penetration N1, percent: a fixed value until engine data exists.
constexpr double kTurbulenceN1 = 87.3;
const char kDashes12[] = "------------";

/// Thousandths of a Mach number, as the unit shows them after ".".
int Thousandths(float mach) { return static_cast<int>(mach * 1000.0f + 0.5f); }

}  // namespace

// Selected modes print their number with %3d. For example, vnavSpeed 280.4 gives "280KT ", and
// vnavMach 0.785 gives Thousandths 785, which prints "M.785 ". An unknown mode yields an empty
// string, so the title is only "CLB", "CRZ" or "DES".
std::string VnavModeText(const VnavState& vnav) {
    switch (vnav.vnavMode) {
        case kVnavEcon: return "ECON ";
        case kVnavMaxRate: return "MAX RATE ";
        case kVnavMaxAngle: return "MAX ANGLE ";
        case kVnavSelectedSpeed: return Printf("%3dKT ", static_cast<int>(vnav.vnavSpeed));
        case kVnavSelectedMach: return Printf("M.%3d ", Thousandths(vnav.vnavMach));
        case kVnavLimitSpeed: return Printf("%3d LIM", static_cast<int>(vnav.vnavLimitSpeed));
        case kVnavEngineOut: return "ENG OUT ";
        default: return std::string();
    }
}

// pageCount is set here and again on every Render.
PageVNAV::PageVNAV(PEXUnit* owner) : Page(owner) { pageCount = kPages; }

void PageVNAV::HandleKey(int32_t key) {
    // Only line select 1L on the climb page enters data here. Every other key is left to the
    // unit's own key processing, which runs after HandleKey.
    if (key != kPEXKeyLineSelectLeft1 || pageNumber != kPageClimb) return;
    DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    // An empty scratchpad does nothing and shows no message. A failed ValidateEntry has already
    // shown INVALID ENTRY.
    if (!block || unit->scratchpadText.empty()) return;
    if (!unit->ValidateEntry(kFormatAltitude)) return;
    PerfInitRecord& record = block->perfModified;
    // EntryAltitude multiplies by 100, so "FL350" becomes 35000. Enter marks the value as entered
    // by the pilot.
    Enter(&record.cruiseAltitude, EntryAltitude(unit->scratchpadText));
    // As on PERF INIT: a changed record waits for EXEC there again.
    record.status = 0;
    // The accepted entry leaves the scratchpad, and the page redraws at once so the new cruise
    // altitude shows.
    unit->ClearScratchpad();
    Render(pageNumber);
}

void PageVNAV::Render(int32_t page) {
    Clear();
    pageCount = kPages;
    // For example, a request for page 0 shows page 1, and a request for page 7 shows page 3.
    pageNumber = std::min(std::max(page, 1), kPages);
    const DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    const VnavState* state = unit->core ? unit->core->Vnav() : nullptr;
    // A copy of the state, or a default one when the core gives none, lets the render methods take
    // a reference that is never null.
    const VnavState vnav = state ? *state : VnavState();
    switch (pageNumber) {
        case kPageClimb: RenderClimb(block, vnav); break;
        case kPageCruise: RenderCruise(block, vnav); break;
        // Out-of-range numbers were clamped above, so default only shares the descent case.
        case kPageDescent:
        default: RenderDescent(vnav); break;
    }
}

// The label is always drawn. The value is drawn only when the block exists and the altitude has a
// source. With transition 18000, 35000 shows "FL350" and 12000 shows "12000". The last argument is
// true when the pilot did not enter the value.
void PageVNAV::CruiseAltitudeLine(const DataFlightManagement* block) {
    SetLabel(LeftRecord(0), " CRZ ALT");
    if (!block) return;
    const PerfInitRecord& record = block->perfModified;
    const PerfValue& cruise = record.cruiseAltitude;
    if (cruise.source == kPerfNotSet) return;
    Append(LeftRecord(0), AltitudeText(cruise.value, record.transitionAltitude.value), cruise.source != kPerfEntered);
}

void PageVNAV::TargetSpeedLine(int row, const VnavState& vnav) {
    SetLabel(LeftRecord(row), " TGT SPD");
    // Both targets must be positive; for example, 280 and 0.785 give "280/.785".
    if (vnav.targetSpeed > 0.0f && vnav.targetMach > 0.0f)
        Append(LeftRecord(row), Printf("%3d/.%3d", static_cast<int>(vnav.targetSpeed), Thousandths(vnav.targetMach)));
}

void PageVNAV::RenderClimb(const DataFlightManagement* block, const VnavState& vnav) {
    SetTitle(VnavModeText(vnav) + "CLB");
    CruiseAltitudeLine(block);
    TargetSpeedLine(1, vnav);
    SetLabel(LeftRecord(2), " SPD REST");
    // Shown only when speed and altitude are both positive; for example, 250 and 10000 give
    // "250/10000".
    if (vnav.speedRestrictionSpeed > 0.0f && vnav.speedRestrictionAltitude > 0.0f)
        Append(LeftRecord(2), Printf("%3d/%5d", static_cast<int>(vnav.speedRestrictionSpeed),
                                     static_cast<int>(vnav.speedRestrictionAltitude)));
    SetLabel(LeftRecord(3), kDashes12);
    Append(LeftRecord(3), "<ECON");
    Append(LeftRecord(4), "<MAX RATE");
    Append(LeftRecord(5), "<MAX ANGLE");
    SetLabel(RightRecord(4), kDashes12);
    Append(RightRecord(4), "ENG OUT>");
    Append(RightRecord(5), "RTA>");
}

void PageVNAV::RenderCruise(const DataFlightManagement* block, const VnavState& vnav) {
    SetTitle(VnavModeText(vnav) + "CRZ");
    CruiseAltitudeLine(block);
    TargetSpeedLine(1, vnav);
    SetLabel(LeftRecord(2), " TURB N1");
    Append(LeftRecord(2), Printf("%3.1f/%3.1f", kTurbulenceN1, kTurbulenceN1));
    Route* modified = unit->core ? unit->core->ModifiedRoute() : nullptr;
    if (modified) {
        // The route's lock is held only while its arrival airport is read.
        std::lock_guard<std::recursive_mutex> guard(modified->lock);
        if (const Airport* destination = modified->arrival.airport)
            SetLabel(LeftRecord(3), " FUEL AT " + destination->ident);
    }
    SetLabel(LeftRecord(4), kSeparator24);
    Append(LeftRecord(4), "<LRC");
    SetLabel(RightRecord(0), "STEP");
    Append(RightRecord(0), "-----");
    SetLabel(RightRecord(1), "TO T/D");
    SetLabel(RightRecord(2), "ACTUAL WIND");
    // The wind is drawn whenever the block exists, without checking its source, truncated to whole
    // degrees and knots.
    if (block) {
        const PerfInitRecord& record = block->perfModified;
        Append(RightRecord(2), Printf("%3d\xB0/%3d", static_cast<int>(record.cruiseWindDirection.value),
                                      static_cast<int>(record.cruiseWindSpeed.value)));
    }
    Append(RightRecord(4), "ENG OUT>");
    Append(RightRecord(5), "RTA>");
}

// The descent page reads no performance data and is mostly labels.
void PageVNAV::RenderDescent(const VnavState& vnav) {
    SetTitle(VnavModeText(vnav) + "DES");
    SetLabel(LeftRecord(0), " E/D ALT");
    TargetSpeedLine(1, vnav);
    SetLabel(LeftRecord(2), " SPD REST");
    SetLabel(LeftRecord(4), kSeparator24);
    Append(LeftRecord(4), "<ECON");
    Append(LeftRecord(5), "<FORECAST");
    SetLabel(RightRecord(0), "TO T/D");
    SetLabel(RightRecord(1), "WPT ALT");
    Append(RightRecord(1), "-----/-----");
    SetLabel(RightRecord(2), "FPA V/B  V/S");
    Append(RightRecord(5), "DES NOW>");
}

}  // namespace PEX
