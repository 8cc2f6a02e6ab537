// The engine display's screen as the display units see it: drawn in a slot like any other
// screen, with the secondary-data toggle of display select button 1.
#pragma once

#include "plugins/orda/multi_function_display_screen.h"

class EicasScreen : public MultiFunctionDisplayScreen {
public:
    explicit EicasScreen(ISystem* system);

    void Draw() override;
    void Simulate(float dt) override;
    /// Display select button 1; any thread.
    void ToggleSecondaryData();
};
