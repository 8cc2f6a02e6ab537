// PROGRESS pages. The route lines are read from the modified route under its lock; every leg
// index is checked against the legs, since the active leg may stand at either end of them.
#include "plugins/kov/pages/page_progress.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/perf_text.h"
#include "plugins/kov/route/route.h"
#include "plugins/kov/route/route_geometry.h"
#include "varnel/airport.h"
#include "varnel/data_air_data.h"
#include "varnel/data_flight_management.h"
#include "varnel/nav_object.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Page 1 is the route, 2 the wind and report prompts and 3 the RTA page. kPages is 4, so page 4 is
// the RNP page, which Render gives only a title.
constexpr int32_t kPageRoute = 1;
constexpr int32_t kPageReports = 2;
constexpr int32_t kPageRta = 3;
constexpr int32_t kPages = 4;
// Rows of the route page: the fix behind the active leg, the active fix, the one after it and then
// the destination. Rows 4 and 5 carry wind and fuel.
constexpr int kRowFrom = 0;
constexpr int kRowTo = 1;
constexpr int kRowNext = 2;
constexpr int kRowDestination = 3;
// The leading blank keeps the title apart from the flight number that Render puts in front of it.
const char kTitle[] = " PROGRESS";

/// The fix of legs[index], or null past the end of the legs.
const NavObject* FixAt(const std::vector<RouteLeg>& legs, size_t index) {
    // activeLegIndex may equal legs.size() or lie past it, so every lookup goes through here. With
    // 3 legs and active leg 2, index 3 gives null and the next row stays empty.
    return index < legs.size() ? legs[index].fix : nullptr;
}

}  // namespace

PageProgress::PageProgress(PEXUnit* owner) : Page(owner) { pageCount = kPages; }

bool PageProgress::Position(double* latitudeDeg, double* longitudeDeg) const {
    const DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    // Before the simulator's first position block 6 holds 0N 0E: distances from there mislead.
    if (!block || !unit->core->PositionKnown()) return false;
    *latitudeDeg = block->latitude;
    *longitudeDeg = block->longitude;
    return true;
}

void PageProgress::Render(int32_t page) {
    Clear();
    pageCount = kPages;
    // Out-of-range requests are clamped: page 0 shows page 1 and page 7 shows page 4.
    pageNumber = std::min(std::max(page, 1), kPages);
    if (pageNumber == kPageRta) {
        RenderRta();
        return;
    }
    if (pageNumber > kPageRta) {
        SetTitle("RNP PROGRESS");
        return;
    }
    // The active route only feeds IsModified; the title, route lines and MOD label all come from
    // the modified route.
    Route* modified = unit->core ? unit->core->ModifiedRoute() : nullptr;
    Route* active = unit->core ? unit->core->ActiveRoute() : nullptr;
    if (!modified) {
        SetTitle(kTitle);
    } else {
        // The lock covers only the title and route lines. The wind, fuel and report rows read
        // other blocks and are drawn after it is released.
        Guard first(modified->lock);
        SetTitle(modified->flightNumber + kTitle);
        if (pageNumber == kPageRoute) RenderRoute(*modified, active && IsModified(*modified, *active));
    }
    // These rows do not depend on the route, so they show even when there is no modified route.
    if (pageNumber == kPageRoute)
        RenderWindAndFuel();
    else if (pageNumber == kPageReports)
        RenderReports();
}

void PageProgress::RenderRoute(const Route& route, bool modified) {
    const std::vector<RouteLeg>& legs = route.legs;
    // With active 0 there is no fix behind the active leg, so the FROM row and its labels stay
    // blank.
    const size_t active = route.activeLegIndex;
    // Nothing lies behind the first leg.
    const NavObject* from = active > 0 ? FixAt(legs, active - 1) : nullptr;
    const NavObject* to = FixAt(legs, active);
    const NavObject* next = FixAt(legs, active + 1);
    if (from) {
        SetLabel(CentreRecord(kRowFrom), "ALT");
        SetLabel(CentreRightRecord(kRowFrom), "ATA");
        SetLabel(RightRecord(kRowFrom), "FUEL");
        Append(LeftRecord(kRowFrom), from->ident);
        // from is non-null only when active - 1 is within the legs, so this index is in range.
        const float altitudeFt = legs[active - 1].altitudeConstraint;
        if (altitudeFt > 0.0f) {
            const DataFlightManagement* block = unit->core->FlightManagement();
            // When block 6 is missing, 18000 ft is passed to AltitudeText as the transition
            // altitude.
            const float transition = block ? block->perfModified.transitionAltitude.value : 18000.0f;
            Append(CentreRecord(kRowFrom), AltitudeText(altitudeFt, transition));
        }
    }
    if (to) {
        SetLabel(CentreRecord(kRowTo), "DTG");
        SetLabel(CentreRightRecord(kRowTo), "ETA");
        SetLabel(RightRecord(kRowTo), "FUEL");
        FixLine(kRowTo, *to, from);
    }
    // next may exist while to is null, if the active leg has no fix. The course for the next row
    // needs to as its start.
    if (to && next) FixLine(kRowNext, *next, to);
    // While the route is modified, MOD labels the destination row even when no destination is set.
    if (modified) SetLabel(LeftRecord(kRowDestination), " MOD");
    if (const Airport* destination = route.arrival.airport) {
        if (!modified) SetLabel(LeftRecord(kRowDestination), " DEST");
        // The destination gets no course above it, because no previous fix is passed.
        FixLine(kRowDestination, *destination, nullptr);
    }
}

