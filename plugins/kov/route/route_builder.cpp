// The route rebuild: generated procedure entries, airway expansion, discontinuities, the
// flattened leg list with courses and distances, and the display legs.
#include "plugins/kov/route/route_builder.h"

#include <strings.h>

#include <algorithm>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/route/route_geometry.h"
#include "varnel/airport.h"

namespace RouteBuilder {

namespace {

bool SameIdent(const NavObject* a, const NavObject* b) {
    return a && b && strcasecmp(a->ident.c_str(), b->ident.c_str()) == 0;
}

bool HasCoordinates(const NavObject* fix) {
    // Points without a position are stored at (0, 0); the equator and the prime meridian alone
    // are real places.
    return fix && !(fix->latitude == 0.0 && fix->longitude == 0.0);
}

RouteLeg LegTo(NavObject* fix) {
    RouteLeg leg;
    leg.fix = fix;
    return leg;
}

/// "NAME" or "NAME.TRANSITION".
std::string ProcedureVia(const Procedure* procedure, const Procedure* transition) {
    std::string via = procedure->name;
    if (transition) via += "." + transition->name;
    return via;
}

RouteEntry ProcedureEntry(const Procedure* first, const Procedure* second, std::string via) {
    RouteEntry entry;
    entry.isProcedure = 1;
    entry.via = std::move(via);
    AppendProcedureLegs(first, &entry.entryLegs);
    AppendProcedureLegs(second, &entry.entryLegs);
    if (!entry.entryLegs.empty()) entry.to = entry.entryLegs.back().fix;
    return entry;
}

/// Whether a segment may be flown in its stored order, or against it: the first segment value
/// is the direction (0 both ways, 1 stored order only, 2 against it only).
bool FlownForward(const AirwaySegment* segment) { return segment->value1 != kAirwayAgainstStoredOrderOnly; }
bool FlownBackward(const AirwaySegment* segment) { return segment->value1 != kAirwayStoredOrderOnly; }

/// True when the second segment starts where the first ends. One name may hold several
/// chains in different regions; the route never jumps the gap between them.
bool Linked(const AirwaySegment* first, const AirwaySegment* second) {
    const NavObject* end = first->to;
    const NavObject* start = second->from;
    if (end == start) return end != nullptr;
    return SameIdent(end, start) && end->latitude == start->latitude && end->longitude == start->longitude;
}

/// The fixes after the entry fix, along the airway in stored order from the segment leaving it
/// to the one reaching the exit; false when a break or a one-way segment comes first.
bool AlongStoredOrder(const Airway* airway, const RouteEntry& entry, std::vector<NavObject*>* fixes) {
    const auto& segments = airway->segments;
    for (size_t start = 0; start < segments.size(); ++start) {
        if (!SameIdent(segments[start]->from, entry.from)) continue;
        fixes->clear();
        for (size_t i = start; i < segments.size(); ++i) {
            if (!FlownForward(segments[i]) || (i > start && !Linked(segments[i - 1], segments[i]))) break;
            fixes->push_back(segments[i]->to);
            if (SameIdent(segments[i]->to, entry.to)) return true;
        }
    }
    return false;
}

/// The same against the stored order: from the segment arriving at the entry fix backwards.
bool AgainstStoredOrder(const Airway* airway, const RouteEntry& entry, std::vector<NavObject*>* fixes) {
    const auto& segments = airway->segments;
    for (size_t start = segments.size(); start-- > 0;) {
        if (!SameIdent(segments[start]->to, entry.from)) continue;
        fixes->clear();
        for (size_t i = start + 1; i-- > 0;) {
            if (!FlownBackward(segments[i]) || (i < start && !Linked(segments[i], segments[i + 1]))) break;
            fixes->push_back(segments[i]->from);
            if (SameIdent(segments[i]->from, entry.to)) return true;
        }
    }
    return false;
}

}  // namespace

void AppendProcedureLegs(const Procedure* procedure, std::vector<RouteLeg>* legs) {
    if (!procedure) return;
    for (const ProcedureLeg& source : procedure->legs) {
        RouteLeg leg;
        leg.fix = source.point;
        leg.speedConstraint = source.speed;
        leg.speedConstraintSource = 1;
        leg.altitudeConstraint = source.altitude;
        leg.altitudeConstraintSource = 1;
        leg.altitudeRestriction = source.altitudeRestriction;
        leg.altitudeLower = LowerAltitudeFt(source);
        leg.altitudeUpper = UpperAltitudeFt(source);
        legs->push_back(leg);
    }
}

void ExpandAirway(RouteEntry* entry, NavigationDatabaseImpl* database) {
    std::vector<Airway*> airways;
    if (database) airways = database->FindAirways(entry->via.c_str());
    if (airways.empty() || !entry->from || !entry->to) {
        entry->discontinuityBefore = 1;
        return;
    }
    std::vector<NavObject*> fixes;
    for (const Airway* airway : airways) {
        if (AlongStoredOrder(airway, *entry, &fixes) || AgainstStoredOrder(airway, *entry, &fixes)) {
            entry->entryLegs.push_back(LegTo(entry->from));
            for (NavObject* fix : fixes) entry->entryLegs.push_back(LegTo(fix));
            return;
        }
    }
    // No connected way from the entry fix to the exit: the route breaks here rather than fly
    // to wherever the airway's stored order or another chain of that name leads.
    entry->discontinuityBefore = 1;
}

NavObject* StartFix(const TerminalSelection& departure) {
    if (departure.departureRunway) return departure.departureRunway;
    return departure.airport;
}

std::vector<RouteEntry> BuildEntries(const TerminalSelection& departure, const TerminalSelection& arrival,
                                     std::vector<RouteEntry> entries, NavigationDatabaseImpl* database) {
    std::vector<RouteEntry> built;
    built.reserve(entries.size() + 8);
    if (departure.sid)
        built.push_back(ProcedureEntry(departure.sid, departure.sidTransition,
                                       ProcedureVia(departure.sid, departure.sidTransition)));
    for (RouteEntry& entry : entries) {
        if (entry.isProcedure || entry.isDiscontinuity) continue;
        built.push_back(std::move(entry));
    }
    if (arrival.star)
        built.push_back(ProcedureEntry(arrival.starTransition, arrival.star,
                                       ProcedureVia(arrival.star, arrival.starTransition)));
    if (arrival.approach)
        built.push_back(ProcedureEntry(arrival.approachTransition, arrival.approach,
                                       ProcedureVia(arrival.approach, arrival.approachTransition)));
    // The procedure lines at the end are the arrival's, unless the only one is the SID.
    for (size_t i = built.size(); i-- > 0 && built[i].isProcedure;) {
        if (i == 0 && departure.sid) break;
        built[i].isArrival = 1;
    }

    // Start fixes are worked out afresh every time, so none outlives the entry it came from.
    NavObject* start = StartFix(departure);
    for (size_t i = 0; i < built.size(); ++i) {
        RouteEntry& entry = built[i];
        entry.from = i == 0 ? start : built[i - 1].to;
        entry.discontinuityBefore = 0;
        if (entry.isProcedure) continue;
        entry.entryLegs.clear();
        if (entry.isDirect) {
            // After a break a DIRECT still goes to its fix; the route picks up there.
            if (entry.from && entry.to) entry.entryLegs.push_back(LegTo(entry.from));
            if (entry.to) entry.entryLegs.push_back(LegTo(entry.to));
        } else {
            ExpandAirway(&entry, database);
        }
    }

    for (size_t i = 0; i < built.size(); ++i) {
        RouteEntry& entry = built[i];
        const NavObject* previousEnd = nullptr;
        if (i == 0) {
            // A SID starts at its runway by construction; without an origin there is nothing to
            // join. A STAR or approach alone still has to be joined to the origin.
            if ((entry.isProcedure && !entry.isArrival) || !start) continue;
            previousEnd = start;
        } else if (!built[i - 1].entryLegs.empty()) {
            previousEnd = built[i - 1].entryLegs.back().fix;
        }
        if (entry.entryLegs.empty() || (previousEnd && !SameIdent(previousEnd, entry.entryLegs.front().fix)))
            entry.discontinuityBefore = 1;
    }

    // No generated line goes in among the pilot's: a pilot's line shows its own break (its box
    // while it waits for its exit, the break above it when it starts nowhere), and a STAR or
    // approach that does not join shows it on the free line in front of it. A marker line would
    // move the pilot's lines down a row and take the next key typed where they were.
    return built;
}

std::vector<RouteLeg> Flatten(const std::vector<RouteEntry>& entries, const NavObject* start,
                              std::vector<size_t>* gapOwners) {
    std::vector<RouteLeg> legs;
    if (gapOwners) gapOwners->clear();
    for (size_t index = 0; index < entries.size(); ++index) {
        const RouteEntry& entry = entries[index];
        // One null leg stands for a break, however many lines lead into it.
        if ((entry.entryLegs.empty() || entry.discontinuityBefore) && (legs.empty() || legs.back().fix)) {
            legs.push_back(RouteLeg());
            if (gapOwners) gapOwners->push_back(index);
        }
        for (const RouteLeg& leg : entry.entryLegs) {
            if (!legs.empty()) {
                const NavObject* previous = legs.back().fix;
                if (!leg.fix && !previous) continue;
                if (leg.fix && previous && (leg.fix == previous || SameIdent(leg.fix, previous))) continue;
            }
            legs.push_back(leg);
        }
    }
    // The first leg is measured from the runway threshold (or the airport).
    const NavObject* previous = HasCoordinates(start) ? start : nullptr;
    for (RouteLeg& leg : legs) {
        if (!leg.fix) {
            leg = RouteLeg();
            continue;
        }
        leg.distance = 0.0f;
        leg.course = 0.0f;
        if (!HasCoordinates(leg.fix)) continue;
        const NavObject* from = previous ? previous : leg.fix;
        leg.distance = static_cast<float>(
            RouteGeometry::DistanceNm(from->latitude, from->longitude, leg.fix->latitude, leg.fix->longitude));
        leg.course = static_cast<float>(
            RouteGeometry::InitialCourseDeg(from->latitude, from->longitude, leg.fix->latitude, leg.fix->longitude));
        previous = leg.fix;
    }
    return legs;
}

std::vector<RouteLeg> DisplayLegs(const TerminalSelection& departure, const std::vector<RouteLeg>& allLegs,
                                  std::vector<int64_t>* sources) {
    std::vector<RouteLeg> legs;
    legs.reserve(allLegs.size() + 1);
    if (sources) sources->clear();
    NavObject* start = StartFix(departure);
    if (start) {
        legs.push_back(LegTo(start));
        if (sources) sources->push_back(-1);
    }
    for (size_t i = 0; i < allLegs.size(); ++i) {
        const RouteLeg& leg = allLegs[i];
        if (!HasCoordinates(leg.fix)) continue;
        // A DIRECT from the runway begins with the runway itself, already the first leg.
        if (!legs.empty() && legs.back().fix == leg.fix) {
            if (sources && sources->back() < 0) sources->back() = static_cast<int64_t>(i);
            continue;
        }
        legs.push_back(leg);
        if (sources) sources->push_back(static_cast<int64_t>(i));
    }
    return legs;
}

}  // namespace RouteBuilder

void Route::Rebuild(NavigationDatabaseImpl* database) {
    TerminalSelection departureCopy;
    TerminalSelection arrivalCopy;
    std::vector<RouteEntry> entriesCopy;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (built) return;
        built = 1;
        departureCopy = departure;
        arrivalCopy = arrival;
        entriesCopy = entries;
    }
    std::vector<RouteEntry> newEntries =
        RouteBuilder::BuildEntries(departureCopy, arrivalCopy, std::move(entriesCopy), database);
    std::vector<RouteLeg> newAllLegs = RouteBuilder::Flatten(newEntries, RouteBuilder::StartFix(departureCopy));
    std::vector<RouteLeg> newLegs = RouteBuilder::DisplayLegs(departureCopy, newAllLegs);

    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!built) return;  // an edit came in meanwhile; the next step rebuilds
    legs = std::move(newLegs);
    entries = std::move(newEntries);
    allLegs = std::move(newAllLegs);
    // A hold belongs to its fix on the route: an edit that takes the fix away takes the hold.
    if (hold.fix && std::none_of(allLegs.begin(), allLegs.end(),
                                 [this](const RouteLeg& leg) { return leg.fix == hold.fix; }))
        hold = RouteHold();
}
