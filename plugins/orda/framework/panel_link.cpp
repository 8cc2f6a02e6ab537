// Display control panel block of a side, and the texts shown when a screen cannot draw.
#include "plugins/orda/framework/panel_link.h"

#include <GL/gl.h>

#include "shared/draw/text.h"
#include "varnel/data_ids.h"
#include "varnel/i_system.h"

namespace Orda {

namespace {

// Amber of the failure texts (palette amber is 1, 0.702, 0 as well).
void Amber() {
    glColor3f(1.0f, 0.702f, 0.0f);
}

}  // namespace

void PanelLink::Fetch(ISystem* system) {
    void* out = nullptr;
    const int32_t id = side_ == 0 ? kDataYADCaptain : kDataYADFirstOfficer;
    const bool provided = system != nullptr && system->GetData(id, &out);
    panel_.store(provided ? static_cast<const DataYAD*>(out) : nullptr, std::memory_order_release);
}

void DrawMissingPanelMessage(ISystem* system) {
    Amber();
    DrawFuncs::glPrint(system ? system->GetFont(0) : nullptr, 0.025f, 0.5f, 0.5f,
                       DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "Missing YAD connection");
}

void DrawFailureFlag(ISystem* system, float x, float y, const char* text) {
    Amber();
    DrawFuncs::glPrint(system ? system->GetFont(0) : nullptr, 0.025f, x, y,
                       DrawFuncs::kTextCenterX | DrawFuncs::kTextCenterY, "%s", text);
}

}  // namespace Orda
