#include "host/system/input.h"

namespace {
thread_local int32_t mouseX = 0;
thread_local int32_t mouseY = 0;
}  // namespace

void Input::GetMousePosition(int32_t* x, int32_t* y) {
    if (x) *x = mouseX;
    if (y) *y = mouseY;
}

bool Input::IsKeyDown(uint32_t key) {
    return key < kKeyCount && held[key].load();
}

bool Input::WasKeyPressed(uint32_t key) {
    return key < kKeyCount && pressed[key].exchange(false);
}

void Input::SetKey(uint32_t key, bool down) {
    if (key >= kKeyCount) return;
    held[key] = down;
    if (down) pressed[key] = true;
}

void Input::LatchPress(uint32_t key) {
    if (key < kKeyCount) pressed[key] = true;
}

void Input::SetMousePosition(int32_t x, int32_t y) {
    mouseX = x;
    mouseY = y;
}
