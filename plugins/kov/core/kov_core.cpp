// The core's construction from the settings, its start-up thread (navigation database from the
// scenery reader and the text files), the simulation step and the destruction.
#include "plugins/kov/core/kov_core.h"

#include "platform/program_clock.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/core/performance_step.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/debug/debug.h"
#include "varnel/config.h"
#include "varnel/data_air_data.h"
#include "varnel/data_flaps.h"
#include "varnel/data_fuel.h"
#include "varnel/data_ids.h"
#include "varnel/data_position.h"
#include "varnel/i_gleanix.h"
#include "varnel/i_system.h"

namespace {

/// A pilot on the ground this long after touchdown has ended the flight.
constexpr double kFlightEndOnGroundSeconds = 30.0;
/// The touchdown clock starts this far back, so a start on the ground shows no flight time.
constexpr double kInitialTouchdownAgeSeconds = 60.0;

std::vector<std::unique_ptr<NavigationDatabaseImpl>>& RetiredDatabases() {
    static std::vector<std::unique_ptr<NavigationDatabaseImpl>> retired;
    return retired;
}

}  // namespace

KOVCore::KOVCore(ISystem* systemValue, Clock clockValue) : system(systemValue), clock(std::move(clockValue)) {
    if (!clock) clock = [] { return Platform::Now(); };
    double now = clock();
    touchdownTime = now - kInitialTouchdownAgeSeconds;
    liftOffTime = now;
    ReadSettings();
    startupThread = std::thread([this] { StartUp(); });
}

KOVCore::~KOVCore() {
    Log(kLogInfo, "KOV", "Waiting for KOV.");
    stopping.store(true);
    if (startupThread.joinable()) startupThread.join();
    published.navDatabase = nullptr;
    if (database) {
        database->Unload();
        // Another plug-in's thread may have fetched block 1 just before KOV left the bus and
        // be about to take its lock: the emptied object, with its lock, stays until the library
        // goes (readers that hold it pin the library).
        RetiredDatabases().push_back(std::move(database));
    }
    performanceDatabase.reset();
    if (supplementalDatabase) {
        supplementalDatabase->Unload();
        supplementalDatabase.reset();
    }
    // Only now nothing refers to the scenery reader's objects any more.
    gleanixPin.Release();
}

void KOVCore::ReadSettings() {
    std::shared_ptr<Config::Class> settings = system ? system->GetSettings() : nullptr;
    if (!settings || !settings->GetString("navDataPathPrimary", &navDataPathPrimary))
        Log(kLogError, "KOV", "Missing \"navDataPathPrimary\" config entry.");
    if (!settings || !settings->GetString("navDataPath", &navDataPath))
        Log(kLogError, "KOV", "Missing \"navDataPath\" config entry.");
    double initializedFlag = 0.0;
    if (settings && settings->GetNumber("KOVinitialized", &initializedFlag) && initializedFlag == 1.0) {
        // Speed bugs show without any PEX entry.
        published.speedV1 = 137;
        published.speedVR = 139;
        published.speedV2 = 149;
        published.speedVref = 141.0f;
        published.landingFlaps = 30.0f;
        const float flapSpeeds[7] = {215.0f, 199.0f, 189.0f, 179.0f, 179.0f, 169.0f, 159.0f};
        for (int i = 0; i < 7; ++i) published.flapSpeeds[i] = flapSpeeds[i];
        published.flapSpeedsValid = 1;
    }
}

bool KOVCore::RequestGleanix(IGleanix** out) {
    void* block = nullptr;
    if (!system || !system->GetData(kDataGleanix, &block) || !block) return false;
    auto* extractor = static_cast<IGleanix*>(block);
    // Its airports carry virtual tables in its library, which the host frees before KOV:
    // hold the library until the database is gone. The object's first word points there.
    std::string unheld;
    if (!gleanixPin.PinLibraryOf(*reinterpret_cast<void* const*>(extractor), &unheld)) {
        if (!unheld.empty()) Log(kLogWarning, "Plugins", "Could not hold library '%s'", unheld.c_str());
        return false;
    }
    *out = extractor;
    return true;
}

