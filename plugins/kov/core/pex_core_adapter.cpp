// The page system's view of the core.
#include "plugins/kov/core/pex_core_adapter.h"

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "varnel/data_air_data.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_ids.h"
#include "varnel/data_irs_position.h"
#include "varnel/data_position.h"
#include "varnel/data_yad.h"
#include "varnel/i_system.h"

// Side 0 is the captain's panel and any other value the first officer's; null when there is no
// system or the block is not delivered.
const DataYAD* PexCoreAdapter::FetchDisplayPanel(int32_t side) {
    void* block = nullptr;
    ISystem* system = core->System();
    int32_t id = side == 0 ? kDataYADCaptain : kDataYADFirstOfficer;
    if (!system || !system->GetData(id, &block)) return nullptr;
    return static_cast<const DataYAD*>(block);
}

int32_t PexCoreAdapter::DisplayPanelMode(const DataYAD& panel) {
    return panel.mode;
}

// step counts legs from the active one: 0 is the active leg's fix and -1 the one before. The sum
// is widened to 64 bits so negative steps compare as negative, and the recursive lock keeps the
// legs still while they are read.
bool PexCoreAdapter::MapCentreFix(int32_t step, double* latitudeDeg, double* longitudeDeg) {
    Route& route = core->ModifiedRoute();
    std::lock_guard<std::recursive_mutex> guard(route.lock);
    int64_t index = static_cast<int64_t>(route.activeLegIndex) + step;
    if (route.legs.empty() || index < 0 || index >= static_cast<int64_t>(route.legs.size())) return false;
    const NavObject* fix = route.legs[static_cast<size_t>(index)].fix;
    // A leg without a fix yields false, as does a step past either end; either out pointer may be
    // null.
    if (!fix) return false;
    if (latitudeDeg) *latitudeDeg = fix->latitude;
    if (longitudeDeg) *longitudeDeg = fix->longitude;
    return true;
}

// True only when the modified route is activated or executed while the active one is either not
// activated, or executed but different. The two locks are taken modified first.
bool PexCoreAdapter::RouteAwaitsExec() {
    Route& modified = core->ModifiedRoute();
    Route& active = core->ActiveRoute();
    std::lock_guard<std::recursive_mutex> first(modified.lock);
    std::lock_guard<std::recursive_mutex> second(active.lock);
    if (modified.status != kRouteActivated && modified.status != kRouteExecuted) return false;
    return active.status == kRouteNotActivated ||
           (active.status == kRouteExecuted && !RoutesEqual(modified, active));
}

void PexCoreAdapter::ExecuteRoute() {
    Execute(&core->ModifiedRoute(), &core->ActiveRoute());
}

NavigationDatabase* PexCoreAdapter::GetNavDatabase() {
    return core->GetDatabase();
}

const char* PexCoreAdapter::SupplementalDate() {
    SupplementalDatabase* supplemental = core->GetSupplementalDatabase();
    return supplemental ? supplemental->supplementalDate : nullptr;
}

// An empty model text here and an engine rating of 0 below mark a missing performance database.
std::string PexCoreAdapter::PerformanceModel() {
    const PerformanceDatabase* performance = core->GetPerformanceDatabase();
    return performance ? performance->modelText : std::string();
}

int32_t PexCoreAdapter::PerformanceEngineRating() {
    const PerformanceDatabase* performance = core->GetPerformanceDatabase();
    return performance ? performance->engineRating : 0;
}

// Needs an exact match in landingFlaps; -1 stands for no database or an unlisted setting. Flaps 30
// at 65 t uses segment 60..70 of that row: 139 + 1 × 5 = 144.
int32_t PexCoreAdapter::LandingVref(int32_t flaps, int32_t tonnes) {
    const PerformanceDatabase* performance = core->GetPerformanceDatabase();
    if (!performance) return -1;
    for (int i = 0; i < PerformanceDatabase::kLandingFlapCount; ++i) {
        if (performance->landingFlaps[i] != flaps) continue;
        return LookUpWhole(performance->landingWeights.data(), performance->vref[i].data(),
                           PerformanceDatabase::kLandingWeightCount, tonnes);
    }
    return -1;
}

// Both the left and right units must have their positions set; an unavailable block counts as not
// set.
bool PexCoreAdapter::IrsPositionsSet() {
    void* block = nullptr;
    ISystem* system = core->System();
    if (!system || !system->GetData(kDataIrsPosition, &block) || !block) return false;
    const auto* irs = static_cast<const DataIrsPosition*>(block);
    return irs->left.positionSet && irs->right.positionSet;
}

// A missing block reads as on the ground.
bool PexCoreAdapter::InTheAir() {
    void* block = nullptr;
    ISystem* system = core->System();
    if (!system || !system->GetData(kDataPosition, &block) || !block) return false;
    return static_cast<const DataPosition*>(block)->onGround == 0;
}

namespace {

// Null when there is no system or GetData fails; a successful call's block is returned unchecked,
// so callers test it themselves.
void* FetchBlock(ISystem* system, int32_t id) {
    void* block = nullptr;
    if (!system || !system->GetData(id, &block)) return nullptr;
    return block;
}

}  // namespace

const DataGpsPosition* PexCoreAdapter::GpsPosition() {
    return static_cast<const DataGpsPosition*>(FetchBlock(core->System(), kDataGpsPosition));
}

DataIrsPosition* PexCoreAdapter::IrsPosition() {
    return static_cast<DataIrsPosition*>(FetchBlock(core->System(), kDataIrsPosition));
}

const DataAirspeed* PexCoreAdapter::Airspeed() {
    return static_cast<const DataAirspeed*>(FetchBlock(core->System(), kDataAirspeed));
}

// Needs both the block and its valid flag.
bool PexCoreAdapter::PositionKnown() {
    const auto* position = static_cast<const DataPosition*>(FetchBlock(core->System(), kDataPosition));
    return position && position->valid;
}

const DataAirData* PexCoreAdapter::AirData() {
    return static_cast<const DataAirData*>(FetchBlock(core->System(), kDataAirData));
}

NavigationDatabaseImpl* PexCoreAdapter::SupplementalDatabaseImpl() {
    return core->GetSupplementalDatabase();
}
