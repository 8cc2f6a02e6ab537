// A display control panel on the screen: the panel picture with its widgets, drawn and clicked on
// the render thread of its window. Every control turns into a command code of its PanelState.
#pragma once

#include <cstdint>
#include <mutex>

#include "plugins/yad/panel_state.h"
#include "shared/ui/button.h"
#include "shared/ui/selector.h"
#include "shared/ui/switch3.h"
#include "shared/ui/ui_object.h"

class IInput;
class ISystem;
struct DisplayInfo;

namespace Yad {

class DisplayControlPanel {
public:
    /// outlineWidgets draws every widget's hit area over the picture (a debug view).
    DisplayControlPanel(ISystem* system, bool outlineWidgets, UI::Clock clock = UI::Clock());

    PanelState& State() { return state; }
    /// Viewport as given (no aspect rule), picture, widgets polled in panel order.
    void Draw(const DisplayInfo& info);

private:
    void PollWidgets();

    ISystem* system;
    bool outline;
    std::mutex drawing;  // the same panel in two windows is drawn one at a time
    PanelState state;
    int32_t texture = -1;
    bool textureAsked = false;
    IInput* input;
    UI::Container container;
    UI::YADdoubleSelector minimums{&container, input};
    UI::Button fpv{&container, input};
    UI::Button metric{&container, input};
    UI::YADdoubleSelector baro{&container, input};
    UI::YADselector mode{&container, input};
    UI::YADselector range{&container, input};
    UI::Button mapButtons[7] = {{&container, input}, {&container, input}, {&container, input}, {&container, input},
                                {&container, input}, {&container, input}, {&container, input}};
    UI::Button vsd{&container, input};
    UI::Switch3 pointer1{&container, input};
    UI::Switch3 pointer2{&container, input};
};

}  // namespace Yad
