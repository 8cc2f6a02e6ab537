// Where the gear lights and the trim pointer sit, in panel units (one unit is the panel's
// height, y down).
#pragma once

namespace Duv {

/// Width / height of the gear panel.
constexpr float kAspectGear = 2.1f;
constexpr float kLightWidth = 0.619f;
constexpr float kLightHeight = 0.3095f;
/// Every light is drawn this much higher than its listed position, which keeps the lowest row
/// (down to 1.0095) inside the panel.
constexpr float kGearShiftUp = 0.02f;

struct LightPlace {
    float x;
    float y;
};
/// Top-left corners by leg (left, nose, right).
constexpr LightPlace kRedLights[3] = {{0.07f, 0.38f}, {0.735f, 0.045f}, {1.4f, 0.38f}};
constexpr LightPlace kGreenLights[3] = {{0.07f, 0.7f}, {0.735f, 0.38f}, {1.4f, 0.7f}};

// The trim pointer's height for the elevator trim t (-1 to 1): t = 0 at kTrimZeroY, the nose-down
// half of travel over kTrimNoseDownSpan, the nose-up half over kTrimNoseUpSpan.
constexpr float kTrimZeroY = 0.546f;
constexpr float kTrimNoseDownSpan = 0.132f;
constexpr float kTrimNoseUpSpan = 0.326f;
/// The pointer's tip and tail as fractions of the panel width, with their half heights.
constexpr float kTrimTipX = 0.32f;
constexpr float kTrimTailX = 0.11f;
constexpr float kTrimTipHalf = 0.005f;
constexpr float kTrimTailHalf = 0.027f;
constexpr float kTrimLineHalf = 0.002f;

/// The pointer's y for trim position t.
constexpr float trimPointerY(float t) {
    return kTrimZeroY + t * (t <= 0.0f ? kTrimNoseDownSpan : kTrimNoseUpSpan);
}

}  // namespace Duv
