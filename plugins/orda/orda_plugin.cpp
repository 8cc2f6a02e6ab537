// The plug-in ORDA: the four display units between OnLoad and OnUnload. Provides no block;
// accepts the display select pushes (33). Draws display types CODU, CIDU, FOIDU and FOODU.
#include <atomic>
#include <memory>

#include "plugins/orda/framework/multi_function_displays.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

std::unique_ptr<MultiFunctionDisplays> displays;
// Render threads and the panel's threads look here; set after the object is whole.
std::atomic<MultiFunctionDisplays*> published{nullptr};

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
    displays = std::make_unique<MultiFunctionDisplays>(system);
    published.store(displays.get());
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    published.store(nullptr);
    displays.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float dt) {
    if (MultiFunctionDisplays* current = published.load()) current->Simulate(dt);
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* display) {
    MultiFunctionDisplays* current = published.load();
    if (current != nullptr && display != nullptr) current->Draw(*display);
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != kDataDisplaySelect) return false;
    MultiFunctionDisplays* current = published.load();
    if (current == nullptr) return false;
    if (payload != nullptr) current->Select(static_cast<const DataDisplaySelect*>(payload)->button);
    return true;
}
