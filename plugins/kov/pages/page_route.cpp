// RTE pages: rendering from the modified route and the key handlers that edit it.
#include "plugins/kov/pages/page_route.h"

#include <strings.h>

#include <algorithm>
#include <mutex>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/demo_route.h"
#include "plugins/kov/pages/resolve_fix.h"
#include "plugins/kov/route/route.h"
#include "shared/debug/debug.h"
#include "varnel/airport.h"
#include "varnel/airway.h"
#include "varnel/navigation_database_lock.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

const char kSeparator[] = "------------------------";
const char kDashes[] = "-----";
const char kBoxes[] = "@@@@@";
const char kDiscontinuity[] = "-- ROUTE DISCONTINUITY -";
const char kDelete[] = "DELETE";
constexpr int kEntriesPerPage = 5;
constexpr int32_t kKeyErase = kPEXKeyLineSelectLeft1 + 5;
constexpr int32_t kKeyActivate = kPEXKeyLineSelectRight1 + 5;

/// A fix of that ident at either end of a segment of the airways of that name: airways are
/// flown both ways, so the first fix of the stored order is an exit too.
NavObject* AirwayFix(NavigationDatabaseImpl* database, const std::string& via, const std::string& ident) {
    if (NavObject* fix = database->FindAirwayFix(via.c_str(), ident.c_str())) return fix;
    for (const Airway* airway : database->FindAirways(via.c_str())) {
        for (const AirwaySegment* segment : airway->segments) {
            if (segment->from && strcasecmp(segment->from->ident.c_str(), ident.c_str()) == 0) return segment->from;
        }
    }
    return nullptr;
}

/// First entry index shown on a page from 2 on.
size_t FirstIndexOf(int32_t page) { return static_cast<size_t>(page - 2) * kEntriesPerPage; }

}  // namespace

int32_t RoutePageCount(size_t entryCount) {
    // The last page is the one holding the first free line, so no page is ever blank.
    return static_cast<int32_t>(entryCount / kEntriesPerPage) + 2;
}

void PageRoute::Render(int32_t page) {
    Clear();
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    Route* active = core ? core->ActiveRoute() : nullptr;
    if (!modified || !active) {
        SetTitle("RTE");
        return;
    }
    Guard first(modified->lock);
    Guard second(active->lock);
    const bool isModified = IsModified(*modified, *active);
    pageCount = RoutePageCount(modified->entries.size());
    pageNumber = std::min(std::max(page, 1), pageCount);

    std::string title = "RTE";
    if (isModified) {
        title = "MOD " + title;
    } else if (modified->status == kRouteExecuted) {
        title = "ACT " + title;
    }
    SetTitle(title);

    if (pageNumber == 1) {
        RenderPlan(*modified);
    } else {
        RenderEntries(*modified, pageNumber);
    }
    RenderPrompts(isModified, modified->status);
}

void PageRoute::RenderPlan(const Route& route) {
    const Airport* origin = route.departure.airport;
    const Airport* destination = route.arrival.airport;
    SetLabel(LeftRecord(0), " ORIGIN");
    Append(LeftRecord(0), origin ? origin->ident : kDashes);
    SetLabel(RightRecord(0), "DEST");
    Append(RightRecord(0), destination ? destination->ident : kBoxes);

    SetLabel(LeftRecord(1), " CO ROUTE");
    Append(LeftRecord(1), route.companyRoute.empty() ? kDashes : route.companyRoute);
    SetLabel(RightRecord(1), "FLT NO.");
    Append(RightRecord(1), route.flightNumber.empty() ? "--------" : route.flightNumber);

    if (origin) {
        const Runway* runway = route.departure.departureRunway;
        SetLabel(LeftRecord(2), " RUNWAY");
        Append(LeftRecord(2), runway ? runway->ident : kDashes);
    }
    SetLabel(RightRecord(2), "FLT PLAN");
    Append(RightRecord(2), "REQUEST>");
}

void PageRoute::RenderEntries(const Route& route, int32_t page) {
    SetLabel(LeftRecord(0), " VIA");
    // Lines: the SID and the pilot's lines, the free line, then the STAR and approach lines.
    const size_t count = route.entries.size();
    const size_t freeIndex = route.FreeIndex();
    const size_t first = FirstIndexOf(page);
    for (int row = 0; row < kEntriesPerPage; ++row) {
        const size_t line = first + static_cast<size_t>(row);
        if (line > count) break;
        if (line == freeIndex) {
            RenderFreeLine(route, row);
            continue;
        }
        const size_t index = line < freeIndex ? line : line - 1;
        const RouteEntry& entry = route.entries[index];
        if (entry.isDirect) {
            Append(LeftRecord(row), "DIRECT");
        } else {
            Append(LeftRecord(row), entry.via.empty() ? kDashes : entry.via);
        }
        if (entry.to) {
            Append(RightRecord(row), entry.to->ident);
            // A line that starts nowhere keeps its row and shows the break above itself; a box
            // on the line before already stands for that gap, and the free line shows the one
            // in front of the first arrival line. On the first row the break takes the place
            // of the column heading.
            const bool boxAbove = index == 0 ? false
                                  : index == freeIndex ? true
                                                       : !route.entries[index - 1].to;
            const bool startsNowhere = entry.discontinuityBefore && !entry.isDiscontinuity && !boxAbove;
            if (startsNowhere && (row == 0 || lines[LeftRecord(row)].label.empty())) {
                if (row == 0) SetLabel(LeftRecord(0), "");
                SetLabel(CentreRecord(row), kDiscontinuity);
            }
        } else {
            RenderBox(row);
        }
    }
}

