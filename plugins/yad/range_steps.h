// The map range's steps: 0.5, 1, 2, 5, 10, 20 ... 1280 NM.
#pragma once

namespace Yad {

constexpr float kRangeMin = 0.5f;
constexpr float kRangeMax = 1280.0f;

float RangeUp(float range);
float RangeDown(float range);
/// A range set directly: finite and within kRangeMin..kRangeMax, since the displays divide by it.
bool IsAcceptedRange(float range);

}  // namespace Yad
