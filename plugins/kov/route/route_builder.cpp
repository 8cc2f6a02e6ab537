// The route rebuild: generated procedure entries, airway expansion, discontinuities, the
// flattened leg list with courses and distances, and the display legs.
#include "plugins/kov/route/route_builder.h"

#include <strings.h>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/route/route_geometry.h"
#include "varnel/airport.h"

namespace RouteBuilder {

namespace {

bool SameIdent(const NavObject* a, const NavObject* b) {
    return a && b && strcasecmp(a->ident.c_str(), b->ident.c_str()) == 0;
}

bool HasCoordinates(const NavObject* fix) {
    return fix && fix->latitude != 0.0 && fix->longitude != 0.0;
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

RouteEntry Marker(NavObject* to) {
    RouteEntry marker;
    marker.isDiscontinuity = 1;
    marker.to = to;
    return marker;
}

/// Legs from the segment leaving `from` to the end of the airway (or to the exit segment).
void LegsAlong(const Airway* airway, size_t start, size_t end, RouteEntry* entry) {
    entry->entryLegs.push_back(LegTo(entry->from));
    for (size_t i = start; i <= end && i < airway->segments.size(); ++i)
        entry->entryLegs.push_back(LegTo(airway->segments[i]->to));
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
        legs->push_back(leg);
    }
}

void ExpandAirway(RouteEntry* entry, NavigationDatabaseImpl* database) {
    std::vector<Airway*> airways;
    if (database) airways = database->FindAirways(entry->via.c_str());
    if (airways.empty()) {
        entry->discontinuityBefore = 1;
        return;
    }
    if (!entry->from || !entry->to) return;
    // Airways are followed only in their stored segment order.
    for (const Airway* airway : airways) {
        const auto& segments = airway->segments;
        for (size_t start = 0; start < segments.size(); ++start) {
            if (!SameIdent(segments[start]->from, entry->from)) continue;
            for (size_t end = start; end < segments.size(); ++end) {
                if (SameIdent(segments[end]->to, entry->to)) {
                    LegsAlong(airway, start, end, entry);
                    return;
                }
            }
        }
    }
    // No airway of that name reaches the exit after the entry: follow the last one from the
    // entry fix to its end (the route then breaks at the next entry).
    const Airway* last = airways.back();
    for (size_t start = 0; start < last->segments.size(); ++start) {
        if (SameIdent(last->segments[start]->from, entry->from)) {
            LegsAlong(last, start, last->segments.size() - 1, entry);
            return;
        }
    }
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

    for (size_t i = 0; i < built.size(); ++i) {
        RouteEntry& entry = built[i];
        if (i > 0) entry.from = built[i - 1].to;
        entry.discontinuityBefore = 0;
        if (entry.isProcedure) continue;
        entry.entryLegs.clear();
        if (entry.isDirect) {
            if (entry.from && entry.to) {
                entry.entryLegs.push_back(LegTo(entry.from));
                entry.entryLegs.push_back(LegTo(entry.to));
            }
        } else {
            ExpandAirway(&entry, database);
        }
    }

    for (size_t i = 1; i < built.size(); ++i) {
        RouteEntry& entry = built[i];
        const RouteEntry& previous = built[i - 1];
        if (entry.entryLegs.empty() ||
            (!previous.entryLegs.empty() && !SameIdent(previous.entryLegs.back().fix, entry.entryLegs.front().fix)))
            entry.discontinuityBefore = 1;
    }

    std::vector<RouteEntry> marked;
    marked.reserve(built.size() * 2);
    for (size_t i = 0; i < built.size(); ++i) {
        RouteEntry& entry = built[i];
        if (i > 0 && entry.discontinuityBefore) {
            marked.push_back(Marker(nullptr));
            if (!entry.entryLegs.empty()) marked.push_back(Marker(entry.entryLegs.front().fix));
        }
        marked.push_back(std::move(entry));
    }
    return marked;
}

std::vector<RouteLeg> Flatten(const std::vector<RouteEntry>& entries) {
    std::vector<RouteLeg> legs;
    for (const RouteEntry& entry : entries) {
        if (entry.entryLegs.empty()) {
            if (legs.empty() || legs.back().fix) legs.push_back(RouteLeg());
            continue;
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
    const NavObject* previous = nullptr;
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

std::vector<RouteLeg> DisplayLegs(const TerminalSelection& departure, const std::vector<RouteLeg>& allLegs) {
    std::vector<RouteLeg> legs;
    legs.reserve(allLegs.size() + 1);
    NavObject* start = departure.departureRunway;
    if (!start) start = departure.airport;
    if (start) legs.push_back(LegTo(start));
    for (const RouteLeg& leg : allLegs) {
        if (HasCoordinates(leg.fix)) legs.push_back(leg);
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
    std::vector<RouteLeg> newAllLegs = RouteBuilder::Flatten(newEntries);
    std::vector<RouteLeg> newLegs = RouteBuilder::DisplayLegs(departureCopy, newAllLegs);

    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!built) return;  // an edit came in meanwhile; the next step rebuilds
    legs = std::move(newLegs);
    entries = std::move(newEntries);
    allLegs = std::move(newAllLegs);
}
