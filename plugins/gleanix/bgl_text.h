// The texts and units the BGL records encode: packed idents, runway designators, parking
// names and types, coordinates.
#pragma once

#include <cstdint>
#include <string>

namespace BglText {

/// Base-38 digits, most significant first; 0 gives "".
std::string UnpackIdent(uint32_t value);
/// Airport idents drop the low 5 bits first.
inline std::string UnpackAirportIdent(uint32_t value) { return UnpackIdent(value >> 5); }
/// "36", "09", ... from a runway number, then "L", "R" or "C" from the designator code.
std::string RunwayDesignator(uint32_t number, uint32_t designator);
/// "GATE A 4", "PARKING 12", ...
std::string ParkingName(uint32_t nameCode, uint32_t number);
/// "RAMP GA", "GATE HEAVY", ...; "" for codes above 13.
std::string ParkingType(uint32_t typeCode);

inline double Latitude(uint32_t raw) { return 90.0 - raw * (180.0 / 536870912.0); }
inline double Longitude(uint32_t raw) { return raw * (360.0 / 805306368.0) - 180.0; }

}  // namespace BglText
