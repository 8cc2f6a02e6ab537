// A flight plan as KOV holds it: the route image other plug-ins see, plus the route entries
// (airways, DIRECT legs, generated procedure and discontinuity lines) and the flattened legs.
// The editing operations, EXEC/ERASE, the comparison behind "MOD" and the rebuild live here.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "varnel/data_routes.h"

class NavigationDatabaseImpl;

/// One line of the route.
struct RouteEntry {
    uint8_t isDirect = 0;             ///< 1: DIRECT to `to`; 0: along the airway `via`
    uint8_t isProcedure = 0;          ///< 1: made from a SID, STAR or approach by the rebuild
    uint8_t discontinuityBefore = 0;  ///< 1: the route does not join up where this entry starts
    uint8_t isDiscontinuity = 0;      ///< 1: a discontinuity marker made by the rebuild
    /// With isProcedure: a STAR or approach line. These close the route, after the pilot's free line.
    uint8_t isArrival = 0;
    /// Airway name, procedure name ("SID.TRANSITION"), or empty for DIRECT.
    std::string via;
    std::vector<RouteLeg> entryLegs;
    NavObject* from = nullptr;  ///< the previous entry's `to` (not owned)
    NavObject* to = nullptr;    ///< the fix the entry ends at (not owned)
};

/// A holding pattern the pilot put at a fix of the route.
struct RouteHold {
    NavObject* fix = nullptr;       ///< null: no hold (not owned)
    float inboundCourseDeg = 0.0f;  ///< true course flown into the fix
    uint8_t turnLeft = 0;           ///< 0 right turns, 1 left turns
    float legTimeMin = 1.0f;        ///< minutes of the inbound leg
    bool operator==(const RouteHold& other) const {
        return fix == other.fix && inboundCourseDeg == other.inboundCourseDeg && turnLeft == other.turnLeft &&
               legTimeMin == other.legTimeMin;
    }
    bool operator!=(const RouteHold& other) const { return !(*this == other); }
};

class Route : public RouteImage {
public:
    Route() = default;
    Route(const Route&) = delete;
    Route& operator=(const Route&) = delete;

    /// Guards every field. Recursive: pages hold it around handlers that edit the route.
    mutable std::recursive_mutex lock;
    /// 1 when the leg lists match the selections; every edit clears it.
    uint8_t built = 0;
    /// The route entries, the generated ones included.
    std::vector<RouteEntry> entries;
    /// The flattened legs; a null fix marks a discontinuity.
    std::vector<RouteLeg> allLegs;
    /// The hold the pilot entered; it goes when its fix leaves the route.
    RouteHold hold;

    // Edits. Each takes the lock and clears `built`.

    /// Empties the whole route, then sets the origin. The caller starts the procedure load.
    void SetOrigin(Airport* airport);
    /// Sets the destination and clears its runway, procedures and transitions.
    void SetDestination(Airport* airport);
    /// Sets the departure runway; a SID that does not serve it goes, with its transition.
    /// True when it went.
    bool SetDepartureRunway(Runway* runway);
    void SetDepartureProcedures(Runway* runway, Procedure* sid, Procedure* transition);
    void SetArrivalProcedures(Runway* runway, Procedure* star, Procedure* starTransition, Procedure* approach,
                              Procedure* approachTransition);
    /// False (and no change) for text longer than 8 characters.
    [[nodiscard]] bool SetFlightNumber(const std::string& text);
    /// Adds a pilot's line at the end of the en-route lines, in front of the STAR and approach.
    void AppendEntry(const std::string& via, NavObject* to);
    /// Index of the pilot's free line: after the SID and the pilot's lines, before the arrival
    /// lines. The caller holds the lock.
    size_t FreeIndex() const;
    /// False when index is not an entry.
    bool SetEntry(size_t index, const std::string& via, NavObject* to);
    /// False when index is not an entry.
    bool DeleteEntry(size_t index);
    /// Replaces the hold (an empty record removes it).
    void SetHold(const RouteHold& newHold);
    /// Status 1: activated, waiting for EXEC.
    void Activate();
    /// Closes the break at that index of `allLegs` (a null leg): an airway that cannot be flown
    /// becomes a DIRECT to its exit, a line without an exit goes, and a STAR that does not join
    /// gets a DIRECT to its first fix on the free line. False (and no change) when the index is
    /// no break or nothing the pilot could type closes it (an approach after a STAR's vectors).
    /// Works on the built entries; the caller rebuilds first.
    bool CloseDiscontinuity(size_t allLegIndex);
    /// Puts a DIRECT to the fix into the break at that index of `allLegs`, in front of the line
    /// that starts after it. False as for CloseDiscontinuity.
    bool FillDiscontinuity(size_t allLegIndex, NavObject* fix);

    /// Rebuilds the leg lists from the selections and entries unless `built` is set. Takes the
    /// lock only to copy the inputs and to store the results, which are dropped when an edit
    /// came in meanwhile. database may be null (airway entries then find nothing).
    void Rebuild(NavigationDatabaseImpl* database);

    /// Copies the image part under the lock (block 7).
    void CopyImage(RouteImage* out) const;
    /// Every field but the lock; the caller holds both locks.
    void CopyFrom(const Route& other);
};

/// EXEC: status 2 and active leg 0 on the modified route, then the modified over the active.
/// Takes the modified route's lock, then the active route's.
void Execute(Route* modified, Route* active);
/// ERASE: the active route over the modified route (same lock order).
void Erase(Route* modified, Route* active);
/// Same selections of both terminals, flight number and company route, same entries (via,
/// legs' fixes and constraints, from, to), equal flattened and display legs, and the same hold. The caller
/// holds both locks.
bool RoutesEqual(const Route& a, const Route& b);
/// True when the active route is executed and the two differ ("MOD"). Takes both locks.
bool IsModified(const Route& modified, const Route& active);

/// For each leg of `legs`, the index in `allLegs` of the same leg: `legs` leaves out the breaks
/// and the fixes without a position, so the two lists are not indexed alike. -1 for the origin
/// when `allLegs` does not begin with it. The caller holds the route's lock.
std::vector<int64_t> FlattenedIndices(const Route& route);

/// Elevation in feet of whichever of the route's origin and destination is nearer to the
/// position (the origin on a tie or without destination). False without either airport.
/// The caller holds the route's lock.
bool ReferenceElevation(const Route& route, double latitudeDeg, double longitudeDeg, float* elevationFt);
