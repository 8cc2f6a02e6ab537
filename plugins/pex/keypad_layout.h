// Where the keys of the control display unit sit on its bezel, in unit space of the panel (one
// unit = the panel height, y down from the top), and what each sends. The bezel artwork
// (assets/textures/FANS_MPEX.svg) is drawn to the same numbers.
#pragma once

#include <array>
#include <cstdint>

namespace Pex {

/// Width / height of the bezel artwork; the unit takes the aspect of the rectangle it is given.
constexpr float kPanelAspect = 0.652f;

/// Keys on the bezel, in the order they are polled.
constexpr int kKeyCount = 69;

struct KeyPlace {
    int32_t code;  ///< key code sent; CLR sends 3 (4 while held)
    bool circle;
    float x, y;           ///< top left of a rectangle, centre of a circle
    float width, height;  ///< rectangle size; a circle's radius is width
    const char* name;     ///< the key as a pilot calls it: "A", "CLR", "INIT REF", "1L", "+/-"
};

/// Every key of the bezel in polling order: the letter block (A-Z, SP, DEL, /, CLR), the digits
/// 0-9, ".", +/-, the function keys, the line select keys 1L-6L and 1R-6R, EXEC.
const std::array<KeyPlace, kKeyCount>& Keypad();

/// Index of CLR in Keypad().
constexpr int kClearKeyIndex = 29;

/// Centre of a key in panel units.
inline void KeyCentre(const KeyPlace& key, float* x, float* y) {
    *x = key.circle ? key.x : key.x + key.width / 2.0f;
    *y = key.circle ? key.y : key.y + key.height / 2.0f;
}

/// Lamps and the screen window.
constexpr float kExecLampLeft = 0.5107f, kExecLampTop = 0.5667f, kExecLampRight = 0.5627f, kExecLampBottom = 0.58003f;
constexpr float kMessageLampX = 0.5973f;
constexpr float kMessageLampY[3] = {0.708f, 0.724f, 0.7413f};
/// The screen as fractions of the panel rectangle: left, bottom, width, height.
constexpr float kScreenLeft = 0.1622f, kScreenBottom = 0.55f, kScreenWidth = 0.6796f, kScreenHeight = 0.36f;

}  // namespace Pex
