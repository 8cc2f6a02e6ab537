// The route's editing operations, EXEC and ERASE, the comparison behind "MOD", the image copy
// of block 7 and the reference elevation.
#include "plugins/kov/route/route.h"

#include "plugins/kov/route/procedure_runways.h"
#include "plugins/kov/route/route_builder.h"
#include "plugins/kov/route/route_geometry.h"
#include "varnel/airport.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Only the fix and constraint fields of each leg are compared; every other leg field is left out
// of this test.
bool SameEntry(const RouteEntry& a, const RouteEntry& b) {
    if (a.via != b.via || a.from != b.from || a.to != b.to || a.entryLegs.size() != b.entryLegs.size()) return false;
    for (size_t i = 0; i < a.entryLegs.size(); ++i) {
        const RouteLeg& x = a.entryLegs[i];
        const RouteLeg& y = b.entryLegs[i];
        if (x.fix != y.fix || x.speedConstraint != y.speedConstraint || x.altitudeConstraint != y.altitudeConstraint ||
            x.altitudeRestriction != y.altitudeRestriction || x.altitudeLower != y.altitudeLower ||
            x.altitudeUpper != y.altitudeUpper)
            return false;
    }
    return true;
}

}  // namespace

void Route::SetOrigin(Airport* airport) {
    Guard guard(lock);
    // Both terminals are reset before the new airport goes in, so no runway or procedure of the
    // old origin survives; the hold and the leg lists go too.
    departure = TerminalSelection();
    arrival = TerminalSelection();
    flightNumber.clear();
    companyRoute.clear();
    status = kRouteNotActivated;
    legs.clear();
    activeLegIndex = 0;
    entries.clear();
    allLegs.clear();
    hold = RouteHold();
    departure.airport = airport;
    built = 0;
}

void Route::SetDestination(Airport* airport) {
    Guard guard(lock);
    arrival = TerminalSelection();
    arrival.airport = airport;
    built = 0;
}

bool Route::SetDepartureRunway(Runway* runway) {
    Guard guard(lock);
    departure.departureRunway = runway;
    built = 0;
    // A departure flown from another runway would start where the aircraft is not.
    if (!runway || !departure.sid || ServesRunway(departure.sid->runway, runway->ident)) return false;
    departure.sid = nullptr;
    departure.sidTransition = nullptr;
    return true;
}

void Route::SetDepartureProcedures(Runway* runway, Procedure* sid, Procedure* transition) {
    Guard guard(lock);
    departure.departureRunway = runway;
    departure.sid = sid;
    departure.sidTransition = transition;
    built = 0;
}

void Route::SetArrivalProcedures(Runway* runway, Procedure* star, Procedure* starTransition, Procedure* approach,
                                 Procedure* approachTransition) {
    Guard guard(lock);
    arrival.arrivalRunway = runway;
    arrival.star = star;
    arrival.starTransition = starTransition;
    arrival.approach = approach;
    arrival.approachTransition = approachTransition;
    built = 0;
}

bool Route::SetFlightNumber(const std::string& text) {
    // The length is checked before the lock is taken; a rejected text changes nothing.
    if (text.size() > 8) return false;
    Guard guard(lock);
    flightNumber = text;
    built = 0;
    return true;
}

void Route::AppendEntry(const std::string& via, NavObject* to) {
    Guard guard(lock);
    // A blank entry goes in at the free line and SetEntry fills it, so the DIRECT-or-airway rule
    // lives in one place; the recursive lock lets SetEntry take it again while it is held here.
    const size_t index = FreeIndex();
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(index), RouteEntry());
    SetEntry(index, via, to);
}

size_t Route::FreeIndex() const {
    size_t index = entries.size();
    while (index > 0 && entries[index - 1].isArrival) --index;
    return index;
}

bool Route::SetEntry(size_t index, const std::string& via, NavObject* to) {
    Guard guard(lock);
    if (index >= entries.size()) return false;
    RouteEntry& entry = entries[index];
    entry.via = via;
    entry.to = to;
    // An empty via makes a DIRECT; the marker flag is cleared because BuildEntries skips marker
    // entries.
    entry.isDirect = via.empty() ? 1 : 0;
    entry.isDiscontinuity = 0;
    built = 0;
    return true;
}

bool Route::DeleteEntry(size_t index) {
    Guard guard(lock);
    if (index >= entries.size()) return false;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    built = 0;
    return true;
}

namespace {

/// The entry that starts after the break at that index of the flattened legs, or false.
bool GapOwner(const Route& route, size_t allLegIndex, size_t* owner) {
    // Only a null leg is a break. Its rank among the null legs picks the owner: in [A, null, B,
    // null, C] index 3 is break 1, so the owner is the second entry Flatten records.
    if (allLegIndex >= route.allLegs.size() || route.allLegs[allLegIndex].fix) return false;
    size_t gap = 0;
    for (size_t i = 0; i < allLegIndex; ++i)
        if (!route.allLegs[i].fix) ++gap;
    std::vector<size_t> owners;
    (void)RouteBuilder::Flatten(route.entries, nullptr, &owners);
    if (gap >= owners.size()) return false;
    *owner = owners[gap];
    return true;
}

/// True for the first STAR or approach line: the free line in front of it is where the pilot
/// joins the route to it.
bool FirstArrival(const Route& route, size_t index) {
    return route.entries[index].isArrival && (index == 0 || !route.entries[index - 1].isArrival);
}

}  // namespace

