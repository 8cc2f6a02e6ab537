// The flight-management core: the navigation database loaded by a start-up thread, the two
// routes, and the published state of block 6, updated once per simulation step.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/library_pin.h"
#include "plugins/kov/core/performance_database.h"
#include "plugins/kov/route/route.h"
#include "varnel/data_flight_management.h"

class IGleanix;
class ISystem;
class NavigationDatabaseImpl;
class SupplementalDatabase;
struct DataPosition;
struct DataAirData;
struct DataFlaps;
struct DataFuel;

class KOVCore {
public:
    /// Seconds on a monotonic clock; the program clock unless a test gives its own.
    using Clock = std::function<double()>;

    /// Reads the settings, presets the speeds when "KOVinitialized" is 1, and starts the
    /// start-up thread. Simulation thread.
    explicit KOVCore(ISystem* system, Clock clock = Clock());
    /// Waits for the start-up thread, then frees the databases. Simulation thread.
    ~KOVCore();
    KOVCore(const KOVCore&) = delete;
    KOVCore& operator=(const KOVCore&) = delete;

    /// One simulation step: position, phase, flight time, reference elevation, route rebuild.
    void Step();

    /// True once the start-up thread has finished; everything below is usable from then on.
    bool IsInitialised() const { return initialised.load(std::memory_order_acquire); }
    /// Block 6, or null before start-up has finished.
    DataFlightManagement* GetFlightManagement();
    /// The navigation database, or null before start-up has finished.
    NavigationDatabaseImpl* GetDatabase();
    /// The pilot's own waypoints, or null before start-up has finished.
    SupplementalDatabase* GetSupplementalDatabase();
    /// Block 7: copies both route images under their locks (modified, then active). True for
    /// a null request (asks only whether the block is provided); else false before start-up
    /// has finished.
    bool CopyRoutes(DataRoutes* request);

    /// The working copy every page edits. Lock it (before the active one) to touch it.
    Route& ModifiedRoute() { return modifiedRoute; }
    /// The route the aircraft flies.
    Route& ActiveRoute() { return activeRoute; }
    ISystem* System() const { return system; }
    /// The aircraft model data, or null before start-up has finished.
    const PerformanceDatabase* GetPerformanceDatabase() const;

    /// Climb thrust selection: 0 CLB, 1 CLB-1, 2 CLB-2.
    int32_t climbThrust = 0;
    /// Added to the approach speed, knots.
    float windCorrection = 0.0f;
    /// Set on POS INIT; null at start. Simulation thread only.
    Airport* referenceAirport = nullptr;

    /// Configuration as read at construction.
    const std::string& NavDataPath() const { return navDataPath; }
    const std::string& NavDataPathPrimary() const { return navDataPathPrimary; }

private:
    void ReadSettings();
    void StartUp();
    bool RequestGleanix(IGleanix** out);
    void UpdateFlightTime(bool onGround, double now);
    template <typename Block>
    Block* Fetch(int32_t id);

    ISystem* system;
    Clock clock;

    DataFlightManagement published;

    DataPosition* positionBlock = nullptr;
    DataAirData* airDataBlock = nullptr;
    DataFuel* fuelBlock = nullptr;
    DataFlaps* flapsBlock = nullptr;
    std::atomic<bool> initialised{false};
    std::thread startupThread;
    /// Set by the destructor: the start-up load stops at its next file or record block.
    std::atomic<bool> stopping{false};
    bool lastOnGround = true;
    double liftOffTime = 0.0;
    double touchdownTime = 0.0;
    std::string navDataPath;
    std::string navDataPathPrimary;
    std::unique_ptr<NavigationDatabaseImpl> database;
    std::unique_ptr<PerformanceDatabase> performanceDatabase;
    std::unique_ptr<SupplementalDatabase> supplementalDatabase;
    Route modifiedRoute;
    Route activeRoute;
    /// Holds the scenery reader's library while its airports are in the database.
    Platform::LibraryPin gleanixPin;
};
