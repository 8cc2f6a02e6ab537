// The plug-in YAD: the captain's and first officer's display control panels (display types CYAD
// and FOYAD, blocks 39 and 40, commands 17 and 18) and the display select panel (DSP, write 33).
// Each panel is made at its first draw; a panel's block and commands answer false until then.
#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/yad/display_control_panel.h"
#include "plugins/yad/display_select_panel.h"
#include "shared/plugin/plugin_start.h"
#include "varnel/config.h"
#include "varnel/data_ids.h"
#include "varnel/data_yad_command.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

std::mutex creating;  // two windows may draw their first frames at once
std::unique_ptr<Yad::DisplayControlPanel> controlPanels[2];
std::atomic<Yad::PanelState*> published[2] = {nullptr, nullptr};
std::unique_ptr<Yad::DisplaySelectPanel> selectPanel;

// Settings "YADwidgetOutline" = 1 draws every control's hit area over the panel pictures.
bool OutlineWidgets() {
    ISystem* system = PluginStart::System();
    std::shared_ptr<Config::Class> settings = system ? system->GetSettings() : nullptr;
    double value = 0.0;
    return settings && settings->GetNumber("YADwidgetOutline", &value) && value != 0.0;
}

Yad::DisplayControlPanel* ControlPanel(int side) {
    std::lock_guard<std::mutex> guard(creating);
    if (!controlPanels[side]) {
        controlPanels[side] = std::make_unique<Yad::DisplayControlPanel>(PluginStart::System(), OutlineWidgets());
        published[side] = &controlPanels[side]->State();
    }
    return controlPanels[side].get();
}

Yad::DisplaySelectPanel* SelectPanel() {
    std::lock_guard<std::mutex> guard(creating);
    if (!selectPanel) selectPanel = std::make_unique<Yad::DisplaySelectPanel>(PluginStart::System(), OutlineWidgets());
    return selectPanel.get();
}

int SideOfBlock(int32_t id) {
    if (id == kDataYADCaptain || id == kDataYADCommandCaptain) return 0;
    if (id == kDataYADFirstOfficer || id == kDataYADCommandFirstOfficer) return 1;
    return -1;
}

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    PluginStart::Begin(system);
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    published[0] = nullptr;
    published[1] = nullptr;
    controlPanels[0].reset();
    controlPanels[1].reset();
    selectPanel.reset();
    PluginStart::End();
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo* info) {
    if (!info || !PluginStart::System()) return;
    if (info->type == kDisplayCYAD || info->type == kDisplayFOYAD) {
        ControlPanel(info->type == kDisplayCYAD ? 0 : 1)->Draw(*info);
    } else if (info->type == kDisplayDSP) {
        SelectPanel()->Draw(*info);
    }
}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t id, void** out) {
    if (id != kDataYADCaptain && id != kDataYADFirstOfficer) return false;
    if (!out) return true;
    Yad::PanelState* state = published[SideOfBlock(id)];
    if (!state) return false;
    *out = state->Record();
    return true;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t id, void* payload) {
    if (id != kDataYADCommandCaptain && id != kDataYADCommandFirstOfficer) return false;
    Yad::PanelState* state = published[SideOfBlock(id)];
    if (!state) return false;
    if (payload) {
        const auto* command = static_cast<const DataYADCommand*>(payload);
        state->Apply(command->command, command->argument);
    }
    return true;
}
