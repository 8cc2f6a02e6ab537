// KOV's navigation database: the object list with its airport set and position index, the
// airways, the lookups the pages use, the load sequence and the background procedure loads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "plugins/kov/navdata/airport_set.h"
#include "plugins/kov/navdata/lockable_shared.h"
#include "plugins/kov/navdata/navigation_database_loader.h"
#include "plugins/kov/navdata/object_arena.h"
#include "plugins/kov/navdata/position_index.h"
#include "plugins/kov/navdata/procedure_loads.h"
#include "varnel/i_gleanix.h"
#include "varnel/navaid.h"
#include "varnel/navigation_database.h"
#include "varnel/waypoint.h"

/// Asks the bus for block 64; true and a non-null pointer when Gleanix is there.
using GleanixRequest = std::function<bool(IGleanix** out)>;

class NavigationDatabaseImpl : public NavigationDatabase, public LockableShared {
public:
    /// A database with the text loader, reading textPath and handing primaryPath to Gleanix.
    NavigationDatabaseImpl(std::string primaryPathValue, std::string textPathValue,
                           std::shared_ptr<INavigationDatabaseLoader> loaderValue);
    virtual ~NavigationDatabaseImpl();
    NavigationDatabaseImpl(const NavigationDatabaseImpl&) = delete;
    NavigationDatabaseImpl& operator=(const NavigationDatabaseImpl&) = delete;

    Airport* FindAirport(const char* ident) override;
    Runway* FindRunway(Airport* airport, const char* designator) override;
    Parking* FindParking(Airport* airport, const char* ident) override;
    std::vector<NavObject*>& GetObjects() override { return objects; }
    std::vector<Airway*>& GetAirways() override { return airways; }
    void Lock() override { LockExclusive(); }
    void Unlock() override { UnlockExclusive(); }
    void AddObject(NavObject* object) override;

    std::vector<Waypoint*> FindWaypoints(const char* ident);
    std::vector<Navaid*> FindNavaids(const char* ident);
    /// The airport alone if the ident names one, else waypoints then navaids.
    std::vector<NavObject*> FindFixes(const char* ident);
    /// Exact ident and bit-identical coordinates, or null. Lock held (the first call after a
    /// cache read indexes the objects).
    NavObject* FindObjectAt(const std::string& ident, double latitude, double longitude);
    /// The object at exactly that position, else the nearest one with exactly that ident
    /// within maxNm, or null. The first call indexes the objects by ident. Lock held.
    NavObject* FindNearObject(const std::string& ident, double latitude, double longitude, double maxNm);
    std::vector<Airway*> FindAirways(const char* name);
    /// The first segment end named ident on the airways of that name, or null.
    NavObject* FindAirwayFix(const char* airwayName, const char* ident);

    /// Cache, else scenery plus text files (then writes the cache). Start-up thread.
    bool Load(const GleanixRequest& gleanix);
    /// Reads the airport's procedures unless it has them, logging the time taken.
    void LoadProcedures(Airport* airport);
    /// LoadProcedures with the log line left to the returned report (null when nothing was read).
    ProcedureLoads::Report ReadProcedures(Airport* airport);
    /// LoadProcedures on a new thread unless one for the airport is running or its file failed
    /// as it is now; finished loads are joined here and at every step, the rest by Unload.
    void LoadProceduresAsync(Airport* airport);
    /// Waits for procedure loads and frees every object and airway.
    void Unload();

    /// Empties the object list, airways, indexes and header strings without logging.
    void Clear();
    /// Puts an airport into the airport set, without touching the object list. The position
    /// index catches up on its next lookup.
    void IndexObject(NavObject* object);
    /// Room for count more objects in the list and the indexes.
    void Reserve(size_t count);
    /// Appends (and indexes) objects and airways that live in the arena, which the database
    /// keeps until Clear; their runways, parking spots and segments live there too. The
    /// airports are those among the objects, in list order, so that none is looked at again.
    /// Into an empty database the lists are taken over as they are, not copied.
    void AdoptArenaLoad(ObjectArena arena, std::vector<NavObject*> loadedObjects,
                        const std::vector<Airport*>& loadedAirports, std::vector<Airway*> loadedAirways);
    /// Runs the destructors of an arena object (an airport's runways and parking spots
    /// included) without freeing its memory.
    static void DestroyInArena(NavObject* object);
    static void DestroyInArena(Airway* airway);

    /// When set, the loads give up soon after it becomes true (shut-down). Start-up thread.
    const std::atomic<bool>* cancel = nullptr;
    bool LoadCancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    /// Great-circle distance in nautical miles between two positions in degrees.
    static double DistanceNm(double lat1, double lon1, double lat2, double lon2);

    /// 10: the cache starts with the sources it was built from.
    const uint32_t binaryVersion = 10;
    /// The background procedure loads: one per airport at a time, joined when done.
    ProcedureLoads procedureThreads;
    std::shared_ptr<INavigationDatabaseLoader> loader;
    std::string primaryPath;
    std::string textPath;

private:
    enum class PrimaryResult { kLoaded, kNoExtractor, kFailed };
    PrimaryResult LoadPrimary(const GleanixRequest& gleanix);

    std::vector<NavObject*> objects;
    PositionIndex positionIndex;
    /// Objects [0, positionIndexed) are in the position index; loads leave it behind.
    size_t positionIndexed = 0;
    void CatchUpPositionIndex();
    AirportSet airportSet;
    std::vector<Airway*> airways;
    /// Objects by exact ident, built on the first FindNearObject and kept up by AddObject.
    std::unordered_multimap<std::string, NavObject*> identIndex;
    bool identIndexBuilt = false;
    /// Arena loads: the arena and the ranges of objects and airways that live in it.
    struct ArenaLoad {
        ObjectArena arena;
        size_t firstObject = 0, objectCount = 0;
        size_t firstAirway = 0, airwayCount = 0;
    };
    std::vector<ArenaLoad> arenaLoads;
};

/// Objects the pilot defines on the NAV DATA pages.
class SupplementalDatabase : public NavigationDatabaseImpl {
public:
    SupplementalDatabase() : NavigationDatabaseImpl("", "", nullptr) {}
    const char* const supplementalDate = "OCT 21/16";
};
