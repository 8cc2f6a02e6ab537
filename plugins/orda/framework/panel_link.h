// What the pilots' own screens (PFD, ND) share: the display control panel block of their side,
// fetched each step, and the amber message that replaces the screen while it is missing.
#pragma once

#include <atomic>
#include <cstdint>

class ISystem;
struct DataYAD;

namespace Orda {

class PanelLink {
public:
    /// side 0 reads the captain's panel (block 39), side 1 the first officer's (block 40).
    explicit PanelLink(int32_t side) : side_(side) {}

    /// Simulation thread.
    void Fetch(ISystem* system);
    /// The panel record, or null while it is not provided; any thread.
    const DataYAD* Get() const { return panel_.load(std::memory_order_acquire); }
    int32_t Side() const { return side_; }

private:
    int32_t side_;
    std::atomic<const DataYAD*> panel_{nullptr};
};

/// "Missing YAD connection" in amber, centred on (0.5, 0.5). Render thread.
void DrawMissingPanelMessage(ISystem* system);
/// An amber failure flag of the given text, centred on (x, y). Render thread.
void DrawFailureFlag(ISystem* system, float x, float y, const char* text);

}  // namespace Orda
