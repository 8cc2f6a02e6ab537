// The flight control surface indicators of the systems page: what each shows for its block
// values (status and deflection), the square-law and linear pointer offsets, and their drawing.
#pragma once

#include <array>
#include <cstdint>

struct DataFlightControls;

namespace Orda {

class Canvas;

enum Surface : int32_t {
    kLeftAileron = 0,
    kRightAileron,
    kLeftSpoiler,
    kRightSpoiler,
    kElevator,
    kRudder,
    kSurfaceCount
};

/// Indicator status: 0 normal (white with pointer), 1 no data (dark grey, no pointer),
/// 2 failed (amber box with a cross); anything else draws nothing.
struct SurfaceReading {
    int32_t status = 1;
    float value = 0.0f;  ///< -1 to 1
};

/// The six readings; all status 1 and value 0 while the block is missing or not valid.
std::array<SurfaceReading, kSurfaceCount> ReadSurfaces(const DataFlightControls* controls);

/// Vertical indicator size, units.
constexpr float kVerticalHeight = 0.134f;
constexpr float kVerticalTickWidth = 0.0207f;
/// Rudder indicator size, units.
constexpr float kRudderWidth = 0.207f;
constexpr float kRudderTickHeight = 0.014f;

/// Pointer's y below the centre (y down): square law, full deflection at the half scale.
float VerticalPointerY(float value);
/// Rudder pointer tip's x right of the centre: linear.
float RudderPointerX(float value);

enum PointerSide : int32_t { kPointerLeft = 1, kPointerRight = 2, kPointerBoth = 3 };

/// A vertical indicator about (x, y); halfScale draws only the upper half (spoilers).
void DrawVerticalIndicator(Canvas& c, float x, float y, const SurfaceReading& reading, int32_t pointerSide, bool halfScale);
/// The rudder indicator about (x, y), pointer below.
void DrawRudderIndicator(Canvas& c, float x, float y, const SurfaceReading& reading);

}  // namespace Orda
