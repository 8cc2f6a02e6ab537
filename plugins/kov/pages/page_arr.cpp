// ARRIVALS: STARs and approaches narrowed by the chosen runway; an approach brings its runway.
#include "plugins/kov/pages/page_arr.h"

#include <strings.h>

#include "plugins/kov/route/route.h"
#include "varnel/airport.h"

namespace PEX {

// The lists are rebuilt from the pending selection on every render. A chosen runway narrows STARs
// through ServesRunway but approaches by an exact case-insensitive ident match. Until procedures
// are loaded, both groups show -NONE-.
void PageArr::BuildLists() {
    Procedures* procedures = LoadedProcedures();
    std::vector<ListLine> stars;
    std::vector<ListLine> approaches;
    if (procedures) {
        for (Procedure& star : procedures->stars) {
            if (runway && !ServesRunway(star.runway, runway->ident)) continue;
            stars.push_back({"", star.name, LineKind::kStar, &star});
        }
        for (Procedure& candidate : procedures->approaches) {
            if (runway && strcasecmp(candidate.runway.c_str(), runway->ident.c_str()) != 0) continue;
            approaches.push_back({"", candidate.name, LineKind::kApproach, &candidate});
        }
    }
    // Only STAR lines get runway suffixes for shared names; approach names are left as they are.
    NameApart(&stars);
    AddGroup(&leftLines, "STARS", std::move(stars));
    AddGroup(&leftLines, "APPROACHES", std::move(approaches));

    // The right column starts with the chosen STAR's transitions. After them come either the
    // runways or, once an approach is chosen, the approach's transitions.
    if (procedure) {
        std::vector<ListLine> transitions;
        for (Procedure& candidate : procedure->transitions)
            transitions.push_back({"", candidate.name, LineKind::kTransition, &candidate});
        AddGroup(&rightLines, "TRANS", std::move(transitions));
    }
    // With no approach, the runways (narrowed by a chosen STAR) end the right column, and the
    // return skips the approach rows.
    if (!approach) {
        std::vector<ListLine> runways;
        for (Runway* candidate : airport->runways) {
            if (procedure && !ServesRunway(procedure->runway, candidate->ident)) continue;
            runways.push_back({"", candidate->ident, LineKind::kRunway, candidate});
        }
        AddGroup(&rightLines, "RUNWAYS", std::move(runways));
        return;
    }
    std::vector<ListLine> transitions;
    for (Procedure& candidate : approach->transitions)
        transitions.push_back({"", candidate.name, LineKind::kApproachTransition, &candidate});
    AddGroup(&rightLines, "TRANS", std::move(transitions));
    // These two fixed rows have kind kNothing and no object, so they never get a marker and Choose
    // ignores them.
    rightLines.push_back({"RWY EXT", "--.-NM", LineKind::kNothing, nullptr});
    rightLines.push_back({"FPA", "-.--", LineKind::kNothing, nullptr});
}

// Approach fields are read as well as the STAR fields; the runway is the record's arrival runway.
void PageArr::ReadRecord(const TerminalSelection& selection) {
    runway = selection.arrivalRunway;
    procedure = selection.star;
    transition = selection.starTransition;
    approach = selection.approach;
    approachTransition = selection.approachTransition;
}

// For the route's arrival record, the route's own setter takes all five fields. Otherwise the
// fields go straight into the record. A route-owned record marks the route unbuilt, while kOther
// changes only the page's own record.
void PageArr::WriteRecord(Route* route) {
    if (record == SelectionRecord::kArrival && route) {
        route->SetArrivalProcedures(runway, procedure, transition, approach, approachTransition);
        return;
    }
    TerminalSelection* selection = RecordOf(route);
    if (!selection) return;
    selection->arrivalRunway = runway;
    selection->star = procedure;
    selection->starTransition = transition;
    selection->approach = approach;
    selection->approachTransition = approachTransition;
    if (route && record != SelectionRecord::kOther) route->built = 0;
}

}  // namespace PEX
