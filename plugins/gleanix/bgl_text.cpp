// Decoding of the packed texts of scenery records.
#include "plugins/gleanix/bgl_text.h"

#include <cstring>

namespace BglText {

namespace {

/// The decimal digits of value written backwards from end; returns where they start.
char* DigitsBefore(char* end, uint32_t value) {
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    return end;
}

}  // namespace

// These run for every record of every scenery file: texts are put together in place rather
// than through printf.

std::string UnpackIdent(uint32_t value) {
    char text[8];  // 38^7 exceeds any 32-bit value
    char* start = text + sizeof text;
    while (value > 0) {
        uint32_t digit = value % 38;
        value /= 38;
        char c = ' ';
        if (digit == 1) c = '6';  // absent from valid files
        else if (digit >= 2 && digit <= 11) c = static_cast<char>('0' + digit - 2);
        else if (digit >= 12) c = static_cast<char>('A' + digit - 12);
        *--start = c;
    }
    return std::string(start, text + sizeof text);
}

std::string RunwayDesignator(uint32_t number, uint32_t designator) {
    static const char* const compass[] = {"36", "05", "09", "13", "18", "22", "27", "31"};
    char text[16];
    char* end = text + 11;
    char* start;
    if (number == 0) {
        start = end - 2;
        std::memcpy(start, "36", 2);
    } else if (number <= 36) {
        start = end - 2;
        start[0] = static_cast<char>('0' + number / 10);
        start[1] = static_cast<char>('0' + number % 10);
    } else if (number <= 44) {
        start = end - 2;
        std::memcpy(start, compass[number - 37], 2);
    } else {
        start = DigitsBefore(end, number);  // not in valid files
    }
    if (designator >= 1 && designator <= 3) *end++ = "LRC"[designator - 1];
    return std::string(start, end);
}

std::string ParkingName(uint32_t nameCode, uint32_t number) {
    static const char* const names[] = {"NONE", "PARKING", "N PARKING", "NE PARKING", "E PARKING", "SE PARKING",
                                        "S PARKING", "SW PARKING", "W PARKING", "NW PARKING", "GATE", "DOCK"};
    char digits[12];
    char* digitsEnd = digits + sizeof digits;
    char* first = DigitsBefore(digitsEnd, number);
    std::string text;
    if (nameCode > 11) {
        text.reserve(7 + static_cast<size_t>(digitsEnd - first));
        text += "GATE ";
        text += static_cast<char>(nameCode + 53);
    } else {
        text.reserve(11 + static_cast<size_t>(digitsEnd - first));
        text += names[nameCode];
    }
    text += ' ';
    text.append(first, digitsEnd);
    return text;
}

std::string ParkingType(uint32_t typeCode) {
    static const char* const types[] = {"NONE", "RAMP GA", "RAMP GA SMALL", "RAMP GA MEDIUM", "RAMP GA LARGE",
                                        "RAMP CARGO", "RAMP MIL CARGO", "RAMP MIL COMBAT", "GATE SMALL",
                                        "GATE MEDIUM", "GATE HEAVY", "DOCK GA", "FUEL", "VEHICLE"};
    return typeCode < 14 ? types[typeCode] : std::string();
}

}  // namespace BglText
