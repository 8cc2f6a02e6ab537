// Where the variable-length part of a received record starts, so a reply is read only within the
// size it came with.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace Zel {

template <typename T, typename M>
size_t ReplyOffset(M T::*member) {
    static const T probe{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                               reinterpret_cast<const char*>(&probe));
}

/// A received double as a float; values beyond the float range become infinities instead of
/// an undefined conversion.
inline float NarrowToFloat(double value) {
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

}  // namespace Zel
