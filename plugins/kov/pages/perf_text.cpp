// Formatting and entry parsing of the performance pages.
#include "plugins/kov/pages/perf_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "varnel/data_performance.h"

namespace PEX {

const char kSeparator24[] = "------------------------";

// vsnprintf returns the full length even when it truncates, so the result is cut to the buffer's
// 63 characters. A negative return gives an empty string.
std::string Printf(const char* format, ...) {
    char buffer[64];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length < 0) return std::string();
    return std::string(buffer, static_cast<size_t>(length) < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer - 1);
}

double ThousandsOfKilograms(float pounds) { return pounds * kKilogramsPerPound / 1000.0; }

float PoundsOfEntry(double thousandsOfKilograms) {
    return static_cast<float>(thousandsOfKilograms * 1000.0 / kKilogramsPerPound);
}

std::string AltitudeText(float feet, float transitionAltitude) {
    // The test is strictly greater, so an altitude equal to the transition prints in feet. The
    // division truncates, so 35050 gives "FL350".
    if (feet > transitionAltitude) return Printf("FL%d", static_cast<int>(feet / 100.0f));
    return Printf("%d", static_cast<int>(feet));
}

double EntryNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

int32_t EntryAltitude(const std::string& text) {
    const char* digits = text.c_str();
    // compare on a string shorter than two characters just fails, so no prefix is skipped.
    if (text.compare(0, 2, "FL") == 0) digits += 2;
    return static_cast<int32_t>(std::strtol(digits, nullptr, 10)) * 100;
}

void EntryPair(const std::string& text, int32_t* first, int32_t* second) {
    // The split is at the last slash, so "280/12" gives 280 and 12. Without a slash, npos + 1
    // wraps to 0, and both parts parse the whole text.
    const size_t slash = text.rfind('/');
    *first = static_cast<int32_t>(std::strtol(text.substr(0, slash).c_str(), nullptr, 10));
    *second = static_cast<int32_t>(std::strtol(text.c_str() + slash + 1, nullptr, 10));
}

// The entered source is what CruiseAltitudeLine checks when choosing how to append the value.
void Enter(PerfValue* entry, double value) {
    entry->value = static_cast<float>(value);
    entry->source = kPerfEntered;
}

}  // namespace PEX
