// The database's object list, indexes and lookups, and its unload.
#include "plugins/kov/navdata/navigation_database_impl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "plugins/kov/navdata/nav_hash.h"
#include "shared/debug/debug.h"
#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"
#include "varnel/navigation_database_lock.h"

// The paths are kept exactly as given. Load appends file names directly to textPath (e.g.
// "bin.nd"), so textPath must end in a separator.
NavigationDatabaseImpl::NavigationDatabaseImpl(std::string primaryPathValue, std::string textPathValue,
                                               std::shared_ptr<INavigationDatabaseLoader> loaderValue)
    : loader(std::move(loaderValue)), primaryPath(std::move(primaryPathValue)), textPath(std::move(textPathValue)) {}

// Procedure tasks use this database, so they are joined before any object is freed.
NavigationDatabaseImpl::~NavigationDatabaseImpl() {
    procedureThreads.JoinAll();
    Clear();
}

Airport* NavigationDatabaseImpl::FindAirport(const char* ident) {
    if (!ident) return nullptr;
    return airportSet.Find(ident);
}

// The search is linear and ignores case; the first matching runway in list order is returned.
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

// A null object is ignored. The airport set is updated at once, and the ident index only once it
// exists. The position index catches up on the next FindObjectAt.
void NavigationDatabaseImpl::AddObject(NavObject* object) {
    if (!object) return;
    objects.push_back(object);
    IndexObject(object);
    if (identIndexBuilt) identIndex.emplace(object->ident, object);
}

void NavigationDatabaseImpl::IndexObject(NavObject* object) {
    if (Airport* airport = AsAirport(object)) airportSet.Insert(airport);
}

void NavigationDatabaseImpl::CatchUpPositionIndex() {
    // Objects join the position index in list order, so the first of two at one key stays.
    // Filled on the first lookup after objects were added, the table is sized once for all
    // of them instead of doubling (and touching fresh pages) all through a scenery load.
    if (positionIndexed == objects.size()) return;
    positionIndex.Reserve(objects.size());
    // positionIndexed counts objects already inserted; e.g. with 100 indexed and 130 listed,
    // objects 100 to 129 are added.
    for (; positionIndexed < objects.size(); ++positionIndexed) positionIndex.Insert(objects[positionIndexed]);
}

// Room is made for count objects beyond those already present, in both the list and the position
// index.
void NavigationDatabaseImpl::Reserve(size_t count) {
    objects.reserve(objects.size() + count);
    positionIndex.Reserve(positionIndex.Size() + count);
}

// Every object is scanned in list order with a case-insensitive compare, so the cost grows with
// the whole database.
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

// An airport with this ident hides waypoints and navaids of the same name: only the airport is
// returned. Otherwise the result is waypoints first, then navaids. A null ident gives an empty
// result.
std::vector<NavObject*> NavigationDatabaseImpl::FindFixes(const char* ident) {
    if (Airport* airport = FindAirport(ident)) return {airport};
    std::vector<NavObject*> found;
    for (Waypoint* waypoint : FindWaypoints(ident)) found.push_back(waypoint);
    for (Navaid* navaid : FindNavaids(ident)) found.push_back(navaid);
    return found;
}

NavObject* NavigationDatabaseImpl::FindObjectAt(const std::string& ident, double latitude, double longitude) {
    CatchUpPositionIndex();
    return positionIndex.Find(ident, latitude, longitude);
}

// An exact ident-and-position hit wins. Otherwise the nearest object with that ident within maxNm
// is returned. Because the comparison is <=, a later entry at an equal distance replaces an
// earlier one. A negative maxNm leaves only the exact hit.
NavObject* NavigationDatabaseImpl::FindNearObject(const std::string& ident, double latitude, double longitude,
                                                  double maxNm) {
    if (NavObject* exact = FindObjectAt(ident, latitude, longitude)) return exact;
    // The ident index is built on first need. After that, AddObject and AdoptArenaLoad keep it
    // current, and Clear drops it.
    if (!identIndexBuilt) {
        identIndex.reserve(objects.size());
        for (NavObject* object : objects) identIndex.emplace(object->ident, object);
        identIndexBuilt = true;
    }
    NavObject* nearest = nullptr;
    double nearestNm = maxNm;
    auto range = identIndex.equal_range(ident);
    for (auto it = range.first; it != range.second; ++it) {
        double distanceNm = DistanceNm(latitude, longitude, it->second->latitude, it->second->longitude);
        if (distanceNm <= nearestNm) {
            nearest = it->second;
            nearestNm = distanceNm;
        }
    }
    return nearest;
}

std::vector<Airway*> NavigationDatabaseImpl::FindAirways(const char* name) {
    std::vector<Airway*> found;
    if (!name) return found;
    for (Airway* airway : airways) {
        if (NavHash::EqualNoCase(airway->name.c_str(), name)) found.push_back(airway);
    }
    return found;
}

