// The demonstration route: origin, destination, runways, SID, STAR, approach and three route
// entries, looked up in the database like pilot entries.
#include "plugins/kov/pages/demo_route.h"

#include <strings.h>

#include <mutex>
#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/route/route.h"
#include "varnel/navigation_database_lock.h"

namespace PEX {
namespace {

/// Names compared without blanks, so "ILS25R" finds the approach decoded as "ILS 25R".
bool SameName(const std::string& a, const char* b) {
    // Only the blanks of the decoded name are removed, and the comparison ignores case, so "ils
    // 25r" would match "ILS25R" as well.
    std::string packed;
    for (char c : a)
        if (c != ' ') packed.push_back(c);
    return strcasecmp(packed.c_str(), b) == 0;
}

// A null list, as when the airport has no procedures, gives null; if several names match, the
// first one wins.
Procedure* FindProcedure(std::vector<Procedure>* list, const char* name) {
    if (!list) return nullptr;
    for (Procedure& procedure : *list)
        if (SameName(procedure.name, name)) return &procedure;
    return nullptr;
}

// The member pointer picks sids, stars or approaches from the airport's current Procedures; the
// result is null while the airport has none.
std::vector<Procedure>* ListOf(Airport* airport, std::vector<Procedure> Procedures::*list) {
    Procedures* procedures = airport->procedures.load();
    return procedures ? &(procedures->*list) : nullptr;
}

}  // namespace

bool LoadDemonstrationRoute(Route* route, NavigationDatabaseImpl* database) {
    if (!route || !database) return false;
    Airport* origin = database->FindAirport("WIBB");
    Airport* destination = database->FindAirport("WIII");
    if (!origin || !destination) return false;
    // These loads run synchronously, so the lookups below see the lists. If a load fails, the
    // lists stay null and the route is given null procedures.
    database->LoadProcedures(origin);
    database->LoadProcedures(destination);

    // The route's lock is held across every change, so other holders of the lock see either the
    // old route or the complete new one.
    std::lock_guard<std::recursive_mutex> guard(route->lock);
    route->SetOrigin(origin);
    route->SetDestination(destination);
    route->SetDepartureProcedures(database->FindRunway(origin, "18"),
                                  FindProcedure(ListOf(origin, &Procedures::sids), "JATA1A"), nullptr);
    route->SetArrivalProcedures(database->FindRunway(destination, "25R"),
                                FindProcedure(ListOf(destination, &Procedures::stars), "BUNI1B"), nullptr,
                                FindProcedure(ListOf(destination, &Procedures::approaches), "ILS25R"), nullptr);
    route->AppendEntry("A585", database->FindAirwayFix("A585", "PLB"));
    // If BIDAK cannot be found on W12E, the airway is kept without its exit fix, followed by a
    // direct entry to the first database fix named BIDAK. FindFixes is called while
    // NavigationDatabaseLock is held.
    if (NavObject* bidak = database->FindAirwayFix("W12E", "BIDAK")) {
        route->AppendEntry("W12E", bidak);
    } else {
        route->AppendEntry("W12E", nullptr);
        std::vector<NavObject*> fixes;
        {
            NavigationDatabaseLock locked(database);
            fixes = database->FindFixes("BIDAK");
        }
        if (!fixes.empty()) route->AppendEntry("", fixes.front());
    }
    // "." is the CO ROUTE entry that loads this route, shown back as its company route name.
    route->companyRoute = ".";
    route->built = 0;
    return true;
}

}  // namespace PEX
