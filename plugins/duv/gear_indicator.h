// The landing gear indicator lights of DUV: six annunciators (a red and a green one per leg)
// lit from the gear, radio altitude and engine blocks of the last simulation step.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/duv/gear_lights.h"
#include "varnel/display_info.h"
#include "varnel/font.h"

class ISystem;

namespace Duv {

class GearIndicator {
public:
    explicit GearIndicator(ISystem* system);

    /// Fetches blocks 55, 38 and 49 and sets the lights. Main thread.
    void Simulate();
    /// Draws the panel into the display's rectangle (aspect 2.1 for a missing side). Render
    /// thread, with its context current.
    void Draw(const DisplayInfo& display);

    /// The lights as the last step left them.
    GearLightStates Lights() const;

private:
    ISystem* system;
    std::atomic<bool> red[kLegCount];
    std::atomic<bool> green[kLegCount];
    std::once_flag fontOnce;
    std::shared_ptr<Font> font;
};

}  // namespace Duv
