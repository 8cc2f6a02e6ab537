// Stand-in for the engine display until it is built: draws nothing, reads no block.
#include "plugins/orda/eicas/eicas_screen.h"

EicasScreen::EicasScreen(ISystem* system) : MultiFunctionDisplayScreen(system) {}

void EicasScreen::Draw() {}

void EicasScreen::Simulate(float) {}

void EicasScreen::ToggleSecondaryData() {}
