// RTE LEGS page: rendering from the modified route's flattened legs, the map-centre step and
// the pilot's keys on the breaks.
#include "plugins/kov/pages/page_legs.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/constraint_text.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/resolve_fix.h"
#include "plugins/kov/route/route.h"
#include "varnel/data_flight_management.h"
#include "varnel/data_yad.h"
#include "varnel/nav_object.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int32_t kColourMagenta = 2;
constexpr int32_t kColourCyan = 4;
constexpr int kLegsPerPage = 5;
constexpr int32_t kKeyStep = kPEXKeyLineSelectRight1 + 5;
const char kTitle[] = "RTE   LEGS";
const char kBoxes[] = "@@@@@";
const char kDiscontinuity[] = "-- ROUTE DISCONTINUITY -";
const char kRnpLabel[] = " RNP/ACTUAL-------------";
const char kDelete[] = "DELETE";

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

std::string Whole(const char* format, float value) {
    char text[32];
    std::snprintf(text, sizeof(text), format, static_cast<int>(value));
    return text;
}

}  // namespace

bool PageLegs::PlanMode() const {
    return unit->displayPanel && unit->core && unit->core->DisplayPanelMode(*unit->displayPanel) == kYADModePln;
}

float PageLegs::TransitionAltitude() const {
    const DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    return block ? block->transitionAltitude : DataFlightManagement().transitionAltitude;
}

PageLegs::Layout PageLegs::LayoutOf(const Route& route) const {
    // The active leg and the map centre index the display legs; the page lists the flattened
    // legs, breaks and fixes without a position included. Each is found by its leg.
    Layout layout;
    const std::vector<int64_t> flattened = FlattenedIndices(route);
    const size_t active = route.activeLegIndex;
    if (active < flattened.size()) layout.active = flattened[active];
    // On the ground the active leg is the origin's runway; when the flattened legs do not begin
    // with it (a SID that starts with a climb), the first of them is the one being flown to.
    if (active == 0 && layout.active < 0 && !route.allLegs.empty()) layout.active = 0;
    if (layout.active >= 0) layout.first = static_cast<size_t>(layout.active);
    const int64_t centre = static_cast<int64_t>(active) + unit->mapCentreStep;
    if (centre >= 0 && centre < static_cast<int64_t>(flattened.size()))
        layout.centre = flattened[static_cast<size_t>(centre)];
    return layout;
}

void PageLegs::Render(int32_t page) {
    Clear();
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    if (!modified || !active) {
        SetTitle(kTitle);
        return;
    }
    Guard first(modified->lock);
    Guard second(active->lock);
    std::string title = kTitle;
    if (IsModified(*modified, *active)) {
        title = "MOD " + title;
    } else if (modified->status == kRouteExecuted) {
        title = "ACT " + title;
    }
    SetTitle(title);
    if (modified->status == kRouteNotActivated)
        std::fill(std::begin(titleLine.textColour), std::end(titleLine.textColour), kColourCyan);

    const Layout layout = LayoutOf(*modified);
    const size_t count = modified->allLegs.size();
    const size_t shown = count > layout.first ? count - layout.first : 0;
    pageCount = std::max<int32_t>(1, static_cast<int32_t>((shown + kLegsPerPage - 1) / kLegsPerPage));
    pageNumber = std::min(std::max(page, 1), pageCount);
    const bool planMode = PlanMode();
    const size_t start = layout.first + static_cast<size_t>(pageNumber - 1) * kLegsPerPage;
    for (int row = 0; row < kLegsPerPage; ++row) {
        const size_t index = start + static_cast<size_t>(row);
        if (index >= count) break;
        RenderLeg(*modified, layout, index, row, planMode);
    }
    if (lines[LeftRecord(5)].label.empty()) SetLabel(LeftRecord(5), kRnpLabel);
    if (planMode) {
        // A break's line in that label row keeps it whole.
        if (lines[LeftRecord(5)].label == kRnpLabel) SetLabel(RightRecord(5), "MAP CTR");
        Append(RightRecord(5), "STEP>");
    }
}

