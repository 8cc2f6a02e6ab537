// Where the controls of the display control panel and the display select panel sit, in unit
// coordinates of each panel (one unit = the panel's height, y down). The artwork in
// assets/textures/ is drawn to the same numbers.
#pragma once

namespace Yad {

/// Width / height of the display control panel picture: the row of map buttons with equal
/// margins. The panel takes the aspect of the rectangle it is given; Config.txt gives this one.
constexpr float kControlPanelAspect = 1.655f;

struct KnobGeometry {
    float centerX, centerY, pushRadius, innerRadius, outerRadius;
};
struct RoundButtonGeometry {
    float centerX, centerY, radius;
};
struct RectGeometry {
    float x, y, width, height;
};

constexpr KnobGeometry kMinimumsKnob{0.2849f, 0.3118f, 0.0625f, 0.1022f, 0.1344f};
constexpr KnobGeometry kBaroKnob{1.4113f, 0.3118f, 0.0625f, 0.1022f, 0.1344f};
constexpr KnobGeometry kModeKnob{0.5753f, 0.664f, 0.0599f, 0.0f, 0.129f};
constexpr KnobGeometry kRangeKnob{1.0f, 0.664f, 0.0599f, 0.0f, 0.129f};
constexpr RoundButtonGeometry kFpvButton{0.6694f, 0.2016f, 0.078f};
constexpr RoundButtonGeometry kMetricButton{1.0f, 0.2016f, 0.078f};

constexpr float kMapButtonWidth = 0.179f;
constexpr float kMapButtonHeight = 0.1111f;
constexpr float kMapButtonRowY = 0.8549f;
/// The row of map buttons from the left: WXR, STA, WPT, ARPT, waypoint data, the sixth (no
/// effect), TERR.
constexpr float kMapButtonX[7] = {0.0323f, 0.2473f, 0.4812f, 0.715f, 0.957f, 1.2016f, 1.4435f};
constexpr RectGeometry kVsdButton{0.75f, 0.2796f, kMapButtonWidth, kMapButtonHeight};

constexpr RectGeometry kPointerSwitch1{0.1022f, 0.5672f, 0.0672f, 0.1398f};
constexpr RectGeometry kPointerSwitch2{1.4758f, 0.5672f, 0.0672f, 0.1398f};

/// Display select panel: five buttons, numbered 1 to 5 in this order.
constexpr float kDisplaySelectAspect = 0.789f;
constexpr float kSelectButtonWidth = 0.2446f;
constexpr float kSelectButtonHeight = 0.1259f;
constexpr float kSelectButtonX[5] = {0.0576f, 0.4353f, 0.0576f, 0.4353f, 0.2718f};
constexpr float kSelectButtonY[5] = {0.2518f, 0.2518f, 0.446f, 0.446f, 0.7554f};

}  // namespace Yad
