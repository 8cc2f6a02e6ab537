// The database's object list, indexes and lookups, and its unload.
#include "plugins/kov/navdata/navigation_database_impl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "plugins/kov/navdata/nav_hash.h"
#include "shared/debug/debug.h"

namespace {

std::string Upper(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

NavigationDatabaseImpl::NavigationDatabaseImpl(std::string primaryPathValue, std::string textPathValue,
                                               std::shared_ptr<INavigationDatabaseLoader> loaderValue)
    : loader(std::move(loaderValue)), primaryPath(std::move(primaryPathValue)), textPath(std::move(textPathValue)) {}

NavigationDatabaseImpl::~NavigationDatabaseImpl() {
    {
        std::lock_guard<std::mutex> guard(threadLock);
        for (ProcedureThread& record : procedureThreads) {
            if (record.thread.joinable()) record.thread.join();
        }
        procedureThreads.clear();
    }
    Clear();
}

size_t NavigationDatabaseImpl::UpperHash::operator()(const std::string& upperIdent) const {
    return NavHash::Fnv1a(upperIdent.data(), upperIdent.size());
}

Airport* NavigationDatabaseImpl::FindAirport(const char* ident) {
    if (!ident) return nullptr;
    auto found = airportSet.find(Upper(ident));
    return found == airportSet.end() ? nullptr : AsAirport(found->second);
}

Runway* NavigationDatabaseImpl::FindRunway(Airport* airport, const char* designator) {
    if (!airport || !designator) return nullptr;
    for (Runway* runway : airport->runways) {
        if (NavHash::EqualNoCase(runway->ident.c_str(), designator)) return runway;
    }
    return nullptr;
}

Parking* NavigationDatabaseImpl::FindParking(Airport* airport, const char* ident) {
    if (!airport || !ident) return nullptr;
    for (Parking* parking : airport->parkings) {
        if (NavHash::EqualNoCase(parking->ident.c_str(), ident)) return parking;
    }
    return nullptr;
}

void NavigationDatabaseImpl::AddObject(NavObject* object) {
    if (!object) return;
    objects.push_back(object);
    IndexObject(object);
}

void NavigationDatabaseImpl::IndexObject(NavObject* object) {
    positionIndex.Insert(object);
    if (Airport* airport = AsAirport(object)) airportSet.emplace(Upper(airport->ident.c_str()), airport);
}

void NavigationDatabaseImpl::Reserve(size_t count) {
    objects.reserve(objects.size() + count);
    positionIndex.Reserve(positionIndex.Size() + count);
}

std::vector<Waypoint*> NavigationDatabaseImpl::FindWaypoints(const char* ident) {
    std::vector<Waypoint*> found;
    if (!ident) return found;
    for (NavObject* object : objects) {
        Waypoint* waypoint = AsWaypoint(object);
        if (waypoint && NavHash::EqualNoCase(waypoint->ident.c_str(), ident)) found.push_back(waypoint);
    }
    return found;
}

std::vector<Navaid*> NavigationDatabaseImpl::FindNavaids(const char* ident) {
    std::vector<Navaid*> found;
    if (!ident) return found;
    for (NavObject* object : objects) {
        Navaid* navaid = AsNavaid(object);
        if (navaid && NavHash::EqualNoCase(navaid->ident.c_str(), ident)) found.push_back(navaid);
    }
    return found;
}

std::vector<NavObject*> NavigationDatabaseImpl::FindFixes(const char* ident) {
    if (Airport* airport = FindAirport(ident)) return {airport};
    std::vector<NavObject*> found;
    for (Waypoint* waypoint : FindWaypoints(ident)) found.push_back(waypoint);
    for (Navaid* navaid : FindNavaids(ident)) found.push_back(navaid);
    return found;
}

NavObject* NavigationDatabaseImpl::FindObjectAt(const std::string& ident, double latitude, double longitude) {
    return positionIndex.Find(ident, latitude, longitude);
}

std::vector<Airway*> NavigationDatabaseImpl::FindAirways(const char* name) {
    std::vector<Airway*> found;
    if (!name) return found;
    for (Airway* airway : airways) {
        if (NavHash::EqualNoCase(airway->name.c_str(), name)) found.push_back(airway);
    }
    return found;
}

NavObject* NavigationDatabaseImpl::FindAirwayFix(const char* airwayName, const char* ident) {
    if (!ident) return nullptr;
    for (Airway* airway : FindAirways(airwayName)) {
        for (AirwaySegment* segment : airway->segments) {
            if (segment->to && NavHash::EqualNoCase(segment->to->ident.c_str(), ident)) return segment->to;
        }
    }
    return nullptr;
}

double NavigationDatabaseImpl::DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthRadiusNm = 3441.0353971260033;
    constexpr double kDegToRad = 0.017453292519943295;
    double phi1 = lat1 * kDegToRad;
    double phi2 = lat2 * kDegToRad;
    double dPhi = (lat2 - lat1) * kDegToRad;
    double dLambda = (lon2 - lon1) * kDegToRad;
    double s = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2.0 * kEarthRadiusNm * std::asin(std::sqrt(std::min(1.0, s)));
}

void NavigationDatabaseImpl::Clear() {
    positionIndex.Clear();
    airportSet.clear();
    for (NavObject*& object : objects) {
        delete object;  // an airport frees its runways, parking spots and procedures
        object = nullptr;
    }
    objects.clear();
    for (Airway* airway : airways) delete airway;
    airways.clear();
    databaseId.clear();
    dateRange.clear();
}

void NavigationDatabaseImpl::Unload() {
    Log(kLogInfo, "KOV DB", "Unloading KOV database");
    {
        std::lock_guard<std::mutex> guard(threadLock);
        for (ProcedureThread& record : procedureThreads) {
            if (record.thread.joinable()) record.thread.join();
        }
        procedureThreads.clear();
    }
    // Under the database lock: a reader on another thread (the instructor station's server)
    // finishes its lookup first, or sees the database empty.
    LockExclusive();
    Clear();
    UnlockExclusive();
}