bool Route::CloseDiscontinuity(size_t allLegIndex) {
    Guard guard(lock);
    size_t owner = 0;
    if (!GapOwner(*this, allLegIndex, &owner)) return false;
    const RouteEntry& entry = entries[owner];
    if (!entry.isProcedure) {
        // A pilot's line that has legs is left as it is, and the call fails.
        if (!entry.entryLegs.empty()) return false;
        // An airway that cannot be flown still names where the route goes on.
        if (entry.to && !entry.isDirect) return SetEntry(owner, "", entry.to);
        // A line with no legs and no airway exit is removed.
        return DeleteEntry(owner);
    }
    // Only the first arrival line can be joined, from the free line before it; a later arrival
    // line, such as an approach after a STAR, fails.
    if (!FirstArrival(*this, owner) || entry.entryLegs.empty()) return false;
    NavObject* first = entry.entryLegs.front().fix;
    // A first fix at (0, 0) counts as one without a position, so no DIRECT is made to it.
    if (!first || (first->latitude == 0.0 && first->longitude == 0.0)) return false;
    // AppendEntry puts the DIRECT at the free line, just before the first arrival line, so its fix
    // leads into the STAR or approach.
    AppendEntry("", first);
    return true;
}

bool Route::FillDiscontinuity(size_t allLegIndex, NavObject* fix) {
    Guard guard(lock);
    size_t owner = 0;
    if (!fix || !GapOwner(*this, allLegIndex, &owner)) return false;
    // For a procedure line the fix goes on the free line, never inside the procedure.
    if (entries[owner].isProcedure) {
        if (!FirstArrival(*this, owner)) return false;
        AppendEntry("", fix);
        return true;
    }
    // For a pilot's line the new DIRECT takes the owner's index and pushes the owner down one row,
    // filling the break in front of it.
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(owner), RouteEntry());
    return SetEntry(owner, "", fix);
}

void Route::SetHold(const RouteHold& newHold) {
    Guard guard(lock);
    hold = newHold;
    built = 0;
}

void Route::Activate() {
    Guard guard(lock);
    status = kRouteActivated;
    built = 0;
}

// Only the RouteImage base is copied; entries, allLegs, hold and built stay behind.
void Route::CopyImage(RouteImage* out) const {
    if (!out) return;
    Guard guard(lock);
    *out = static_cast<const RouteImage&>(*this);
}

void Route::CopyFrom(const Route& other) {
    if (&other == this) return;
    // The base part is assigned, then the fields Route adds; the mutex is not copied, so each
    // route keeps its own.
    static_cast<RouteImage&>(*this) = static_cast<const RouteImage&>(other);
    built = other.built;
    entries = other.entries;
    allLegs = other.allLegs;
    hold = other.hold;
}

void Execute(Route* modified, Route* active) {
    // Execute and Erase both lock modified then active, so the two cannot deadlock against each
    // other.
    Guard first(modified->lock);
    Guard second(active->lock);
    // Status and active leg are set on the modified route before the copy, so the active route
    // receives them too.
    modified->status = kRouteExecuted;
    modified->activeLegIndex = 0;
    active->CopyFrom(*modified);
}

void Erase(Route* modified, Route* active) {
    Guard first(modified->lock);
    Guard second(active->lock);
    // The modified route takes everything from the active route, status and built flag included,
    // which drops its pending edits.
    modified->CopyFrom(*active);
}

bool RoutesEqual(const Route& a, const Route& b) {
    // Everything EXEC would carry over counts: selections, names and every leg list.
    if (a.departure != b.departure || a.arrival != b.arrival || a.flightNumber != b.flightNumber ||
        a.companyRoute != b.companyRoute || a.hold != b.hold)
        return false;
    // Sizes are checked first so the loops below index both routes in range; status, active leg
    // and built are never compared.
    if (a.entries.size() != b.entries.size() || a.allLegs.size() != b.allLegs.size() ||
        a.legs.size() != b.legs.size())
        return false;
    for (size_t i = 0; i < a.entries.size(); ++i) {
        if (!SameEntry(a.entries[i], b.entries[i])) return false;
    }
    for (size_t i = 0; i < a.allLegs.size(); ++i) {
        if (a.allLegs[i] != b.allLegs[i]) return false;
    }
    for (size_t i = 0; i < a.legs.size(); ++i) {
        if (a.legs[i] != b.legs[i]) return false;
    }
    return true;
}

bool IsModified(const Route& modified, const Route& active) {
    Guard first(modified.lock);
    Guard second(active.lock);
    // Until a route has been executed, nothing shows as modified, however the two routes differ.
    return active.status == kRouteExecuted && !RoutesEqual(modified, active);
}

std::vector<int64_t> FlattenedIndices(const Route& route) {
    std::vector<int64_t> sources;
    (void)RouteBuilder::DisplayLegs(route.departure, route.allLegs, &sources);
    return sources;
}

bool ReferenceElevation(const Route& route, double latitudeDeg, double longitudeDeg, float* elevationFt) {
    const Airport* origin = route.departure.airport;
    const Airport* destination = route.arrival.airport;
    // The origin is the default; the destination replaces it only when strictly nearer, so a tie
    // keeps the origin.
    const Airport* nearer = origin;
    if (!origin) {
        nearer = destination;
    } else if (destination) {
        double toOrigin = RouteGeometry::DistanceNm(latitudeDeg, longitudeDeg, origin->latitude, origin->longitude);
        double toDestination =
            RouteGeometry::DistanceNm(latitudeDeg, longitudeDeg, destination->latitude, destination->longitude);
        if (toDestination < toOrigin) nearer = destination;
    }
    if (!nearer) return false;
    // A null elevationFt is allowed; the result then only says whether an airport was found.
    if (elevationFt) *elevationFt = nearer->elevation;
    return true;
}
