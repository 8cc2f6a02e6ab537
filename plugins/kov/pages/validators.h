// Checks of pilot entries typed in the scratchpad, and the position text of the pages.
#pragma once

#include <cstdint>
#include <string>

namespace PEX {

enum EntryFormat : int32_t {
    kFormatPosition = 0,      ///< N4723.4E00832.1
    kFormatAirport = 1,       ///< four letters
    kFormatFiveLetters = 2,   ///< five letters
    kFormatNavaidIdent = 3,   ///< 1-4 letters: VOR and NDB idents are mostly 2 or 3
    kFormatNumber3_1 = 4,     ///< 1-3 digits, optional ".d"
    kFormatNumber2_1 = 5,     ///< 1-2 digits, optional ".d"
    kFormatInteger2 = 6,      ///< 1-2 digits
    kFormatInteger3 = 7,      ///< 1-3 digits
    kFormatPair = 8,          ///< 1-3 digits "/" 1-3 digits
    kFormatAltitude = 9,      ///< FLddd, dd or ddd
    kFormatSignedInteger2 = 10,  ///< optional sign and 1-2 digits
};

/// True when text is an entry of the format. An unknown format is logged and fails.
bool IsValidEntry(const std::string& text, int32_t format);

/// "N47°23.4 E008°32.1" style text of a position in degrees (0xB0 is the degree sign).
std::string FormatPosition(double latitudeDeg, double longitudeDeg);

}  // namespace PEX
