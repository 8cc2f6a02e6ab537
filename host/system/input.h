// Key flags and per-thread mouse positions that the windows collect, read by plug-ins and by
// the host's hot keys from any thread. The mouse buttons belong to the window (render thread)
// they were pressed in, like the pointer position: a press in one window never reaches the
// controls under another window's pointer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "varnel/i_input.h"

class Input : public IInput {
public:
    void GetMousePosition(int32_t* x, int32_t* y) override;
    bool IsKeyDown(uint32_t key) override;
    bool WasKeyPressed(uint32_t key) override;

    /// A key went down or up (window threads). Going down also latches a press, so a tap
    /// shorter than a simulation frame is not lost.
    void SetKey(uint32_t key, bool down);
    /// Latches a press without holding the key (Print Screen reports its release only).
    void LatchPress(uint32_t key);
    /// Records the calling thread's mouse position in its window, y up from the bottom.
    void SetMousePosition(int32_t x, int32_t y);
    /// End of the calling window's drawn frame: a mouse click nobody took is dropped, so it
    /// cannot fire a control the pointer reaches later.
    void EndFrame();

private:
    std::array<std::atomic<bool>, kKeyCount> held{};
    std::array<std::atomic<bool>, kKeyCount> pressed{};
};
