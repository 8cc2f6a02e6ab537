// Stand-in for a build without the page system: no units, none of their blocks.
#include "plugins/kov/core/control_display_units.h"

namespace ControlDisplayUnits {

void Create(KOVCore*) {}
void Destroy() {}
void Step() {}
bool GetData(int32_t, void**) { return false; }
bool SetData(int32_t, void*) { return false; }

}  // namespace ControlDisplayUnits
