// Entry formats of the scratchpad and the position text shown by the pages.
#include "plugins/kov/pages/validators.h"

#include <cmath>
#include <cstdio>

#include "shared/debug/debug.h"

namespace PEX {
namespace {

// Plain ASCII tests, so a byte outside '0'..'9' and 'A'..'Z'/'a'..'z', including a degree sign or
// an accented letter, never counts as a digit or a letter.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// False when the span runs past the end of the text, so callers need not check the length first; a
// zero count gives true.
bool AllDigits(const std::string& text, size_t from, size_t count) {
    if (from + count > text.size()) return false;
    for (size_t i = from; i < from + count; ++i) {
        if (!IsDigit(text[i])) return false;
    }
    return true;
}

// Assumes AllDigits has passed on the same span; "023" gives 23.
int DigitsValue(const std::string& text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

/// Between minCount and maxCount letters.
bool Letters(const std::string& text, size_t minCount, size_t maxCount) {
    // Letters are ASCII of either case: "EDDF" passes Letters(text, 4, 4), "ED1F" does not.
    if (text.size() < minCount || text.size() > maxCount) return false;
    for (char c : text) {
        if (!IsLetter(c)) return false;
    }
    return true;
}

/// 1..maxInteger digits, then optionally "." and exactly one digit when allowDecimal.
bool Number(const std::string& text, size_t maxInteger, bool allowDecimal) {
    // Counts the leading digits first: "123.4" has 3, and with allowDecimal it passes only because
    // exactly "." and one digit follow; "12." and ".5" fail, and "1234" fails for maxInteger 3.
    size_t integer = 0;
    while (integer < text.size() && IsDigit(text[integer])) ++integer;
    if (integer == 0 || integer > maxInteger) return false;
    if (integer == text.size()) return true;
    return allowDecimal && text.size() == integer + 2 && text[integer] == '.' &&
           IsDigit(text[integer + 1]);
}

/// Hemisphere letter, degrees, minutes "mm.m"; the angle must not exceed maxDegrees and the
/// minutes must stay below 60.
bool Coordinate(const std::string& text, size_t from, size_t degreeDigits, char positive,
                char negative, int maxDegrees) {
    // Reads text[from] and later indexes without a length check; Position fixes the length at 15
    // first, so even the longitude's last index, 14, is inside the text.
    if (text[from] != positive && text[from] != negative) return false;
    const size_t minutesAt = from + 1 + degreeDigits;
    if (!AllDigits(text, from + 1, degreeDigits) || !AllDigits(text, minutesAt, 2) ||
        text[minutesAt + 2] != '.' || !IsDigit(text[minutesAt + 3])) {
        return false;
    }
    const int degrees = DigitsValue(text, from + 1, degreeDigits);
    // Minutes are kept in tenths so the limit is an exact integer: "59.9" is 599 and passes,
    // "60.0" is 600 and fails.
    const int tenthsOfMinute = DigitsValue(text, minutesAt, 2) * 10 + (text[minutesAt + 3] - '0');
    if (tenthsOfMinute >= 600) return false;
    // The largest angle passes only with zero minutes: N9000.0 passes, N9000.1 fails, and likewise
    // W18000.0 passes and W18000.1 fails.
    return degrees < maxDegrees || (degrees == maxDegrees && tenthsOfMinute == 0);
}

bool Position(const std::string& text) {
    // N dddd.d E ddddd.d: degrees and minutes with tenths.
    if (text.size() != 15) return false;
    // In "N4723.4E00832.1" the latitude takes characters 0 to 6, and the longitude starts with its
    // letter at index 7.
    return Coordinate(text, 0, 2, 'N', 'S', 90) && Coordinate(text, 7, 3, 'E', 'W', 180);
}

bool Pair(const std::string& text) {
    // rfind takes the last slash, so "1/2/3" splits into "1/2" and "3" and fails on the first
    // part; "12/" fails because an empty side has no digits.
    const size_t slash = text.rfind('/');
    if (text.size() < 3 || slash == std::string::npos) return false;
    return Number(text.substr(0, slash), 3, false) && Number(text.substr(slash + 1), 3, false);
}

bool Altitude(const std::string& text) {
    // Only a flight level carries "FL", and then exactly three digits ("FL350"); a plain altitude
    // is two or three digits, so "5" and "1000" fail.
    if (text.size() == 5 && text[0] == 'F' && text[1] == 'L') return AllDigits(text, 2, 3);
    return (text.size() == 2 || text.size() == 3) && AllDigits(text, 0, text.size());
}

bool SignedInteger(const std::string& text) {
    // A lone sign leaves an empty text, which Number rejects; "-12" and "7" pass, "+123" does not.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        return Number(text.substr(1), 2, false);
    }
    return Number(text, 2, false);
}

}  // namespace

bool IsValidEntry(const std::string& text, int32_t format) {
    switch (format) {
        case kFormatPosition: return Position(text);
        case kFormatAirport: return Letters(text, 4, 4);
        case kFormatNavaidIdent: return Letters(text, 1, 4);
        case kFormatFiveLetters: return Letters(text, 5, 5);
        case kFormatNumber3_1: return Number(text, 3, true);
        case kFormatNumber2_1: return Number(text, 2, true);
        case kFormatInteger2: return Number(text, 2, false);
        case kFormatInteger3: return Number(text, 3, false);
        case kFormatPair: return Pair(text);
        case kFormatAltitude: return Altitude(text);
        case kFormatSignedInteger2: return SignedInteger(text);
        default:
            Log(kLogError, "KOV PEX", "Unknown PEX data format");
            return false;
    }
}

namespace {

/// Whole degrees and minutes (rounded to single precision and to tenths, as printed) of a
/// magnitude; a minute value that would print as 60.0 carries into the degrees.
void DegreesMinutes(double magnitude, int* degrees, float* minutes) {
    if (!(magnitude < 1000.0)) magnitude = 0.0;  // NaN or nonsense: never an overflowing cast
    *degrees = static_cast<int>(magnitude);
    *minutes = static_cast<float>((magnitude - *degrees) * 60.0);
    // The test uses the tenths the printout will show: 47.99999 gives minutes 59.9994, which
    // rounds to 600 tenths and would print "60.0", so it becomes 48 degrees and 0.0 minutes.
    if (std::round(*minutes * 10.0f) >= 600.0f) {
        *degrees += 1;
        *minutes = 0.0f;
    }
}

}  // namespace

std::string FormatPosition(double latitudeDeg, double longitudeDeg) {
    int latDegrees = 0;
    int lonDegrees = 0;
    float latMinutes = 0.0f;
    float lonMinutes = 0.0f;
    // The magnitudes go in unsigned; the hemisphere letters chosen below carry the sign.
    DegreesMinutes(std::fabs(latitudeDeg), &latDegrees, &latMinutes);
    DegreesMinutes(std::fabs(longitudeDeg), &lonDegrees, &lonMinutes);
    char text[64];
    // %02d and %03d zero-pad the degrees and %04.1f pads the minutes to four characters: 47.39,
    // 8.535 gives "N47°23.4 E008°32.1", and 3.4 minutes prints as "03.4".
    std::snprintf(text, sizeof(text), "%s%02d\xB0%04.1f %s%03d\xB0%04.1f",
                  latitudeDeg > 0 ? "N" : "S", latDegrees, static_cast<double>(latMinutes),
                  longitudeDeg > 0 ? "E" : "W", lonDegrees, static_cast<double>(lonMinutes));
    return text;
}

}  // namespace PEX
