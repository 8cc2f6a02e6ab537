// The systems page: hydraulic quantities and pressures, the wheels of the landing gear and the
// flight control surface positions. Blocks 55, 51 and 52 are fetched each step and read while
// drawing; a missing or invalid block shows the page's empty state.
#pragma once

#include <atomic>

#include "plugins/orda/multi_function_display_screen.h"

struct DataLandingGear;
struct DataFlightControls;
struct DataHydraulics;

class SysScreen : public MultiFunctionDisplayScreen {
public:
    explicit SysScreen(ISystem* system) : MultiFunctionDisplayScreen(system) {}

    void Draw() override;
    void Simulate(float dt) override;

private:
    void DrawHydraulics(const DataHydraulics* hydraulics) const;
    void DrawWheels(const DataLandingGear* gear) const;
    void DrawSurfaces(const DataFlightControls* controls) const;

    // Written by the simulation thread, read by the render thread.
    std::atomic<const DataLandingGear*> gear_{nullptr};
    std::atomic<const DataFlightControls*> controls_{nullptr};
    std::atomic<const DataHydraulics*> hydraulics_{nullptr};
};
