// The systems page: hydraulic quantities and pressures, the wheels of the landing gear and the
// flight control surface positions. Blocks 55, 51 and 52 are fetched each step and read while
// drawing; a missing or invalid block shows the page's empty state.
#pragma once

#include <atomic>
#include <mutex>

#include "plugins/orda/canvas/canvas.h"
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
    void DrawHydraulics(const DataHydraulics* hydraulics);
    void DrawWheels(const DataLandingGear* gear);
    void DrawSurfaces(const DataFlightControls* controls);

    // Written by the simulation thread, read by the render thread.
    std::atomic<const DataLandingGear*> gear_{nullptr};
    std::atomic<const DataFlightControls*> controls_{nullptr};
    std::atomic<const DataHydraulics*> hydraulics_{nullptr};
    // The page is gathered here and drawn in a few calls; one render thread at a time.
    std::mutex canvasLock_;
    Orda::Canvas canvas_;
};
