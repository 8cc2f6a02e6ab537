// Navigation display: failure state only, for now.
#include "plugins/orda/nd/nd_screen.h"

void NdScreen::Draw() {
    if (panel_.Get() == nullptr) {
        Orda::DrawMissingPanelMessage(System());
        return;
    }
    Orda::DrawFailureFlag(System(), Right() * 0.5f, 0.5f, "MAP");
}

void NdScreen::Simulate(float) {
    panel_.Fetch(System());
}