void PageLegs::RenderLeg(const Route& route, const Layout& layout, size_t index, int row, bool planMode) {
    const RouteLeg& leg = route.allLegs[index];
    if (!leg.fix) {
        SetLabel(LeftRecord(row), "THEN");
        Append(LeftRecord(row), kBoxes);
        SetLabel(LeftRecord(row + 1), kDiscontinuity);
        return;
    }
    // After a break the leg has no course to show, and the break's line fills the label row.
    if (lines[LeftRecord(row)].label.empty()) {
        std::string course = Whole(" %3d\xB0", leg.course);
        if (row == 0) course += "HDG";
        SetLabel(LeftRecord(row), course);
        SetLabel(CentreRecord(row), Format("%5.1fNM", leg.distance));
    }
    const bool isActive = static_cast<int64_t>(index) == layout.active;
    Append(LeftRecord(row), leg.fix->ident, false, isActive ? kColourMagenta : kColourWhite);
    // No constraint shows as dashes, as on the real unit before predictions exist.
    Append(RightRecord(row), leg.speedConstraint > 0.0f ? Whole("%d", leg.speedConstraint) : "---",
           leg.speedConstraintSource != 2);
    Append(RightRecord(row), "/");
    Append(RightRecord(row), AltitudeConstraintText(leg, TransitionAltitude()), leg.altitudeConstraintSource != 2);
    if (planMode && static_cast<int64_t>(index) == layout.centre) Append(CentreRecord(row), "<CTR>");
}

void PageLegs::HandleKey(int32_t key) {
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    if (!modified) return;
    Guard guard(modified->lock);
    if (key == kKeyStep) {
        // Whether or not the page shows STEP>: the map follows in plan mode.
        StepMapCentre(*modified);
        Render(pageNumber);
        return;
    }
    const int row = LeftLineSelectRow(key);
    if (row < 0 || row >= kLegsPerPage) return;
    // An edit from another unit may wait for the next step; act on the legs it gives.
    modified->Rebuild(core->NavDatabaseImpl());
    const Layout layout = LayoutOf(*modified);
    const size_t index = layout.first + static_cast<size_t>(pageNumber - 1) * kLegsPerPage + static_cast<size_t>(row);
    if (index >= modified->allLegs.size()) return;
    LegKey(*modified, index, key);
    Render(pageNumber);
}

void PageLegs::StepMapCentre(Route& route) {
    ++unit->mapCentreStep;
    if (static_cast<int64_t>(route.activeLegIndex) + unit->mapCentreStep >= static_cast<int64_t>(route.legs.size()))
        unit->mapCentreStep = 0;
}

void PageLegs::LegKey(Route& route, size_t index, int32_t key) {
    std::string& scratchpad = unit->scratchpadText;
    const RouteLeg& leg = route.allLegs[index];
    if (scratchpad.empty()) {
        if (leg.fix) scratchpad = leg.fix->ident;
        return;
    }
    if (leg.fix) {
        // Changing or deleting a fix of the list is done on the RTE page.
        unit->ShowMessage(kMessageInvalidEntry);
        return;
    }
    if (scratchpad == kDelete) {
        if (route.CloseDiscontinuity(index)) {
            unit->ClearScratchpad();
        } else {
            unit->ShowMessage(kMessageInvalidEntry);
        }
        return;
    }
    NavigationDatabaseImpl* database = unit->core->NavDatabaseImpl();
    if (!database) return;
    const NavObject* before = nullptr;
    for (size_t i = index; i-- > 0 && !before;) before = route.allLegs[i].fix;
    NavObject* fix = nullptr;
    if (!ResolveFix(*this, &fix, database, key, before, scratchpad)) return;  // SEL DESIRED asks
    if (!fix) {
        unit->ShowMessage(kMessageNotInDataBase);
    } else if (route.FillDiscontinuity(index, fix)) {
        unit->ClearScratchpad();
    } else {
        unit->ShowMessage(kMessageInvalidEntry);
    }
}

}  // namespace PEX
