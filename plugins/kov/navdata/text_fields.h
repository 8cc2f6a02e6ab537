// Splitting the navigation text files into lines and '|' fields, and reading their numbers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace TextFields {

/// Calls back with each line of the text, without its line end ("\n" or "\r\n").
template <typename LineFn>
void ForEachLine(std::string_view text, LineFn&& onLine) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!onLine(line)) return;
        start = end + 1;
    }
}

/// At most maxFields fields; the last one runs to the end of the line.
std::vector<std::string_view> Split(std::string_view line, size_t maxFields);

/// Decimal integer with an optional sign; trailing characters ignored, empty or no digits
/// gives 0; values beyond 32 bits saturate.
int32_t ParseInt(std::string_view field);

}  // namespace TextFields
