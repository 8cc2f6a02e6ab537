// What the control display units see of the core: the page system's core interface answered
// by KOVCore, its routes and the display control panel blocks.
#pragma once

#include "plugins/kov/core/kov_core.h"
#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/vnav_state.h"

// Forwards each page-system call to the KOVCore it was built with. The adapter never deletes it
// and every call dereferences it, so the core must outlive the adapter and must not be null.
class PexCoreAdapter : public PEX::ICore {
public:
    explicit PexCoreAdapter(KOVCore* coreValue) : core(coreValue) {}

    bool IsInitialised() const override { return core->IsInitialised(); }
    const DataYAD* FetchDisplayPanel(int32_t side) override;
    int32_t DisplayPanelMode(const DataYAD& panel) override;
    bool MapCentreFix(int32_t step, double* latitudeDeg, double* longitudeDeg) override;
    bool RouteAwaitsExec() override;
    void ExecuteRoute() override;
    NavigationDatabase* GetNavDatabase() override;
    const char* SupplementalDate() override;
    std::string PerformanceModel() override;
    int32_t PerformanceEngineRating() override;
    // Raw pointers into the core's routes; hold route.lock while reading them, as this adapter's
    // own methods do.
    Route* ModifiedRoute() override { return &core->ModifiedRoute(); }
    Route* ActiveRoute() override { return &core->ActiveRoute(); }
    NavigationDatabaseImpl* NavDatabaseImpl() override { return core->GetDatabase(); }
    DataFlightManagement* FlightManagement() override { return core->GetFlightManagement(); }
    // Pointers straight to core fields, so the pages read and write them in place.
    int32_t* ClimbThrust() override { return &core->climbThrust; }
    float* WindCorrection() override { return &core->windCorrection; }
    int32_t LandingVref(int32_t flaps, int32_t tonnes) override;
    bool IrsPositionsSet() override;
    bool InTheAir() override;
    const DataGpsPosition* GpsPosition() override;
    DataIrsPosition* IrsPosition() override;
    const DataAirspeed* Airspeed() override;
    // The address of the core's pointer, so a page can replace the reference airport itself.
    Airport** ReferenceAirport() override { return &core->referenceAirport; }
    bool PositionKnown() override;
    const DataAirData* AirData() override;
    // Returns the adapter's own member, so it lives exactly as long as the adapter.
    PEX::VnavState* Vnav() override { return &vnav; }
    NavigationDatabaseImpl* SupplementalDatabaseImpl() override;

private:
    KOVCore* core;
    /// Shared by both units, as the core's own fields would be.
    PEX::VnavState vnav;
};
