/*
 * Keyboard state lives in two shared arrays of atomics, held and pressed, that any thread can
 * read. The mouse buttons and pointer live in thread_local variables, so each render thread sees
 * only what its own window recorded. A press stays latched until it is read: WasKeyPressed clears
 * a key's latch, and for the mouse EndFrame also clears it.
 */
#include "host/system/input.h"

namespace {
thread_local int32_t mouseX = 0;
thread_local int32_t mouseY = 0;
// Left and right mouse buttons of the calling thread's window: held, and pressed since asked.
thread_local bool mouseHeld[2] = {false, false};
thread_local bool mousePressed[2] = {false, false};

// Only the two mouse buttons get a slot; every other key goes to the shared arrays, and -1 tells
// the callers to use them.
int MouseSlot(uint32_t key) {
    if (key == kKeyMouseLeft) return 0;
    if (key == kKeyMouseRight) return 1;
    return -1;
}
}  // namespace

void Input::GetMousePosition(int32_t* x, int32_t* y) {
    if (x) *x = mouseX;
    if (y) *y = mouseY;
}

bool Input::IsKeyDown(uint32_t key) {
    int slot = MouseSlot(key);
    if (slot >= 0) return mouseHeld[slot];
    // Keys at or beyond kKeyCount read as up rather than indexing past the array.
    return key < kKeyCount && held[key].load();
}

bool Input::WasKeyPressed(uint32_t key) {
    int slot = MouseSlot(key);
    if (slot >= 0) {
        bool was = mousePressed[slot];
        mousePressed[slot] = false;
        return was;
    }
    // exchange reads and clears in one step, so after one press only the first caller on any
    // thread sees true.
    return key < kKeyCount && pressed[key].exchange(false);
}

void Input::SetKey(uint32_t key, bool down) {
    int slot = MouseSlot(key);
    if (slot >= 0) {
        mouseHeld[slot] = down;
        if (down) mousePressed[slot] = true;
        return;
    }
    if (key >= kKeyCount) return;
    held[key] = down;
    if (down) pressed[key] = true;
}

void Input::LatchPress(uint32_t key) {
    int slot = MouseSlot(key);
    if (slot >= 0) {
        mousePressed[slot] = true;
        return;
    }
    if (key < kKeyCount) pressed[key] = true;
}

void Input::SetMousePosition(int32_t x, int32_t y) {
    mouseX = x;
    mouseY = y;
}

// Only the calling thread's mouse latches clear here; keyboard presses stay latched until
// WasKeyPressed takes them.
void Input::EndFrame() {
    mousePressed[0] = false;
    mousePressed[1] = false;
}
