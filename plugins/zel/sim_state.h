// Whether the simulator runs a flight and whether it is paused, as the receiver thread learns it.
#pragma once

#include <atomic>
#include <cstdint>

namespace Zel {

struct SimState {
    std::atomic<uint8_t> simulationRunning{1};
    std::atomic<uint8_t> paused{1};
};

}  // namespace Zel
