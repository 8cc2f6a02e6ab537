/*
 * Lays out the five select buttons from the unit-coordinate layout. On each draw it fits the
 * viewport to the panel's aspect, paints the picture and polls the buttons. Each press is written
 * to the bus as a display-select record carrying the button number 1 to 5.
 */
#include "plugins/yad/display_select_panel.h"

#include "plugins/yad/panel_layout.h"
#include "plugins/yad/panel_picture.h"
#include "shared/draw/display_setup.h"
#include "shared/ui/widget_outline.h"
#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"

namespace Yad {

DisplaySelectPanel::DisplaySelectPanel(ISystem* system, bool outlineWidgets)
    : system(system), outline(outlineWidgets), input(system ? system->GetInput() : nullptr) {
    for (int i = 0; i < 5; ++i) {
        buttons[i].x = kSelectButtonX[i];
        buttons[i].y = kSelectButtonY[i];
        buttons[i].width = kSelectButtonWidth;
        buttons[i].height = kSelectButtonHeight;
    }
}

void DisplaySelectPanel::Draw(const DisplayInfo& info) {
    std::lock_guard<std::mutex> guard(drawing);
    int width = info.width, height = info.height;
    // The width and height used from here on are the local copies as setupDisplay leaves them, not
    // the values in info.
    DrawFuncs::setupDisplay(info.x, info.y, width, height, kDisplaySelectAspect);
    container.trackViewport(info.x, info.y, width, height);
    if (!textureAsked && system) {
        textureAsked = true;
        texture = system->LoadTexture("Data/tex/DSP.tex");
    }
    DrawPanelPicture(system, texture, width, height);
    for (int i = 0; i < 5; ++i) {
        // update() runs before the system check, so every button is polled each frame even without
        // a system.
        if (buttons[i].update() != UI::kButtonPressed || !system) continue;
        DataDisplaySelect select;
        select.button = i + 1;
        system->SetData(kDataDisplaySelect, &select);
    }
    if (outline) UI::outlineWidgets(container);
}

}  // namespace Yad
