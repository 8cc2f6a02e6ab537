// The stabiliser trim indicator of DUV: the panel picture and a pointer at the elevator trim of
// the last simulation step.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "varnel/data_flight_controls.h"
#include "varnel/display_info.h"

class ISystem;

namespace Duv {

class TrimIndicator {
public:
    static constexpr const char* kTexturePath = "Data/tex/STAB_TRIM_black.tex";

    explicit TrimIndicator(ISystem* system);

    /// Fetches block 51. Main thread.
    void Simulate();
    /// Draws the picture (loaded at the first draw) and the pointer (aspect 0.4 for a missing
    /// side). Render thread, with its context current.
    void Draw(const DisplayInfo& display);

private:
    ISystem* system;
    std::atomic<const DataFlightControls*> controls{nullptr};
    std::once_flag textureOnce;
    int32_t texture = -1;
    std::atomic<float> ratio{0.4f};
};

}  // namespace Duv