// Every airway with this name is searched, but only the to end of each segment is compared with
// ident.
NavObject* NavigationDatabaseImpl::FindAirwayFix(const char* airwayName, const char* ident) {
    if (!ident) return nullptr;
    for (Airway* airway : FindAirways(airwayName)) {
        for (AirwaySegment* segment : airway->segments) {
            if (segment->to && NavHash::EqualNoCase(segment->to->ident.c_str(), ident)) return segment->to;
        }
    }
    return nullptr;
}

// Passing the earth radius in nautical miles makes the distance come out in nautical miles.
double NavigationDatabaseImpl::DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    return Geo::Distance(lat1, lon1, lat2, lon2, Geo::kEarthRadiusNm);
}

// The arena and the index ranges of its objects and airways are recorded so Clear can destroy them
// in place instead of deleting them. The first index is taken before appending; e.g. with 200
// objects listed, a load of 50 owns indexes 200 to 249.
void NavigationDatabaseImpl::AdoptArenaLoad(ObjectArena arena, std::vector<NavObject*> loadedObjects,
                                            const std::vector<Airport*>& loadedAirports,
                                            std::vector<Airway*> loadedAirways) {
    ArenaLoad load;
    load.arena = std::move(arena);
    load.firstObject = objects.size();
    load.objectCount = loadedObjects.size();
    load.firstAirway = airways.size();
    load.airwayCount = loadedAirways.size();
    arenaLoads.push_back(std::move(load));
    // The position index follows on the first lookup (procedure fixes, on their own thread):
    // a start from the cache has no use for it. A fresh start's list is the load's own: a
    // copy would touch as many new pages again.
    if (objects.empty())
        objects = std::move(loadedObjects);
    else
        objects.insert(objects.end(), loadedObjects.begin(), loadedObjects.end());
    // The set is grown once for the whole load instead of once per insert.
    airportSet.Reserve(airportSet.Size() + loadedAirports.size());
    for (Airport* airport : loadedAirports) airportSet.Insert(airport);
    if (identIndexBuilt) {
        // Only the newly appended objects are added, starting at the load's first index.
        for (size_t i = arenaLoads.back().firstObject; i < objects.size(); ++i) identIndex.emplace(objects[i]->ident, objects[i]);
    }
    if (airways.empty())
        airways = std::move(loadedAirways);
    else
        airways.insert(airways.end(), loadedAirways.begin(), loadedAirways.end());
}

// Arena memory is not freed one object at a time, so destructors are called directly. The runway
// and parking lists are emptied first so the airport's destructor does not free them again.
void NavigationDatabaseImpl::DestroyInArena(NavObject* object) {
    if (Airport* airport = AsAirport(object)) {
        for (Runway* runway : airport->runways) runway->~Runway();
        for (Parking* parking : airport->parkings) parking->~Parking();
        airport->runways.clear();
        airport->parkings.clear();
    }
    object->~NavObject();  // procedures, on the heap, go with the airport
}

// The segments are cleared first so the airway's destructor does not release them.
void NavigationDatabaseImpl::DestroyInArena(Airway* airway) {
    airway->segments.clear();  // plain records in the arena
    airway->~Airway();
}

// The indexes are dropped before objects are destroyed, so none is left pointing at freed memory.
void NavigationDatabaseImpl::Clear() {
    positionIndex.Clear();
    positionIndexed = 0;
    airportSet.Clear();
    identIndex.clear();
    identIndexBuilt = false;
    auto inArena = [this](size_t i, bool airway) {
        for (const ArenaLoad& load : arenaLoads) {
            size_t first = airway ? load.firstAirway : load.firstObject;
            size_t count = airway ? load.airwayCount : load.objectCount;
            // The test i - first < count avoids adding first and count; e.g. with first 200 and
            // count 50, index 249 is inside and 250 is not.
            if (i >= first && i - first < count) return true;
        }
        return false;
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        // Each entry is set to null once destroyed, and a null entry is skipped.
        if (!objects[i]) continue;
        if (inArena(i, false))
            DestroyInArena(objects[i]);
        else
            delete objects[i];  // an airport frees its runways, parking spots and procedures
        objects[i] = nullptr;
    }
    objects.clear();
    for (size_t i = 0; i < airways.size(); ++i) {
        if (inArena(i, true))
            DestroyInArena(airways[i]);
        else
            delete airways[i];
    }
    airways.clear();
    arenaLoads.clear();
    databaseId.clear();
    dateRange.clear();
}

// Procedure tasks are joined first so none adds procedures while objects are being freed.
void NavigationDatabaseImpl::Unload() {
    Log(kLogInfo, "KOV DB", "Unloading KOV database");
    procedureThreads.JoinAll();
    // Under the database lock: a reader on another thread (the instructor station's server)
    // finishes its lookup first, or sees the database empty.
    NavigationDatabaseLock locked(this);
    Clear();
}
