// The engine display: N1, EGT and N2 dials, fuel flow, oil and vibration, the low oil pressure
// annunciators, the flap gauge with the leading-edge annunciators, and the fuel gauges with
// their LOW and IMBAL latches. Blocks 48, 49, 50 and 53 are copied in Simulate (simulation
// thread) and drawn by Draw (render thread); a block that is missing or not valid leaves its
// instruments in their failure state. No allocation after construction.
#pragma once

#include <atomic>
#include <mutex>

#include "plugins/orda/canvas/canvas.h"
#include "plugins/orda/eicas/eicas_inputs.h"
#include "plugins/orda/eicas/fuel_alerts.h"
#include "plugins/orda/multi_function_display_screen.h"

class EicasScreen : public MultiFunctionDisplayScreen {
public:
    explicit EicasScreen(ISystem* system);

    /// Draws the page in the current unit space between the bounds; updates the fuel latches.
    /// Render thread.
    void Draw() override;
    /// Copies the engine, flap, fuel and air data blocks for the next draws. Simulation thread.
    void Simulate(float dt) override;

    /// Display select button 1: shows or hides the secondary engine data. Any thread.
    void ToggleSecondaryData();
    bool SecondaryDataShown() const { return secondaryData_.load(); }
    /// The fuel latches as the last draw left them. Any thread.
    Eicas::FuelAlerts FuelAlerts() const;

private:
    mutable std::mutex lock_;  // guards inputs_ and alerts_ between the two threads
    Eicas::EicasInputs inputs_;
    Eicas::FuelAlerts alerts_;
    std::atomic<bool> secondaryData_{true};
    // The page is gathered here and drawn in a few calls; one render thread at a time.
    std::mutex canvasLock_;
    Orda::Canvas canvas_;
};
