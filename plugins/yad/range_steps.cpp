/*
 * Steps the map range one notch along 0.5, 1, 2, 5, 10 … 1280 NM, joining 2 and 5 directly and
 * leaving it unchanged at either end; IsAcceptedRange also rejects NaN and infinities.
 */
#include "plugins/yad/range_steps.h"

#include <cmath>

namespace Yad {

float RangeUp(float range) {
    if ((range >= 5.0f && range < kRangeMax) || range < 2.0f) return range * 2.0f;
    if (range == 2.0f) return 5.0f;
    return range;
}

float RangeDown(float range) {
    if (range >= 10.0f) return std::trunc(range / 2.0f);
    if (range > kRangeMin && range <= 2.0f) return range / 2.0f;
    if (range == 5.0f) return 2.0f;
    return range;
}

bool IsAcceptedRange(float range) {
    return std::isfinite(range) && range >= kRangeMin && range <= kRangeMax;
}

}  // namespace Yad