void PageProgress::FixLine(int row, const NavObject& fix, const NavObject* previous) {
    if (previous) {
        const double course =
            RouteGeometry::InitialCourseDeg(previous->latitude, previous->longitude, fix.latitude, fix.longitude);
        // The course is cut to whole degrees, so 271.8 shows as 271.
        SetLabel(LeftRecord(row), Printf(" %3d\xB0", static_cast<int>(course)));
    }
    Append(LeftRecord(row), fix.ident);
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    // The distance column stays empty until a position is known, instead of measuring from 0N 0E.
    if (Position(&latitudeDeg, &longitudeDeg)) {
        const double distanceNm = RouteGeometry::DistanceNm(latitudeDeg, longitudeDeg, fix.latitude, fix.longitude);
        Append(CentreRecord(row), Printf("%d", static_cast<int>(distanceNm)));
    }
    // The legs carry no time or fuel estimate yet.
    Append(CentreRightRecord(row), Printf("%02d%02d", 0, 0));
    Append(CentreRightRecord(row), "Z", true);
    Append(RightRecord(row), Printf("%.1f", 0.0));
}

void PageProgress::RenderWindAndFuel() {
    SetLabel(LeftRecord(4), " TO T/C");
    SetLabel(RightRecord(4), "FUEL QTY");
    const DataFlightManagement* block = unit->core ? unit->core->FlightManagement() : nullptr;
    // Fuel quantity is shown divided by 1000 with one decimal: 12345 shows as 12.3.
    if (block) Append(RightRecord(4), Printf("%.1f", block->perfModified.fuel.value / 1000.0));
    SetLabel(LeftRecord(5), " WIND");
    const DataAirData* air = unit->core ? unit->core->AirData() : nullptr;
    // Wind shows only while air data marks itself valid. Values are truncated, so 45.7 and 12.9
    // show as 045 and " 12".
    if (air && air->valid) {
        Append(LeftRecord(5), Printf("%03d\xB0/%3d", static_cast<int>(air->windDirection),
                                     static_cast<int>(air->windSpeed)));
        Append(LeftRecord(5), "KT", true);
    }
    Append(RightRecord(5), "NAV STATUS>");
}

// This page holds only labels and prompts, and HandleKey ignores every key, so none of its prompts
// opens a page.
void PageProgress::RenderReports() {
    SetLabel(LeftRecord(0), " TAILWIND");
    SetLabel(RightRecord(0), "CROSSWIND");
    SetLabel(LeftRecord(1), " WIND");
    SetLabel(RightRecord(1), "TAS");
    SetLabel(LeftRecord(4), "PRE-FLIGHT");
    Append(LeftRecord(4), "<REPORT");
    SetLabel(LeftRecord(5), "WEATHER");
    Append(LeftRecord(5), "<REQUEST");
    SetLabel(RightRecord(4), "PROGRESS");
    Append(RightRecord(4), "REPORT>");
    SetLabel(RightRecord(5), "POSITION");
    Append(RightRecord(5), "REPORT>");
}

// The RTA page is fixed text: a dashed waypoint, a separator and two prompts.
void PageProgress::RenderRta() {
    SetTitle("RTA PROGRESS");
    SetLabel(LeftRecord(0), " RTA WPT");
    Append(LeftRecord(0), "------");
    SetLabel(CentreRecord(5), kSeparator24);
    Append(LeftRecord(5), "<LIMITS");
    Append(RightRecord(5), "PRIOR RTA>");
}

}  // namespace PEX
