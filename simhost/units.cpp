// The unit table: each text belongs to a kind and maps to the kind's base unit by scale and offset.
#include "simhost/units.h"

#include <cctype>

namespace SimHost {

namespace {

// Conversion happens only between units of one kind. Plain units carry no dimension and convert
// 1:1 with each other.
enum class Kind { Angle, Length, Speed, Acceleration, AngularRate, Fraction, Temperature, Pressure, Weight,
                  Volume, Flow, Frequency, Time, Plain };

struct UnitInfo {
    const char* text;  // lower case, single spaces
    Kind kind;
    double toBase;     // base = value * toBase + offset
    // Only temperatures use a non-zero offset; their base is Celsius. Kelvin 273.15 maps to 273.15
    // − 273.15 = 0, and Fahrenheit 212 maps to 212 × 5/9 − 160/9 = 100.
    double offset;
};

constexpr double kPi = 3.14159265358979323846;

// Entries are matched exactly after normalising, so each must be stored lower case with single
// spaces. Plurals and abbreviations need entries of their own.
const UnitInfo kUnits[] = {
    {"radians", Kind::Angle, 1.0, 0}, {"radian", Kind::Angle, 1.0, 0},
    {"degrees", Kind::Angle, kPi / 180.0, 0}, {"degree", Kind::Angle, kPi / 180.0, 0},
    {"feet", Kind::Length, 1.0, 0}, {"foot", Kind::Length, 1.0, 0}, {"ft", Kind::Length, 1.0, 0},
    {"meters", Kind::Length, 3.280839895, 0}, {"meter", Kind::Length, 3.280839895, 0},
    {"kilometers", Kind::Length, 3280.839895, 0},
    {"nautical miles", Kind::Length, 6076.115486, 0}, {"nmiles", Kind::Length, 6076.115486, 0},
    {"feet per second", Kind::Speed, 1.0, 0}, {"feet/second", Kind::Speed, 1.0, 0},
    {"knots", Kind::Speed, 1.687809857, 0}, {"knot", Kind::Speed, 1.687809857, 0},
    {"meters per second", Kind::Speed, 3.280839895, 0}, {"meters/second", Kind::Speed, 3.280839895, 0},
    {"feet per minute", Kind::Speed, 1.0 / 60.0, 0}, {"feet/minute", Kind::Speed, 1.0 / 60.0, 0},
    {"kilometers per hour", Kind::Speed, 0.911344415, 0},
    {"feet per second squared", Kind::Acceleration, 1.0, 0},
    {"meters per second squared", Kind::Acceleration, 3.280839895, 0},
    {"degrees per second", Kind::AngularRate, 1.0, 0},
    {"radians per second", Kind::AngularRate, 180.0 / kPi, 0},
    {"percent over 100", Kind::Fraction, 1.0, 0}, {"percent", Kind::Fraction, 0.01, 0},
    {"celsius", Kind::Temperature, 1.0, 0}, {"kelvin", Kind::Temperature, 1.0, -273.15},
    {"fahrenheit", Kind::Temperature, 5.0 / 9.0, -160.0 / 9.0},
    {"psi", Kind::Pressure, 1.0, 0}, {"pounds per square inch", Kind::Pressure, 1.0, 0},
    {"millibars", Kind::Pressure, 0.0145037738, 0}, {"hectopascals", Kind::Pressure, 0.0145037738, 0},
    {"inches of mercury", Kind::Pressure, 0.4911541, 0}, {"inhg", Kind::Pressure, 0.4911541, 0},
    {"pounds", Kind::Weight, 1.0, 0}, {"kilograms", Kind::Weight, 2.20462262, 0},
    {"gallons", Kind::Volume, 1.0, 0}, {"liters", Kind::Volume, 0.264172052, 0},
    {"pounds per hour", Kind::Flow, 1.0, 0}, {"kilograms per hour", Kind::Flow, 2.20462262, 0},
    {"mhz", Kind::Frequency, 1.0, 0}, {"khz", Kind::Frequency, 0.001, 0}, {"hz", Kind::Frequency, 1e-6, 0},
    {"seconds", Kind::Time, 1.0, 0}, {"second", Kind::Time, 1.0, 0}, {"minutes", Kind::Time, 60.0, 0},
    {"hours", Kind::Time, 3600.0, 0},
    {"bool", Kind::Plain, 1, 0}, {"number", Kind::Plain, 1, 0}, {"enum", Kind::Plain, 1, 0},
    {"position", Kind::Plain, 1, 0}, {"mach", Kind::Plain, 1, 0}, {"bco16", Kind::Plain, 1, 0},
    {"frequency bcd16", Kind::Plain, 1, 0}, {"string", Kind::Plain, 1, 0}, {"", Kind::Plain, 1, 0},
};

std::string Normalise(const std::string& text) {
    std::string out;
    for (char c : text) {
        char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Leading spaces are dropped and runs of spaces collapse. Once the trailing space is
        // trimmed below, "  Feet   Per Second " becomes "feet per second".
        if (lower == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += lower;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The search is linear, and the first entry with the normalised text wins.
const UnitInfo* Find(const std::string& text) {
    std::string key = Normalise(text);
    for (const UnitInfo& u : kUnits) {
        if (key == u.text) return &u;
    }
    return nullptr;
}

}  // namespace

bool IsKnownUnit(const std::string& unit) {
    return Find(unit) != nullptr;
}

UnitConversion ConvertUnits(const std::string& from, const std::string& to, bool* known) {
    const UnitInfo* a = Find(from);
    const UnitInfo* b = Find(to);
    if (known != nullptr) *known = a != nullptr && b != nullptr;
    UnitConversion c;
    // An unknown text or a mismatch of kinds returns the default scale 1 and offset 0.
    if (a == nullptr || b == nullptr || a->kind != b->kind) return c;
    // to = (from * a.toBase + a.offset - b.offset) / b.toBase
    c.scale = a->toBase / b->toBase;
    c.offset = (a->offset - b->offset) / b->toBase;
    return c;
}

}  // namespace SimHost
