// One display unit: screen A and screen B with the split mode that shares the width between them.
// The slots are changed by display select pushes (any thread) while render threads draw and the
// simulation thread steps them, so every access goes through the unit's lock; a draw works on a
// copy of the slots, which keeps a screen replaced meanwhile alive until that draw ends.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "plugins/orda/framework/unit_layout.h"
#include "plugins/orda/multi_function_display_screen.h"

class ISystem;
struct DisplayInfo;

class MultiFunctionDisplay {
public:
    struct Slots {
        std::shared_ptr<MultiFunctionDisplayScreen> a;
        std::shared_ptr<MultiFunctionDisplayScreen> b;
        int32_t splitMode = Orda::kSplitFullA;
    };

    explicit MultiFunctionDisplay(ISystem* system) : system_(system) {}

    /// Copies the slots under the lock.
    Slots GetSlots() const;
    void SetSlots(Slots slots);
    /// Replaces one slot and the split mode together.
    void SetSlotA(std::shared_ptr<MultiFunctionDisplayScreen> screen, int32_t splitMode);
    void SetSlotB(std::shared_ptr<MultiFunctionDisplayScreen> screen, int32_t splitMode);

    /// Screen A's Simulate, then screen B's; simulation thread.
    void Simulate(float dt);
    /// Draws the unit into the host's display rectangle; render thread with a current context.
    void Draw(const DisplayInfo& display);

private:
    void DrawScreen(MultiFunctionDisplayScreen* screen, const Orda::PixelRect& region, const Orda::PixelRect& unit);
    bool FrameWanted() const;

    ISystem* system_;
    mutable std::mutex lock_;
    Slots slots_;  // guarded by lock_
};
