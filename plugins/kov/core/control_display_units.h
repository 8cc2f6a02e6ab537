// The plug-in's two control display units (captain side 0, first-officer side 1) and the
// blocks they answer: 8/9 (the units), 10/11 (screen copies) and the key writes 12/13. A build
// without the page system links the stand-in that provides none of them.
#pragma once

#include <cstdint>

class KOVCore;

namespace ControlDisplayUnits {

/// Makes the captain-side unit, then the first officer's. Simulation thread (OnLoad).
void Create(KOVCore* core);
/// Destroys the captain-side unit, then the first officer's. Before the core goes.
void Destroy();
/// Steps the captain-side unit, then the first officer's. After the core step.
void Step();
/// Blocks 8 to 11; false for other ids or when the units do not exist.
bool GetData(int32_t id, void** out);
/// Writes 12 and 13 (a 32-bit key code at payload); false for other ids. Any thread.
bool SetData(int32_t id, void* payload);

}  // namespace ControlDisplayUnits
