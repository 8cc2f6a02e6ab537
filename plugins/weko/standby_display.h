// The integrated standby flight display of WEKO: attitude, heading, speed and altitude tapes,
// the approach/barometric line and the deviation scales, drawn from the blocks the last
// simulation step fetched.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "plugins/weko/standby_blocks.h"
#include "varnel/display_info.h"
#include "varnel/font.h"

class ISystem;

namespace Weko {

class StandbyDisplay {
public:
    explicit StandbyDisplay(ISystem* system);

    /// Fetches the six block pointers. Main thread.
    void Simulate();
    /// Draws into the display's rectangle as given (no aspect rule). Render thread, with its
    /// context current.
    void Draw(const DisplayInfo& display);

    /// Width / height of the last draw.
    float Ratio() const { return ratio.load(); }

private:
    ISystem* system;
    StandbyBlocks blocks;
    std::once_flag fontOnce;
    std::shared_ptr<Font> font;
    std::atomic<float> ratio{1.0f};
};

}  // namespace Weko
