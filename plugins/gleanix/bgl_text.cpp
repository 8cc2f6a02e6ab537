// Decoding of the packed texts of scenery records.
#include "plugins/gleanix/bgl_text.h"

#include <cstdio>

namespace BglText {

std::string UnpackIdent(uint32_t value) {
    std::string reversed;
    while (value > 0) {
        uint32_t digit = value % 38;
        value /= 38;
        char c = ' ';
        if (digit == 1) c = '6';  // absent from valid files
        else if (digit >= 2 && digit <= 11) c = static_cast<char>('0' + digit - 2);
        else if (digit >= 12) c = static_cast<char>('A' + digit - 12);
        reversed.push_back(c);
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string RunwayDesignator(uint32_t number, uint32_t designator) {
    static const char* const compass[] = {"36", "05", "09", "13", "18", "22", "27", "31"};
    char text[16];
    if (number == 0) {
        std::snprintf(text, sizeof text, "36");
    } else if (number <= 36) {
        std::snprintf(text, sizeof text, "%02u", number);
    } else if (number <= 44) {
        std::snprintf(text, sizeof text, "%s", compass[number - 37]);
    } else {
        std::snprintf(text, sizeof text, "%u", number);  // not in valid files
    }
    std::string out = text;
    if (designator == 1) out += "L";
    else if (designator == 2) out += "R";
    else if (designator == 3) out += "C";
    return out;
}

std::string ParkingName(uint32_t nameCode, uint32_t number) {
    static const char* const names[] = {"NONE", "PARKING", "N PARKING", "NE PARKING", "E PARKING", "SE PARKING",
                                        "S PARKING", "SW PARKING", "W PARKING", "NW PARKING", "GATE", "DOCK"};
    char text[64];
    if (nameCode > 11) {
        std::snprintf(text, sizeof text, "GATE %c %u", static_cast<char>(nameCode + 53), number);
    } else {
        std::snprintf(text, sizeof text, "%s %u", names[nameCode], number);
    }
    return text;
}

std::string ParkingType(uint32_t typeCode) {
    static const char* const types[] = {"NONE", "RAMP GA", "RAMP GA SMALL", "RAMP GA MEDIUM", "RAMP GA LARGE",
                                        "RAMP CARGO", "RAMP MIL CARGO", "RAMP MIL COMBAT", "GATE SMALL",
                                        "GATE MEDIUM", "GATE HEAVY", "DOCK GA", "FUEL", "VEHICLE"};
    return typeCode < 14 ? types[typeCode] : std::string();
}

}  // namespace BglText