void PageRoute::RenderFreeLine(const Route& route, int row) {
    Append(LeftRecord(row), kDashes);
    const size_t index = route.FreeIndex();
    // The arrival that does not join is waiting for the fix that joins it, here; a box on the
    // pilot's last line already asks for one.
    const bool arrivalBreak = index < route.entries.size() && route.entries[index].discontinuityBefore &&
                              (index == 0 || route.entries[index - 1].to);
    if (arrivalBreak) {
        RenderBox(row);
    } else {
        Append(RightRecord(row), kDashes);
    }
}

void PageRoute::RenderBox(int row) {
    Append(RightRecord(row), kBoxes);
    // The break is announced above the box unless that line already has a label (VIA, or THEN
    // under another box); the route goes on below it.
    if (lines[LeftRecord(row)].label.empty()) SetLabel(CentreRecord(row), kDiscontinuity);
    if (row + 1 < kEntriesPerPage) SetLabel(LeftRecord(row + 1), "THEN");
}

void PageRoute::RenderPrompts(bool modified, uint32_t status) {
    SetLabel(CentreRecord(5), kSeparator);
    if (modified) Append(LeftRecord(5), "<ERASE");
    Append(RightRecord(5), status == kRouteNotActivated ? "ACTIVATE>" : "PERF INIT>");
}

void PageRoute::HandleKey(int32_t key) {
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    if (left < 0 && right < 0) return;
    ICore* core = unit->core;
    Route* modified = core ? core->ModifiedRoute() : nullptr;
    if (!modified) return;
    Guard guard(modified->lock);
    modified->built = 0;
    if (PromptKey(*modified, key)) return;
    NavigationDatabaseImpl* database = core->NavDatabaseImpl();
    if (!database) return;
    if (pageNumber == 1) {
        PlanKey(*modified, database, key);
    } else {
        EntryKey(*modified, database, key);
    }
    Render(pageNumber);
}

bool PageRoute::PromptKey(Route& route, int32_t key) {
    Route* active = unit->core->ActiveRoute();
    if (key == kKeyErase) {
        if (active && IsModified(route, *active)) Erase(&route, active);
        return true;
    }
    if (key == kKeyActivate) {
        if (route.status == kRouteNotActivated) {
            route.Activate();
        } else {
            OpenPage(unit, kPagePerf);
        }
        return true;
    }
    return false;
}

void PageRoute::PlanKey(Route& route, NavigationDatabaseImpl* database, int32_t key) {
    std::string& scratchpad = unit->scratchpadText;
    if (scratchpad == kDelete) {
        DeletePlanField(route, key);
        return;
    }
    switch (key) {
        case kPEXKeyLineSelectLeft1:
            EnterAirport(route, database, true);
            break;
        case kPEXKeyLineSelectRight1:
            EnterAirport(route, database, false);
            break;
        case kPEXKeyLineSelectLeft1 + 1:
            if (scratchpad.empty()) {
                scratchpad = route.companyRoute;
            } else if (scratchpad == "." && LoadDemonstrationRoute(&route, database)) {
                unit->ClearScratchpad();
            } else {
                unit->ShowMessage(kMessageNotInDataBase);
            }
            break;
        case kPEXKeyLineSelectRight1 + 1:
            if (scratchpad.empty()) {
                scratchpad = route.flightNumber;
            } else if (route.SetFlightNumber(scratchpad)) {
                unit->ClearScratchpad();
            } else {
                unit->ShowMessage(kMessageInvalidEntry);
            }
            break;
        case kPEXKeyLineSelectLeft1 + 2: {
            Airport* origin = route.departure.airport;
            if (!origin) break;
            if (scratchpad.empty()) {
                if (route.departure.departureRunway) scratchpad = route.departure.departureRunway->ident;
                break;
            }
            Runway* runway = database->FindRunway(origin, scratchpad.c_str());
            if (!runway) {
                unit->ShowMessage(kMessageNotInDataBase);
                break;
            }
            const Procedure* sid = route.departure.sid;
            const std::string sidName = sid ? sid->name : std::string();
            if (route.SetDepartureRunway(runway))
                Log(kLogInfo, "KOV PEX", "SID %s does not serve runway %s: removed", sidName.c_str(),
                    runway->ident.c_str());
            unit->ClearScratchpad();
            break;
        }
        default:
            break;  // FLT PLAN REQUEST has no data link to ask
    }
}

