/*
 * Maps display type names to their codes and back, and clamps configuration numbers into the int32
 * range. A name's code is its position in the name table, so "Empty" is 0 and an unknown name
 * gives -1.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/settings/settings.h"
#include "varnel/display_info.h"

namespace {
const char* const kDisplayTypeNames[kDisplayTypeCount] = {
    "Empty", "CODU", "CIDU", "FOIDU", "FOODU", "CYAD", "FOYAD",
    "MCP", "CPEX", "FOPEX", "WEKO", "DSP", "GEAR", "STAB_TRIM",
};
}

int32_t DisplayTypeFromName(const std::string& name) {
    for (int32_t code = 0; code < kDisplayTypeCount; ++code)
        if (name == kDisplayTypeNames[code]) return code;
    return -1;
}

const char* DisplayTypeName(int32_t type) {
    return type >= 0 && type < kDisplayTypeCount ? kDisplayTypeNames[type] : "";
}

// NaN gives 0, values at or beyond either limit clamp to that limit, and the rest truncate toward
// zero: 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
