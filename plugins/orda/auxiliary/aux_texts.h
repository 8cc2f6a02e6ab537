// The texts of the auxiliary page worked out from block values: the call sign from the airline
// and flight number, the elapsed time and the UTC clock and date. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace Orda {

/// Initials of the airline's blank-separated words followed by the flight number ("Blue Sky
/// Air", 42 gives "BSA42"). False (out untouched) for an empty airline or a number not above 0.
bool MakeCallSign(const char* airline, int32_t flightNumber, char* out, size_t outSize);

/// "%02d:%02d" of whole minutes and remaining seconds (3725 s gives "62:05").
void FormatElapsedTime(float seconds, char* out, size_t outSize);

/// "%02d:%02d:%02dz" and "  %02d %02d %02d" (day, month, year - 2000) of a UTC time.
void FormatUtcClock(const std::tm& utc, char* time, size_t timeSize, char* date, size_t dateSize);

}  // namespace Orda
