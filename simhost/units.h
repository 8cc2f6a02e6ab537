// Unit texts as clients pass them ("Feet", "degrees", "Percent Over 100", …) and the linear
// conversion between two units of the same kind.
#pragma once

#include <string>

namespace SimHost {

/// value_in_to = value_in_from * scale + offset.
struct UnitConversion {
    double scale = 1.0;
    double offset = 0.0;
    double Apply(double value) const { return value * scale + offset; }
};

/// The conversion from the variable's own unit to the requested one. Units of different kinds, or
/// unknown texts, convert as 1:1 and set known = false.
UnitConversion ConvertUnits(const std::string& from, const std::string& to, bool* known = nullptr);

/// Whether the text names a unit simhost knows (case and spacing are ignored).
bool IsKnownUnit(const std::string& unit);

}  // namespace SimHost
