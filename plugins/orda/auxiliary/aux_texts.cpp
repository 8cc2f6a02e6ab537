// Auxiliary page texts.
#include "plugins/orda/auxiliary/aux_texts.h"

#include <cmath>
#include <cstdio>

namespace Orda {

// Each character after a blank, or at the start, is taken as an initial; false for a missing or
// empty airline, a flight number not above 0 or an empty buffer.
bool MakeCallSign(const char* airline, int32_t flightNumber, char* out, size_t outSize) {
    if (airline == nullptr || airline[0] == '\0' || flightNumber <= 0 || outSize == 0) return false;
    char initials[64];
    size_t count = 0;
    bool atWordStart = true;
    // count + 1 < sizeof initials keeps room for the terminator, so at most 63 initials are taken.
    for (const char* c = airline; *c != '\0' && count + 1 < sizeof initials; ++c) {
        if (*c == ' ') {
            atWordStart = true;
        } else if (atWordStart) {
            initials[count++] = *c;
            atWordStart = false;
        }
    }
    initials[count] = '\0';
    std::snprintf(out, outSize, "%s%d", initials, flightNumber);
    return true;
}

void FormatElapsedTime(float seconds, char* out, size_t outSize) {
    const double t = seconds;
    // Minutes are floored and the seconds cut to whole ones: 59.9 s gives minutes 0, rest 59.9 and
    // "00:59".
    const double minutes = std::floor(t / 60.0);
    const double rest = t - 60.0 * minutes;
    std::snprintf(out, outSize, "%02d:%02d", static_cast<int>(minutes), static_cast<int>(rest));
}

void FormatUtcClock(const std::tm& utc, char* time, size_t timeSize, char* date, size_t dateSize) {
    std::snprintf(time, timeSize, "%02d:%02d:%02dz", utc.tm_hour, utc.tm_min, utc.tm_sec);
    // tm_mon counts from 0 and tm_year from 1900, so the year prints as its last two digits from
    // 2000 to 2099.
    std::snprintf(date, dateSize, "  %02d %02d %02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900 - 2000);
}

}  // namespace Orda