void PageRoute::DeletePlanField(Route& route, int32_t key) {
    bool deleted = false;
    switch (key) {
        case kPEXKeyLineSelectRight1:
            if ((deleted = route.arrival.airport != nullptr)) route.SetDestination(nullptr);
            break;
        case kPEXKeyLineSelectRight1 + 1:
            if ((deleted = !route.flightNumber.empty())) (void)route.SetFlightNumber("");
            break;
        case kPEXKeyLineSelectLeft1 + 2:
            if ((deleted = route.departure.departureRunway != nullptr)) (void)route.SetDepartureRunway(nullptr);
            break;
        default:
            break;  // the origin, the company route and the request are not deleted
    }
    if (deleted) {
        unit->ClearScratchpad();
    } else {
        unit->ShowMessage(kMessageInvalidEntry);
    }
}

void PageRoute::EnterAirport(Route& route, NavigationDatabaseImpl* database, bool origin) {
    std::string& scratchpad = unit->scratchpadText;
    Airport* current = origin ? route.departure.airport : route.arrival.airport;
    if (scratchpad.empty()) {
        if (current) scratchpad = current->ident;
        return;
    }
    Airport* airport = database->FindAirport(scratchpad.c_str());
    if (!airport) {
        unit->ShowMessage(kMessageNotInDataBase);
        return;
    }
    // A load for an airport that has its procedures would only start a thread that does nothing.
    if (!airport->procedures.load()) database->LoadProceduresAsync(airport);
    if (origin) {
        route.SetOrigin(airport);
    } else {
        route.SetDestination(airport);
    }
    unit->ClearScratchpad();
}

void PageRoute::EntryKey(Route& route, NavigationDatabaseImpl* database, int32_t key) {
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    const int row = left >= 0 ? left : right;
    if (row < 0 || row >= kEntriesPerPage) return;
    const size_t line = FirstIndexOf(pageNumber) + static_cast<size_t>(row);
    if (line > route.entries.size()) return;
    const size_t freeIndex = route.FreeIndex();
    const bool freeLine = line == freeIndex;
    const size_t index = line <= freeIndex ? line : line - 1;
    const bool generated = !freeLine && route.entries[index].isProcedure;
    if (generated && (!unit->scratchpadText.empty() || selectedObject)) {
        // A SID, STAR or approach line is rebuilt from the DEP/ARR selections every step, so an
        // edit of it would silently vanish.
        selectedObject = nullptr;
        unit->ShowMessage(kMessageInvalidEntry);
        return;
    }
    if (unit->scratchpadText == kDelete && !selectedObject) {
        // Either side of a line the pilot made removes it; a generated break comes back at the
        // next rebuild and the free line holds nothing.
        if (freeLine || route.entries[index].isDiscontinuity) {
            unit->ShowMessage(kMessageInvalidEntry);
        } else {
            route.DeleteEntry(index);
            unit->ClearScratchpad();
        }
        return;
    }
    if (left >= 0) {
        EnterVia(route, database, index, freeLine);
    } else {
        EnterTo(route, database, index, key, freeLine);
    }
}

void PageRoute::EnterVia(Route& route, NavigationDatabaseImpl* database, size_t index, bool freeLine) {
    std::string& scratchpad = unit->scratchpadText;
    if (scratchpad.empty()) {
        if (!freeLine) scratchpad = route.entries[index].via;
        return;
    }
    if (database->FindAirways(scratchpad.c_str()).empty()) {
        unit->ShowMessage(kMessageInvalidEntry);
        return;
    }
    if (freeLine) {
        route.AppendEntry(scratchpad, nullptr);
    } else {
        route.SetEntry(index, scratchpad, route.entries[index].to);
    }
    unit->ClearScratchpad();
}

void PageRoute::EnterTo(Route& route, NavigationDatabaseImpl* database, size_t index, int32_t key, bool freeLine) {
    std::string& scratchpad = unit->scratchpadText;
    if (scratchpad.empty() && !selectedObject) {
        if (!freeLine && route.entries[index].to) scratchpad = route.entries[index].to->ident;
        return;
    }
    if (!freeLine && !route.entries[index].isDirect && !route.entries[index].via.empty() && !selectedObject) {
        const std::string via = route.entries[index].via;
        if (NavObject* fix = AirwayFix(database, via, scratchpad)) {
            route.SetEntry(index, via, fix);
            unit->ClearScratchpad();
        } else {
            unit->ShowMessage(kMessageInvalidEntry);
        }
        return;
    }
    // Candidates are ranked from where the route goes on after this line.
    const NavObject* reference = nullptr;
    const size_t nextIndex = freeLine ? index : index + 1;
    if (nextIndex < route.entries.size()) {
        const RouteEntry& next = route.entries[nextIndex];
        reference = next.from ? next.from : next.to;
    }
    if (!reference && index > 0) reference = route.entries[index - 1].to;
    NavObject* fix = nullptr;
    if (!ResolveFix(*this, &fix, database, key, reference, scratchpad)) return;  // SEL DESIRED asks
    if (!fix) {
        unit->ShowMessage(kMessageNotInDataBase);
        return;
    }
    if (freeLine) {
        route.AppendEntry("", fix);
    } else {
        route.SetEntry(index, "", fix);
    }
    unit->ClearScratchpad();
}

}  // namespace PEX