void KOVCore::StartUp() {
    auto loader = std::make_shared<NDLoaderVasKOV>();
    auto loaded = std::make_unique<NavigationDatabaseImpl>(navDataPathPrimary, navDataPath, loader);
    loaded->cancel = &stopping;
    // A failed load leaves what was loaded; the messages are the database's.
    (void)loaded->Load([this](IGleanix** out) { return RequestGleanix(out); });
    performanceDatabase = std::make_unique<PerformanceDatabase>();
    supplementalDatabase = std::make_unique<SupplementalDatabase>();
    database = std::move(loaded);
    published.navDatabase = database.get();
    published.phase = kPhaseStarted;
    published.valid = 1;
    initialised.store(true, std::memory_order_release);
}

template <typename Block>
Block* KOVCore::Fetch(int32_t id) {
    void* block = nullptr;
    if (!system || !system->GetData(id, &block)) return nullptr;
    return static_cast<Block*>(block);
}

void KOVCore::UpdateFlightTime(bool onGround, double now) {
    if (onGround != lastOnGround) {
        if (onGround)
            touchdownTime = now;
        else
            liftOffTime = now;
        lastOnGround = onGround;
    }
    if (onGround && now - touchdownTime >= kFlightEndOnGroundSeconds)
        published.flightTime = 0.0f;
    else
        published.flightTime = static_cast<float>(now - liftOffTime);
}

void KOVCore::Step() {
    positionBlock = Fetch<DataPosition>(kDataPosition);
    airDataBlock = Fetch<DataAirData>(kDataAirData);
    fuelBlock = Fetch<DataFuel>(kDataFuel);
    flapsBlock = Fetch<DataFlaps>(kDataFlaps);
    bool ready = IsInitialised();

    if (positionBlock && positionBlock->valid) {
        published.latitude = positionBlock->latitude;
        published.longitude = positionBlock->longitude;
        {
            std::lock_guard<std::recursive_mutex> guard(activeRoute.lock);
            float elevationFt = 0.0f;
            if (ReferenceElevation(activeRoute, published.latitude, published.longitude, &elevationFt))
                published.referenceElevation = elevationFt;
        }
        // The start-up thread sets the first phase; the step takes over once it has finished.
        if (ready) {
            if (positionBlock->onGround)
                published.phase = kPhaseGround;
            else if (flapsBlock && flapsBlock->leadingEdgeIndication < 1.0f)
                published.phase = kPhaseAirborneFlapsUp;
        }
        UpdateFlightTime(positionBlock->onGround != 0, clock());
    }

    if (ready && performanceDatabase) DerivePerformance(*performanceDatabase, fuelBlock, airDataBlock, &published);

    if (ready) {
        modifiedRoute.Rebuild(database.get());
        // A finished procedure load's thread is let go at once, not at shut-down.
        if (database) database->procedureThreads.JoinFinished();
    }
}

DataFlightManagement* KOVCore::GetFlightManagement() {
    return IsInitialised() ? &published : nullptr;
}

NavigationDatabaseImpl* KOVCore::GetDatabase() {
    return IsInitialised() ? database.get() : nullptr;
}

SupplementalDatabase* KOVCore::GetSupplementalDatabase() {
    return IsInitialised() ? supplementalDatabase.get() : nullptr;
}

const PerformanceDatabase* KOVCore::GetPerformanceDatabase() const {
    return IsInitialised() ? performanceDatabase.get() : nullptr;
}

bool KOVCore::CopyRoutes(DataRoutes* request) {
    if (!request) return true;
    if (!IsInitialised()) return false;
    modifiedRoute.CopyImage(request->modified);
    activeRoute.CopyImage(request->active);
    request->result = 1;
    return true;
}
