// The pilot's primary flight display slot. Until its instruments are built it shows the failure state: the
// panel message while its side's display control panel block is missing, else the amber
// "ATT" flag.
#pragma once

#include <cstdint>

#include "plugins/orda/framework/panel_link.h"
#include "plugins/orda/multi_function_display_screen.h"

class PfdScreen : public MultiFunctionDisplayScreen {
public:
    /// side 0 captain, 1 first officer.
    PfdScreen(ISystem* system, int32_t side) : MultiFunctionDisplayScreen(system), panel_(side) {}

    void Draw() override;
    void Simulate(float dt) override;
    int32_t Side() const { return panel_.Side(); }

private:
    Orda::PanelLink panel_;
};
