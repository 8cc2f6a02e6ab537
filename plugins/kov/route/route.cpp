// The route's editing operations, EXEC and ERASE, the comparison behind "MOD", the image copy
// of block 7 and the reference elevation.
#include "plugins/kov/route/route.h"

#include "plugins/kov/route/procedure_runways.h"
#include "plugins/kov/route/route_geometry.h"
#include "varnel/airport.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

bool SameEntry(const RouteEntry& a, const RouteEntry& b) {
    if (a.via != b.via || a.from != b.from || a.to != b.to || a.entryLegs.size() != b.entryLegs.size()) return false;
    for (size_t i = 0; i < a.entryLegs.size(); ++i) {
        const RouteLeg& x = a.entryLegs[i];
        const RouteLeg& y = b.entryLegs[i];
        if (x.fix != y.fix || x.speedConstraint != y.speedConstraint || x.altitudeConstraint != y.altitudeConstraint)
            return false;
    }
    return true;
}

}  // namespace

void Route::SetOrigin(Airport* airport) {
    Guard guard(lock);
    departure = TerminalSelection();
    arrival = TerminalSelection();
    flightNumber.clear();
    companyRoute.clear();
    status = kRouteNotActivated;
    legs.clear();
    activeLegIndex = 0;
    entries.clear();
    allLegs.clear();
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
    if (text.size() > 8) return false;
    Guard guard(lock);
    flightNumber = text;
    built = 0;
    return true;
}

void Route::AppendEntry(const std::string& via, NavObject* to) {
    Guard guard(lock);
    entries.emplace_back();
    SetEntry(entries.size() - 1, via, to);
}

bool Route::SetEntry(size_t index, const std::string& via, NavObject* to) {
    Guard guard(lock);
    if (index >= entries.size()) return false;
    RouteEntry& entry = entries[index];
    entry.via = via;
    entry.to = to;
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

void Route::Activate() {
    Guard guard(lock);
    status = kRouteActivated;
    built = 0;
}

void Route::CopyImage(RouteImage* out) const {
    if (!out) return;
    Guard guard(lock);
    *out = static_cast<const RouteImage&>(*this);
}

void Route::CopyFrom(const Route& other) {
    if (&other == this) return;
    static_cast<RouteImage&>(*this) = static_cast<const RouteImage&>(other);
    built = other.built;
    entries = other.entries;
    allLegs = other.allLegs;
}

void Execute(Route* modified, Route* active) {
    Guard first(modified->lock);
    Guard second(active->lock);
    modified->status = kRouteExecuted;
    modified->activeLegIndex = 0;
    active->CopyFrom(*modified);
}

void Erase(Route* modified, Route* active) {
    Guard first(modified->lock);
    Guard second(active->lock);
    modified->CopyFrom(*active);
}

bool RoutesEqual(const Route& a, const Route& b) {
    // Everything EXEC would carry over counts: selections, names and every leg list.
    if (a.departure != b.departure || a.arrival != b.arrival || a.flightNumber != b.flightNumber ||
        a.companyRoute != b.companyRoute)
        return false;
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
    return active.status == kRouteExecuted && !RoutesEqual(modified, active);
}

bool ReferenceElevation(const Route& route, double latitudeDeg, double longitudeDeg, float* elevationFt) {
    const Airport* origin = route.departure.airport;
    const Airport* destination = route.arrival.airport;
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
    if (elevationFt) *elevationFt = nearer->elevation;
    return true;
}
