// The blocks the standby display reads, as the pointers the last simulation step fetched. The
// main thread stores them, the render thread loads them while it draws.
#pragma once

#include <atomic>

#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_heading.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_standby_panel.h"

class ISystem;

namespace Weko {

struct StandbyBlocks {
    std::atomic<const DataAttitude*> attitude{nullptr};
    std::atomic<const DataAirspeed*> airspeed{nullptr};
    std::atomic<const DataAltitude*> altitude{nullptr};
    std::atomic<const DataHeading*> heading{nullptr};
    std::atomic<const DataStandbyPanel*> panel{nullptr};
    std::atomic<const DataNavReceiver*> navReceiver{nullptr};

    /// Asks the bus for blocks 4, 5, 37, 45, 41 and 56 in that order; a block nobody answers
    /// for becomes null. Main thread.
    void Fetch(ISystem* system);
};

/// The block when it is there and says it holds data, else null.
template <typename Block>
const Block* ValidBlock(const std::atomic<const Block*>& pointer) {
    const Block* block = pointer.load(std::memory_order_acquire);
    return block && block->valid ? block : nullptr;
}

}  // namespace Weko
