// Field splitting and integer reading for the navigation text files.
#include "plugins/kov/navdata/text_fields.h"

#include <algorithm>
#include <limits>

namespace TextFields {

// The loop stops one field short of maxFields, so whatever remains, bars included, becomes the
// last field. For example, "A|B|C" with maxFields 2 gives "A" and "B|C", and a line without a bar
// gives one field. A maxFields of 0 or 1 still yields the whole line as a single field.
std::vector<std::string_view> Split(std::string_view line, size_t maxFields) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (fields.size() + 1 < maxFields) {
        size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) break;
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

int32_t ParseInt(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // The value is held in 64 bits and clamped at 2^31 after each digit, so no digit count can
    // overflow it. The limit is 2^31 rather than INT32_MAX so that "-2147483648" negates to
    // exactly INT32_MIN, while "99999999999" is capped at 2147483647.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

}  // namespace TextFields
