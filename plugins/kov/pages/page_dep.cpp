// DEPARTURES: a chosen runway narrows the SIDs to those flown from it, a chosen SID narrows the
// runways to its own.
#include "plugins/kov/pages/page_dep.h"

#include "plugins/kov/route/route.h"
#include "varnel/airport.h"

namespace PEX {

// SIDs are narrowed by the chosen runway through ServesRunway, and runways by the chosen SID's
// runway. So choosing either one hides what the other cannot use; both read the pending selection.
void PageDep::BuildLists() {
    std::vector<ListLine> sids;
    if (Procedures* procedures = LoadedProcedures()) {
        for (Procedure& sid : procedures->sids) {
            if (runway && !ServesRunway(sid.runway, runway->ident)) continue;
            sids.push_back({"", sid.name, LineKind::kSid, &sid});
        }
    }
    // SIDs that share a name get a runway suffix so their lines can be told apart.
    NameApart(&sids);
    AddGroup(&leftLines, "SIDS", std::move(sids));

    std::vector<ListLine> runways;
    for (Runway* candidate : airport->runways) {
        if (procedure && !ServesRunway(procedure->runway, candidate->ident)) continue;
        runways.push_back({"", candidate->ident, LineKind::kRunway, candidate});
    }
    AddGroup(&rightLines, "RUNWAYS", std::move(runways));

    // Transitions are listed only once a SID is chosen, below the runways.
    if (procedure) {
        std::vector<ListLine> transitions;
        for (Procedure& candidate : procedure->transitions)
            transitions.push_back({"", candidate.name, LineKind::kTransition, &candidate});
        AddGroup(&rightLines, "TRANS", std::move(transitions));
    }
}

void PageDep::ReadRecord(const TerminalSelection& selection) {
    runway = selection.departureRunway;
    procedure = selection.sid;
    transition = selection.sidTransition;
}

// For the route's departure record, the route's setter applies the choice. Any other record is
// written field by field, and a route-owned one also marks the route unbuilt.
void PageDep::WriteRecord(Route* route) {
    if (record == SelectionRecord::kDeparture && route) {
        route->SetDepartureProcedures(runway, procedure, transition);
        return;
    }
    TerminalSelection* selection = RecordOf(route);
    if (!selection) return;
    selection->departureRunway = runway;
    selection->sid = procedure;
    selection->sidTransition = transition;
    if (route && record != SelectionRecord::kOther) route->built = 0;
}

}  // namespace PEX
