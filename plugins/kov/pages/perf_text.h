// Text and entry helpers shared by the performance pages: printf-style formatting, weights in
// thousands of kilograms, altitudes as flight levels, and the numbers of validated entries.
#pragma once

#include <cstdint>
#include <string>

struct PerfInitRecord;
struct PerfValue;

namespace PEX {

/// printf into a string of at most one screen line and a little more.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Pounds shown in thousands of kilograms.
double ThousandsOfKilograms(float pounds);
/// An entry in thousands of kilograms, as pounds.
float PoundsOfEntry(double thousandsOfKilograms);

/// "FL%d" of altitude / 100 above the transition altitude, else "%d".
std::string AltitudeText(float feet, float transitionAltitude);

/// The number of an entry that passed its validator: decimal, whole, or the FL form times 100.
double EntryNumber(const std::string& text);
int32_t EntryAltitude(const std::string& text);
/// The two parts of a "ddd/ddd" entry.
void EntryPair(const std::string& text, int32_t* first, int32_t* second);

/// Stores a value the pilot entered.
void Enter(PerfValue* entry, double value);

/// 24 dashes over the bottom row.
extern const char kSeparator24[];

}  // namespace PEX
