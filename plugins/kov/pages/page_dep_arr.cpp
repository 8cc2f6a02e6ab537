// DEP/ARR INDEX: prompts for the origin and destination of the modified route, and for another
// airport from the scratchpad.
#include "plugins/kov/pages/page_dep_arr.h"

#include <memory>
#include <mutex>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page_arr.h"
#include "plugins/kov/pages/page_dep.h"
#include "plugins/kov/pages/validators.h"
#include "plugins/kov/route/route.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace PEX {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

}  // namespace

// Prompts appear only for airports that are set: DEP and ARR for the origin on row 0, and ARR for
// the destination on row 1. The route lock is held while the idents are read.
void PageDepArr::Render(int32_t) {
    Clear();
    SetTitle("DEP/ARR INDEX");
    Route* route = unit->core ? unit->core->ModifiedRoute() : nullptr;
    if (route) {
        Guard guard(route->lock);
        if (const Airport* origin = route->departure.airport) {
            Append(CentreRecord(0), origin->ident);
            Append(LeftRecord(0), "<DEP");
            Append(RightRecord(0), "ARR>");
        }
        if (const Airport* destination = route->arrival.airport) {
            Append(CentreRecord(1), destination->ident);
            Append(RightRecord(1), "ARR>");
        }
    }
    SetLabel(LeftRecord(5), " DEP");
    SetLabel(CentreRecord(5), "OTHER");
    SetLabel(RightRecord(5), "ARR ");
    Append(LeftRecord(5), "<----");
    Append(RightRecord(5), "---->");
}

// Only line select keys act, and only when there is both a modified route and a database. The
// route lock is held through Open, and built is reset on every such key, even one that opens
// nothing.
void PageDepArr::HandleKey(int32_t key) {
    const int left = LeftLineSelectRow(key);
    const int right = RightLineSelectRow(key);
    if (left < 0 && right < 0) return;
    ICore* core = unit->core;
    Route* route = core ? core->ModifiedRoute() : nullptr;
    NavigationDatabaseImpl* database = core ? core->NavDatabaseImpl() : nullptr;
    if (!route || !database) return;
    Guard guard(route->lock);
    route->built = 0;

    // Row 5 on either side takes an airport from the scratchpad: the left key opens its departures
    // and the right its arrivals. Both use the page's own record, so the route is left unchanged.
    if (left == 5 || right == 5) {
        if (!unit->ValidateEntry(kFormatAirport)) return;
        Airport* airport = database->FindAirport(unit->scratchpadText.c_str());
        // For an unknown ident the scratchpad keeps its text and NOT IN DATA BASE is shown.
        if (!airport) {
            unit->ShowMessage(kMessageNotInDataBase);
            return;
        }
        unit->ClearScratchpad();
        Open(airport, left == 5, SelectionRecord::kOther);
        return;
    }
    Airport* origin = route->departure.airport;
    Airport* destination = route->arrival.airport;
    // The origin can also be opened for arrivals with right row 0; that page still writes the
    // route's departure record.
    if (left == 0 && origin) {
        Open(origin, true, SelectionRecord::kDeparture);
    } else if (right == 0 && origin) {
        Open(origin, false, SelectionRecord::kDeparture);
    } else if (right == 1 && destination) {
        Open(destination, false, SelectionRecord::kArrival);
    }
}

// unit->core is used without a check; both paths from HandleKey reach here only after finding a
// core. The load is started before the page is made pending, and until LoadedProcedures returns
// non-null the lists show -NONE-.
void PageDepArr::Open(Airport* airport, bool departures, SelectionRecord record) {
    NavigationDatabaseImpl* database = unit->core->NavDatabaseImpl();
    // A load for an airport that has its procedures would only start a thread that does nothing.
    if (database && !airport->procedures.load()) database->LoadProceduresAsync(airport);
    if (departures) {
        unit->SetPendingPage(std::make_shared<PageDep>(unit, airport, record));
    } else {
        unit->SetPendingPage(std::make_shared<PageArr>(unit, airport, record));
    }
}

}  // namespace PEX
