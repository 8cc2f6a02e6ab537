// Primary flight display: failure state only, for now.
#include "plugins/orda/pfd/pfd_screen.h"

void PfdScreen::Draw() {
    if (panel_.Get() == nullptr) {
        Orda::DrawMissingPanelMessage(System());
        return;
    }
    Orda::DrawFailureFlag(System(), Right() * 0.5f, 0.4f, "ATT");
}

void PfdScreen::Simulate(float) {
    panel_.Fetch(System());
}
