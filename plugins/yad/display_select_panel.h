// The display select panel: five buttons whose presses go to the display units as write 33.
#pragma once

#include <cstdint>
#include <mutex>

#include "shared/ui/button.h"
#include "shared/ui/ui_object.h"

class IInput;
class ISystem;
struct DisplayInfo;

namespace Yad {

class DisplaySelectPanel {
public:
    DisplaySelectPanel(ISystem* system, bool outlineWidgets);
    /// Aspect rule, picture, the five buttons in order.
    void Draw(const DisplayInfo& info);

private:
    ISystem* system;
    bool outline;
    std::mutex drawing;
    int32_t texture = -1;
    bool textureAsked = false;
    IInput* input;
    UI::Container container;
    UI::Button buttons[5] = {
        {&container, input}, {&container, input}, {&container, input}, {&container, input}, {&container, input}};
};

}  // namespace Yad
