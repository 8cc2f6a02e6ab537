// What the control display units need from the flight-management core. The core implements it;
// tests provide a fake. Every call but IsInitialised comes from the simulation thread.
#pragma once

#include <cstdint>
#include <string>

class Airport;
class NavigationDatabase;
class NavigationDatabaseImpl;
class Route;
struct DataAirData;
struct DataAirspeed;
struct DataFlightManagement;
struct DataGpsPosition;
struct DataIrsPosition;
struct DataYAD;

namespace PEX {

struct VnavState;

class ICore {
public:
    virtual ~ICore() = default;

    /// True once the start-up thread has finished (the core's `initialised`). Called from any
    /// thread (screen copies), so it must read an atomic flag.
    virtual bool IsInitialised() const = 0;

    /// Display control panel of a side (block 39 for side 0, 40 for side 1), or null.
    virtual const DataYAD* FetchDisplayPanel(int32_t side) = 0;
    /// The panel's display mode (3 is plan mode).
    virtual int32_t DisplayPanelMode(const DataYAD& panel) = 0;
    /// Under the modified route's lock: when its legs are not empty and the leg at
    /// activeLegIndex + step has a fix, stores its position (degrees) and returns true.
    virtual bool MapCentreFix(int32_t step, double* latitudeDeg, double* longitudeDeg) = 0;

    /// Under both route locks: the modified route's status is 1 or 2 and either the active
    /// route's status is 0, or it is 2 and the two routes differ.
    virtual bool RouteAwaitsExec() = 0;
    /// Makes the modified route the active one.
    virtual void ExecuteRoute() = 0;

    /// The navigation database, or null while there is none.
    virtual NavigationDatabase* GetNavDatabase() = 0;
    /// Date text of the supplemental database, or null when there is none.
    virtual const char* SupplementalDate() = 0;
    /// Model text of the performance database ("VR-2").
    virtual std::string PerformanceModel() = 0;
    /// Engine rating of the performance database, thousands of pounds of thrust.
    virtual int32_t PerformanceEngineRating() = 0;

    // The flight plan pages work on these. A core without routes (a test fake) answers null
    // and those pages show nothing to edit.

    /// The working copy the pages edit; lock it before the active route.
    virtual Route* ModifiedRoute() { return nullptr; }
    /// The executed route.
    virtual Route* ActiveRoute() { return nullptr; }
    /// The navigation database with its lookups and procedure loads, or null while there is none.
    virtual NavigationDatabaseImpl* NavDatabaseImpl() { return nullptr; }

    // The performance pages work on these; a core without them answers null or nothing.

    /// Block 6 with the performance records, or null before start-up has finished.
    virtual DataFlightManagement* FlightManagement() { return nullptr; }
    /// Climb thrust selection: 0 CLB, 1 CLB-1, 2 CLB-2; null without a core.
    virtual int32_t* ClimbThrust() { return nullptr; }
    /// Approach wind correction, knots; null without a core.
    virtual float* WindCorrection() { return nullptr; }
    /// VREF of a landing flap setting (15, 30 or 40) at whole tonnes, or -1 without the tables.
    virtual int32_t LandingVref(int32_t /*flaps*/, int32_t /*tonnes*/) { return -1; }
    /// Block 58 is there and both inertial positions are set.
    virtual bool IrsPositionsSet() { return false; }
    /// Block 2 is there and says the aircraft is in the air.
    virtual bool InTheAir() { return false; }

    // The position pages work on these; a core without the simulator link answers null.

    /// Block 57, the GPS positions and UTC time, or null.
    virtual const DataGpsPosition* GpsPosition() { return nullptr; }
    /// Block 58, the inertial positions the pilot sets, or null.
    virtual DataIrsPosition* IrsPosition() { return nullptr; }
    /// Block 5 for the ground speed, or null.
    virtual const DataAirspeed* Airspeed() { return nullptr; }
    /// The core's reference airport (null until the pilot sets one); null without a core.
    virtual Airport** ReferenceAirport() { return nullptr; }

    // The progress, VNAV and NAV DATA pages read these; a core without them answers null.

    /// Block 2 has held a position: until then block 6's position is no place the aircraft is.
    virtual bool PositionKnown() { return true; }
    /// Block 48, the wind at the aircraft, or null.
    virtual const DataAirData* AirData() { return nullptr; }
    /// The vertical navigation mode and targets; null without a core.
    virtual VnavState* Vnav() { return nullptr; }
    /// The pilot's own database that NAV DATA searches in supplemental mode, or null.
    virtual NavigationDatabaseImpl* SupplementalDatabaseImpl() { return nullptr; }
};

}  // namespace PEX
