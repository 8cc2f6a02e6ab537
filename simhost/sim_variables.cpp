// The variable table. Each row reads the simulation in the variable's own unit; writable rows
// change the aircraft directly. Indexed variables (":1", ":2") are made per index.
#include "simhost/sim_variables.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "simhost/simulation.h"

namespace SimHost {

namespace {

// kDeg is degrees per radian, so multiplying radians by kDeg gives degrees and dividing degrees by
// kDeg gives radians; every angle row below converts this way.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

// Normalizes a variable name into its lookup key: upper-cases each character and drops any space
// that would lead the result or follow another space, then strips a trailing space. Only the ' '
// character is treated as a space, so tabs are kept. Example: " nav  obs:1 " becomes "NAV OBS:1".
// Both table insertion and FindVariable use this, so callers may differ in case and spacing.
std::string Key(const std::string& name) {
    std::string out;
    for (char c : name) {
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += upper;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Limits v to [lo, hi]. A NaN v fails both comparisons and comes back unchanged.
double Clamp(double v, double lo, double hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

using Getter = std::function<double(const Simulation&)>;
using Setter = std::function<void(Simulation&, double)>;

// Collects rows while the table is being built. Both adders store under Key(name) while keeping
// the caller's spelling in the row, so a later row with the same key silently replaces an earlier
// one.
class Table {
public:
    void Num(const std::string& name, const std::string& unit, Getter get, Setter set = nullptr) {
        SimVariable v;
        v.name = name;
        v.unit = unit;
        v.get = std::move(get);
        v.set = std::move(set);
        rows[Key(name)] = std::move(v);
    }
    // Text rows carry string accessors instead of numeric ones; the unit is fixed to "string" and
    // the text flag tells readers to use getText and setText.
    void Text(const std::string& name, std::function<std::string(const Simulation&)> get,
              std::function<void(Simulation&, const std::string&)> set = nullptr) {
        SimVariable v;
        v.name = name;
        v.unit = "string";
        v.text = true;
        v.getText = std::move(get);
        v.setText = std::move(set);
        rows[Key(name)] = std::move(v);
    }
    std::map<std::string, SimVariable> rows;
};

// AC wraps an expression into a getter that binds a to the aircraft state. The (void)a cast keeps
// constant rows such as AC(1.0) free of unused-variable warnings. The macro is variadic so commas
// inside the expression, as in Clamp(v, 0, 1), do not split it into several arguments.
#define AC(...) [](const Simulation& s) -> double { const AircraftState& a = s.Aircraft(); (void)a; return (__VA_ARGS__); }
// SET wraps one or more statements into a setter with s, the mutable aircraft a and the incoming
// value v in scope; the body may be a statement sequence, even one ending in an if.
#define SET(...) [](Simulation& s, double v) { AircraftState& a = s.Aircraft(); (void)a; (void)s; __VA_ARGS__; }

void AddPositionAndMotion(Table& t) {
    // Latitude is held within ±1.55 rad. Longitude uses std::remainder, which folds any input into
    // [-π, π]: for example 4.0 becomes 4.0 − 2π ≈ −2.283.
    t.Num("PLANE LATITUDE", "Radians", AC(a.latitudeRad), SET(a.latitudeRad = Clamp(v, -1.55, 1.55)));
    t.Num("PLANE LONGITUDE", "Radians", AC(a.longitudeRad), SET(a.longitudeRad = std::remainder(v, 2 * kPi)));
    // The ground elevation is refreshed at the current position before the floor is applied, so
    // the max compares against fresh terrain. Example: ground 500 ft, gear height 8 ft, v = 400
    // gives altitude 508 and onGround true. The flight path angle is zeroed on every write.
    t.Num("PLANE ALTITUDE", "Feet", AC(a.altitudeFt), SET(a.groundAltitudeFt = s.GetTerrain().ElevationFt(s.LatitudeDeg(), s.LongitudeDeg());
              a.altitudeFt = std::max(v, a.groundAltitudeFt + a.gearHeightFt);
              a.onGround = a.altitudeFt <= a.groundAltitudeFt + a.gearHeightFt; a.flightPathRad = 0.0));
    // Same sequence as the absolute altitude setter, but v is height above ground. Example: v = 5
    // with gear height 8 puts the aircraft at ground + 8 with onGround true, because 5 ≤ 8.
    t.Num("PLANE ALT ABOVE GROUND", "Feet", AC(a.altitudeFt - a.groundAltitudeFt),
          SET(a.groundAltitudeFt = s.GetTerrain().ElevationFt(s.LatitudeDeg(), s.LongitudeDeg());
              a.altitudeFt = a.groundAltitudeFt + std::max(v, a.gearHeightFt); a.onGround = v <= a.gearHeightFt;
              a.flightPathRad = 0.0));
    t.Num("GROUND ALTITUDE", "Feet", AC(a.groundAltitudeFt));
    t.Num("INDICATED ALTITUDE", "Feet", [](const Simulation& s) {
        const AircraftState& a = s.Aircraft();
        // With the static port blocked, the frozen blockedAltitudeFt is returned and the Kohlsman
        // setting has no effect.
        if (a.staticBlocked) return a.blockedAltitudeFt;
        // The offset scales the difference between the Kohlsman setting and the weather's QNH by
        // 27.3. Example: 1013 set against QNH 1003 reads 273 ft above true altitude.
        return a.altitudeFt + (a.kohlsmanHpa - s.GetWeather().Current().qnhHpa) * 27.3;
    });
    t.Num("SIM ON GROUND", "Bool", AC(a.onGround ? 1.0 : 0.0), SET(a.onGround = v != 0));
    // The double fmod wraps negative inputs as well: −0.5 gives fmod(−0.5, 2π) = −0.5, then + 2π ≈
    // 5.783, and the outer fmod leaves 5.783, so the stored heading stays in [0, 2π).
    t.Num("PLANE HEADING DEGREES TRUE", "Radians", AC(a.headingTrueRad),
          SET(a.headingTrueRad = std::fmod(std::fmod(v, 2 * kPi) + 2 * kPi, 2 * kPi)));
    // Magnetic heading is true heading minus magvarDeg converted to radians. The + 4π keeps the
    // fmod argument positive for stored headings in [0, 2π). Example: heading 0.1 rad with
    // magvarDeg 10 gives 0.1 − 0.1745 + 4π, which wraps to about 6.209 rad.
    t.Num("PLANE HEADING DEGREES MAGNETIC", "Radians",
          AC(std::fmod(a.headingTrueRad - a.magvarDeg / kDeg + 4 * kPi, 2 * kPi)));
    // The row reports magvarDeg with its sign flipped.
    t.Num("MAGVAR", "Degrees", AC(-a.magvarDeg));
    // Pitch and bank are exposed with the opposite sign from the stored fields. The getter and
    // setter both negate, so a written value reads back unchanged, and the clamp to ±1.5 is
    // applied in the exposed sign.
    t.Num("PLANE PITCH DEGREES", "Radians", AC(-a.pitchRad), SET(a.pitchRad = -Clamp(v, -1.5, 1.5)));
    t.Num("PLANE BANK DEGREES", "Radians", AC(-a.bankRad), SET(a.bankRad = -Clamp(v, -1.5, 1.5)));
    // Written TAS is kept within 0 to 700 kt, while the indicated airspeed row below switches to
    // the frozen blockedIasKt whenever the pitot is blocked.
    t.Num("AIRSPEED TRUE", "Knots", AC(a.trueAirspeedKt), SET(a.trueAirspeedKt = Clamp(v, 0, 700)));
    t.Num("AIRSPEED INDICATED", "Knots", AC(a.pitotBlocked ? a.blockedIasKt : a.indicatedAirspeedKt));
    t.Num("AIRSPEED MACH", "Mach", AC(a.mach));
    t.Num("GROUND VELOCITY", "Knots", AC(a.groundSpeedKt));
    t.Num("VERTICAL SPEED", "Feet per second", AC(a.verticalSpeedFps));
    t.Num("INCIDENCE ALPHA", "Radians", AC(a.alphaRad));
    t.Num("INCIDENCE BETA", "Radians", AC(a.betaRad));
    // World axes: X east, Y up, Z north. Body axes: X right, Y up, Z forward.
    t.Num("VELOCITY WORLD X", "Feet per second", AC(a.velocityEastFps));
    t.Num("VELOCITY WORLD Y", "Feet per second", AC(a.verticalSpeedFps));
    t.Num("VELOCITY WORLD Z", "Feet per second", AC(a.velocityNorthFps));
    // Rotates the world velocity (north, east, up) into body axes using the stored headingTrueRad,
    // pitchRad and bankRad, not the negated values the pitch and bank rows expose. Heading first
    // splits horizontal motion into level-forward and level-right, pitch then mixes level-forward
    // with up, and bank mixes right with up. Axis 0 returns right, 1 up, and any other value
    // forward. Example: heading 0, zero pitch and bank, and 100 ft/s north give forward 100, right
    // 0, up 0.
    auto body = [](const AircraftState& a, int axis) {
        double cp = std::cos(a.pitchRad), sp = std::sin(a.pitchRad), cb = std::cos(a.bankRad), sb = std::sin(a.bankRad);
        double ch = std::cos(a.headingTrueRad), sh = std::sin(a.headingTrueRad);
        double n = a.velocityNorthFps, e = a.velocityEastFps, u = a.verticalSpeedFps;
        double forward = (n * ch + e * sh) * cp + u * sp;
        double rightLevel = -n * sh + e * ch;
        double upLevel = -(n * ch + e * sh) * sp + u * cp;
        double right = rightLevel * cb + upLevel * sb;
        double up = -rightLevel * sb + upLevel * cb;
        return axis == 0 ? right : (axis == 1 ? up : forward);
    };
    // The helper captures nothing, so each of the three getters holds its own copy and passes a
    // fixed axis.
    t.Num("VELOCITY BODY X", "Feet per second", [body](const Simulation& s) { return body(s.Aircraft(), 0); });
    t.Num("VELOCITY BODY Y", "Feet per second", [body](const Simulation& s) { return body(s.Aircraft(), 1); });
    t.Num("VELOCITY BODY Z", "Feet per second", [body](const Simulation& s) { return body(s.Aircraft(), 2); });
    // Coordinated flight: no side force.
    t.Num("ACCELERATION BODY X", "Feet per second squared", AC(0.0));
    // The body Y value is true airspeed times 1.6878 times pitch rate, and the body X and rotation
    // Z rows are held at zero.
    t.Num("ACCELERATION BODY Y", "Feet per second squared", AC(a.trueAirspeedKt * 1.6878 * a.pitchRateRadS));
    t.Num("ACCELERATION BODY Z", "Feet per second squared", AC(a.accelerationFps2));
    // Rates are stored in radians per second and converted with kDeg for the degrees-per-second
    // unit.
    t.Num("ROTATION VELOCITY BODY X", "degrees per second", AC(a.pitchRateRadS * kDeg));
    t.Num("ROTATION VELOCITY BODY Y", "degrees per second", AC(a.turnRateRadS * kDeg));
    t.Num("ROTATION VELOCITY BODY Z", "degrees per second", AC(0.0));
    t.Num("AMBIENT TEMPERATURE", "Celsius", [](const Simulation& s) { return s.AmbientTemperatureC(); });
    t.Num("TOTAL AIR TEMPERATURE", "Celsius", [](const Simulation& s) { return s.TotalAirTemperatureC(); });
    t.Num("AMBIENT PRESSURE", "Millibars", [](const Simulation& s) { return s.AmbientPressureHpa(); });
    t.Num("SEA LEVEL PRESSURE", "Millibars", [](const Simulation& s) { return s.GetWeather().Current().qnhHpa; });
    t.Num("AMBIENT WIND VELOCITY", "Knots", [](const Simulation& s) { return s.GetWeather().Current().windKt; });
    t.Num("AMBIENT WIND DIRECTION", "Degrees", [](const Simulation& s) { return s.GetWeather().Current().windFromDeg; });
    t.Num("AMBIENT VISIBILITY", "Meters", [](const Simulation& s) { return s.GetWeather().Current().visibilityM; });
    // Precipitation state and rate are sampled from the weather at the aircraft's current
    // altitude, so they change as it climbs or descends.
    t.Num("AMBIENT PRECIP STATE", "Number",
          [](const Simulation& s) { return static_cast<double>(s.GetWeather().PrecipitationStateAt(s.Aircraft().altitudeFt)); });
    t.Num("AMBIENT PRECIP RATE", "Number",
          [](const Simulation& s) { return s.GetWeather().PrecipitationRateAt(s.Aircraft().altitudeFt); });
    // Kohlsman writes are limited to 900–1100 hPa; this value feeds the indicated altitude offset
    // above.
    t.Num("KOHLSMAN SETTING MB", "Millibars", AC(a.kohlsmanHpa), SET(a.kohlsmanHpa = Clamp(v, 900, 1100)));
    t.Num("SIMULATION RATE", "Number", [](const Simulation& s) { return s.SimulationRate(); });
    t.Num("ZULU TIME", "Seconds", [](const Simulation& s) { return s.ZuluSecondsOfDay(); });
    t.Num("ZULU DAY OF YEAR", "Number", [](const Simulation& s) { return static_cast<double>(s.ZuluDayOfYear()); });
    t.Num("ZULU YEAR", "Number", [](const Simulation& s) { return static_cast<double>(s.ZuluYear()); });
}

void AddEngines(Table& t) {
    // Makes one row set per engine, suffixed ":1" through kEngineCount. Each lambda captures only
    // the index i and re-fetches the engine from the Simulation on every call, so no row holds a
    // reference into aircraft state. eng serves getters and engw serves setters.
    for (int i = 0; i < kEngineCount; ++i) {
        std::string n = ":" + std::to_string(i + 1);
        auto eng = [i](const Simulation& s) -> const EngineState& { return s.Aircraft().engines[i]; };
        auto engw = [i](Simulation& s) -> EngineState& { return s.Aircraft().engines[i]; };
        // Throttle is the only engine control written here and is limited to 0–1; the fire row
        // further down is the only other writable engine row.
        t.Num("GENERAL ENG THROTTLE LEVER POSITION" + n, "Percent over 100", [eng](const Simulation& s) { return eng(s).throttle; },
              [engw](Simulation& s, double v) { engw(s).throttle = Clamp(v, 0, 1); });
        t.Num("TURB ENG N1" + n, "Percent over 100", [eng](const Simulation& s) { return eng(s).n1; });
        t.Num("TURB ENG N2" + n, "Percent over 100", [eng](const Simulation& s) { return eng(s).n2; });
        t.Num("GENERAL ENG EXHAUST GAS TEMPERATURE" + n, "Celsius", [eng](const Simulation& s) { return eng(s).egtC; });
        t.Num("TURB ENG FUEL FLOW PPH" + n, "Pounds per hour", [eng](const Simulation& s) { return eng(s).fuelFlowPph; });
        t.Num("ENG OIL TEMPERATURE" + n, "Celsius", [eng](const Simulation& s) { return eng(s).oilTempC; });
        t.Num("ENG OIL PRESSURE" + n, "Psi", [eng](const Simulation& s) { return eng(s).oilPressPsi; });
        t.Num("ENG OIL QUANTITY" + n, "Percent over 100", [eng](const Simulation& s) { return eng(s).oilQuantity; });
        t.Num("ENG HYDRAULIC PRESSURE" + n, "Psi", [eng](const Simulation& s) { return eng(s).hydPressPsi; });
        t.Num("ENG HYDRAULIC QUANTITY" + n, "Percent over 100", [eng](const Simulation& s) { return eng(s).hydQuantity; });
        t.Num("ENG VIBRATION" + n, "Number", [eng](const Simulation& s) { return eng(s).vibration; });
        t.Num("ENG COMBUSTION" + n, "Bool", [eng](const Simulation& s) { return eng(s).running ? 1.0 : 0.0; });
        t.Num("ENG FAILED" + n, "Bool", [eng](const Simulation& s) { return eng(s).failed ? 1.0 : 0.0; });
        t.Num("ENG ON FIRE" + n, "Bool", [eng](const Simulation& s) { return eng(s).onFire ? 1.0 : 0.0; },
              [engw](Simulation& s, double v) { engw(s).onFire = v != 0; });
        // The hydraulic arrays are indexed by engine number, so hydPressure and hydReservoir must
        // hold at least kEngineCount entries.
        t.Num("HYDRAULIC PRESSURE" + n, "Psi", [i](const Simulation& s) { return s.Aircraft().hydPressure[i]; });
        t.Num("HYDRAULIC RESERVOIR PERCENT" + n, "Percent over 100", [i](const Simulation& s) { return s.Aircraft().hydReservoir[i]; });
    }
    t.Num("NUMBER OF ENGINES", "Number", AC(static_cast<double>(kEngineCount)));
}

void AddFuelAndWeights(Table& t) {
    // The tank name's position in this list is the index into fuelQuantityGal and fuelCapacityGal,
    // so the order must match those arrays.
    const char* tanks[3] = {"LEFT MAIN", "RIGHT MAIN", "CENTER"};
    for (int i = 0; i < 3; ++i) {
        std::string tank = tanks[i];
        // The level is quantity divided by capacity. The setter clamps the fraction to 0–1 before
        // scaling: for example 0.5 on a 400 gal tank stores 200 gal.
        t.Num("FUEL TANK " + tank + " LEVEL", "Percent Over 100",
              [i](const Simulation& s) { return s.Aircraft().fuelQuantityGal[i] / s.Aircraft().fuelCapacityGal[i]; },
              [i](Simulation& s, double v) { s.Aircraft().fuelQuantityGal[i] = Clamp(v, 0, 1) * s.Aircraft().fuelCapacityGal[i]; });
        t.Num("FUEL TANK " + tank + " CAPACITY", "Gallons", [i](const Simulation& s) { return s.Aircraft().fuelCapacityGal[i]; });
        // Writing gallons directly is limited to the tank's capacity, so the level and quantity
        // rows stay consistent.
        t.Num("FUEL TANK " + tank + " QUANTITY", "Gallons", [i](const Simulation& s) { return s.Aircraft().fuelQuantityGal[i]; },
              [i](Simulation& s, double v) { s.Aircraft().fuelQuantityGal[i] = Clamp(v, 0, s.Aircraft().fuelCapacityGal[i]); });
    }
    t.Num("FUEL TOTAL QUANTITY WEIGHT", "Pounds", AC(a.TotalFuelLb()));
    t.Num("FUEL WEIGHT PER GALLON", "Pounds", AC(a.fuelWeightPerGal));
    t.Num("PAYLOAD STATION COUNT", "Number", AC(static_cast<double>(kPayloadStations)));
    for (int i = 0; i < kPayloadStations; ++i) {
        std::string n = ":" + std::to_string(i + 1);
        // Each station accepts 0–60000 lb; the station count row reports kPayloadStations.
        t.Num("PAYLOAD STATION WEIGHT" + n, "Pounds", [i](const Simulation& s) { return s.Aircraft().payloadLb[i]; },
              [i](Simulation& s, double v) { s.Aircraft().payloadLb[i] = Clamp(v, 0, 60000); });
        t.Text("PAYLOAD STATION NAME" + n, [i](const Simulation&) {
            // The names array is built on the first call and indexed by station; its order sets
            // which name each ":n" row returns.
            static const char* const names[kPayloadStations] = {
                "Pilot", "Copilot", "Forward Cabin", "Mid Cabin", "Aft Cabin", "Forward Cargo", "Aft Cargo",
                "Bulk Cargo", "Business Class", "Economy 1", "Economy 2", "Economy 3", "Economy 4",
                "Galley", "Crew Rest", "Observer"};
            return std::string(names[i]);
        });
    }
    t.Num("MAX GROSS WEIGHT", "Pounds", AC(a.maxGrossWeightLb));
    t.Num("TOTAL WEIGHT", "Pounds", AC(a.TotalWeightLb()));
    t.Num("EMPTY WEIGHT", "Pounds", AC(a.emptyWeightLb));
}

void AddControls(Table& t) {
    // Boolean setters treat any nonzero value as true, and positions are limited to 0–1.
    t.Num("BRAKE PARKING POSITION", "Position", AC(a.parkingBrake ? 1.0 : 0.0), SET(a.parkingBrake = v != 0));
    t.Num("BRAKE LEFT POSITION", "Position", AC(a.brakeLeft), SET(a.brakeLeft = Clamp(v, 0, 1)));
    t.Num("BRAKE RIGHT POSITION", "Position", AC(a.brakeRight), SET(a.brakeRight = Clamp(v, 0, 1)));
    t.Num("SPOILERS ARMED", "Bool", AC(a.spoilersArmed ? 1.0 : 0.0), SET(a.spoilersArmed = v != 0));
    t.Num("SPOILERS HANDLE POSITION", "Percent Over 100", AC(a.spoilersHandle), SET(a.spoilersHandle = Clamp(v, 0, 1)));
    t.Num("SPOILERS LEFT POSITION", "Percent Over 100", AC(a.spoilersLeft));
    t.Num("SPOILERS RIGHT POSITION", "Percent Over 100", AC(a.spoilersRight));
    t.Num("FLAPS HANDLE PERCENT", "Percent Over 100", AC(a.flapsHandle));
    // Writes are clamped to 0–8 and then truncated to an int, and the handle percentage is derived
    // from that index. Example: 3.7 gives index 3 and handle 0.375. The handle percent row has no
    // setter, so it changes only through this row.
    t.Num("FLAPS HANDLE INDEX", "Number", AC(static_cast<double>(a.flapsIndex)),
          SET(a.flapsIndex = static_cast<int>(Clamp(v, 0, 8)); a.flapsHandle = a.flapsIndex / 8.0));
    // Fixed at 8 to match the clamp in the index setter.
    t.Num("FLAPS NUM HANDLE POSITIONS", "Number", AC(8.0));
    t.Num("TRAILING EDGE FLAPS LEFT PERCENT", "Percent Over 100", AC(a.flapsLeft), SET(a.flapsLeft = Clamp(v, 0, 1)));
    t.Num("TRAILING EDGE FLAPS RIGHT PERCENT", "Percent Over 100", AC(a.flapsRight), SET(a.flapsRight = Clamp(v, 0, 1)));
    // Angles scale the surface fraction by a full travel given in degrees and convert it to
    // radians: flaps at 0.5 give 20° ≈ 0.349 rad. Slats use 22° and ailerons 20° the same way.
    t.Num("TRAILING EDGE FLAPS LEFT ANGLE", "Radians", AC(a.flapsLeft * 40.0 / kDeg));
    t.Num("TRAILING EDGE FLAPS RIGHT ANGLE", "Radians", AC(a.flapsRight * 40.0 / kDeg));
    t.Num("LEADING EDGE FLAPS LEFT PERCENT", "Percent Over 100", AC(a.slatsLeft), SET(a.slatsLeft = Clamp(v, 0, 1)));
    t.Num("LEADING EDGE FLAPS RIGHT PERCENT", "Percent Over 100", AC(a.slatsRight), SET(a.slatsRight = Clamp(v, 0, 1)));
    t.Num("LEADING EDGE FLAPS LEFT ANGLE", "Radians", AC(a.slatsLeft * 22.0 / kDeg));
    t.Num("LEADING EDGE FLAPS RIGHT ANGLE", "Radians", AC(a.slatsRight * 22.0 / kDeg));
    t.Num("AILERON POSITION", "Position", AC(a.aileron), SET(a.aileron = Clamp(v, -1, 1)));
    t.Num("AILERON LEFT DEFLECTION", "Radians", AC(a.aileron * 20.0 / kDeg));
    // The right aileron is the left deflection with its sign flipped; both come from the single
    // aileron input.
    t.Num("AILERON RIGHT DEFLECTION", "Radians", AC(-a.aileron * 20.0 / kDeg));
    t.Num("AILERON LEFT DEFLECTION PCT", "Percent Over 100", AC(a.aileron));
    t.Num("AILERON RIGHT DEFLECTION PCT", "Percent Over 100", AC(-a.aileron));
    t.Num("AILERON TRIM PCT", "Percent Over 100", AC(a.aileronTrim), SET(a.aileronTrim = Clamp(v, -1, 1)));
    t.Num("RUDDER POSITION", "Position", AC(a.rudder), SET(a.rudder = Clamp(v, -1, 1)));
    t.Num("RUDDER DEFLECTION PCT", "Percent Over 100", AC(a.rudder));
    t.Num("RUDDER TRIM PCT", "Percent Over 100", AC(a.rudderTrim), SET(a.rudderTrim = Clamp(v, -1, 1)));
    t.Num("ELEVATOR POSITION", "Position", AC(a.elevator), SET(a.elevator = Clamp(v, -1, 1)));
    t.Num("ELEVATOR DEFLECTION PCT", "Percent Over 100", AC(a.elevator));
    // The percentage divides the trim angle by 12° in radians. At the setter's limit of 0.21 rad
    // this reads about 1.003.
    t.Num("ELEVATOR TRIM PCT", "Percent Over 100", AC(a.elevatorTrim / (12.0 / kDeg)));
    t.Num("ELEVATOR TRIM POSITION", "Radians", AC(a.elevatorTrim), SET(a.elevatorTrim = Clamp(v, -0.21, 0.21)));
    t.Num("IS GEAR RETRACTABLE", "Bool", AC(1.0));
    t.Num("IS GEAR SKIS", "Bool", AC(0.0));
    t.Num("IS GEAR FLOATS", "Bool", AC(0.0));
    t.Num("IS GEAR SKIDS", "Bool", AC(0.0));
    t.Num("GEAR HANDLE POSITION", "Bool", AC(a.gearHandleDown ? 1.0 : 0.0), SET(a.gearHandleDown = v != 0));
    t.Num("GEAR CENTER POSITION", "Percent Over 100", AC(a.gearCenter), SET(a.gearCenter = Clamp(v, 0, 1)));
    t.Num("GEAR LEFT POSITION", "Percent Over 100", AC(a.gearLeft), SET(a.gearLeft = Clamp(v, 0, 1)));
    t.Num("GEAR RIGHT POSITION", "Percent Over 100", AC(a.gearRight), SET(a.gearRight = Clamp(v, 0, 1)));
    // Outside pushback the state reads 3; during pushback it reports the pushbackDirection value.
    t.Num("PUSHBACK STATE", "Enum", AC(a.pushback ? static_cast<double>(a.pushbackDirection) : 3.0));
    t.Num("IS SLEW ACTIVE", "Bool", AC(a.slew ? 1.0 : 0.0));
    t.Num("PARTIAL PANEL PITOT", "Enum", AC(a.pitotBlocked ? 1.0 : 0.0));
    t.Num("PARTIAL PANEL STATIC", "Enum", AC(a.staticBlocked ? 1.0 : 0.0));
}

void AddAutopilot(Table& t) {
    t.Num("AUTOPILOT MASTER", "Bool", AC(a.ap.master ? 1.0 : 0.0), SET(a.ap.master = v != 0));
    t.Num("AUTOPILOT NAV SELECTED", "Number", AC(static_cast<double>(a.ap.navSelected)));
    t.Num("AUTOPILOT HEADING LOCK", "Bool", AC(a.ap.headingLock ? 1.0 : 0.0), SET(a.ap.headingLock = v != 0));
    // Heading bug writes wrap into [0, 360): −10 becomes 350.
    t.Num("AUTOPILOT HEADING LOCK DIR", "Degrees", AC(a.ap.headingBugDeg), SET(a.ap.headingBugDeg = std::fmod(std::fmod(v, 360) + 360, 360)));
    t.Num("AUTOPILOT ALTITUDE LOCK", "Bool", AC(a.ap.altitudeLock ? 1.0 : 0.0), SET(a.ap.altitudeLock = v != 0));
    t.Num("AUTOPILOT ALTITUDE LOCK VAR", "Feet", AC(a.ap.altitudeTargetFt), SET(a.ap.altitudeTargetFt = Clamp(v, -1000, 50000)));
    t.Num("AUTOPILOT APPROACH HOLD", "Bool", AC(a.ap.approachHold ? 1.0 : 0.0));
    t.Num("AUTOPILOT VERTICAL HOLD", "Bool", AC(a.ap.verticalHold ? 1.0 : 0.0), SET(a.ap.verticalHold = v != 0));
    t.Num("AUTOPILOT VERTICAL HOLD VAR", "Feet/minute", AC(a.ap.verticalSpeedFpm), SET(a.ap.verticalSpeedFpm = Clamp(v, -8000, 8000)));
    t.Num("AUTOPILOT FLIGHT DIRECTOR ACTIVE", "Bool", AC(a.ap.flightDirector ? 1.0 : 0.0), SET(a.ap.flightDirector = v != 0));
    t.Num("AUTOPILOT FLIGHT DIRECTOR PITCH", "Radians", AC(a.ap.fdPitchRad));
    t.Num("AUTOPILOT FLIGHT DIRECTOR BANK", "Radians", AC(a.ap.fdBankRad));
    t.Num("AUTOPILOT AIRSPEED HOLD", "Bool", AC(a.ap.airspeedHold ? 1.0 : 0.0), SET(a.ap.airspeedHold = v != 0));
    t.Num("AUTOPILOT AIRSPEED HOLD VAR", "Knots", AC(a.ap.airspeedTargetKt), SET(a.ap.airspeedTargetKt = Clamp(v, 0, 400)));
    t.Num("AUTOPILOT MACH HOLD", "Bool", AC(a.ap.machHold ? 1.0 : 0.0));
    t.Num("AUTOPILOT MACH HOLD VAR", "Number", AC(a.ap.machTarget), SET(a.ap.machTarget = Clamp(v, 0, 0.95)));
    t.Num("AUTOPILOT RPM HOLD", "Bool", AC(a.ap.n1Hold ? 1.0 : 0.0));
    t.Num("AUTOPILOT THROTTLE ARM", "Bool", AC(a.ap.throttleArm ? 1.0 : 0.0), SET(a.ap.throttleArm = v != 0));
    t.Num("AUTOPILOT TAKEOFF POWER ACTIVE", "Bool", AC(a.ap.takeoffPower ? 1.0 : 0.0));
    // Autothrottle counts as active only when the throttle is armed and at least one of the
    // airspeed, Mach, takeoff power or N1 holds is on.
    t.Num("AUTOTHROTTLE ACTIVE", "Bool",
          AC(a.ap.throttleArm && (a.ap.airspeedHold || a.ap.machHold || a.ap.takeoffPower || a.ap.n1Hold) ? 1.0 : 0.0));
    t.Num("AUTOPILOT MAX BANK", "Radians", AC(a.ap.maxBankRad));
    t.Num("AUTOPILOT NAV1 LOCK", "Bool", AC(a.ap.nav1Lock ? 1.0 : 0.0));
    t.Num("AUTOPILOT ATTITUDE HOLD", "Bool", AC(a.ap.attitudeHold ? 1.0 : 0.0));
    t.Num("AUTOPILOT GLIDESLOPE HOLD", "Bool", AC(a.ap.glideslopeHold ? 1.0 : 0.0));
    t.Num("AUTOPILOT GLIDESLOPE ACTIVE", "Bool", AC(a.ap.glideslopeHold ? 1.0 : 0.0));
    // Glideslope arm means approach hold is on but glideslope hold is not yet set. The approach
    // and NAV1 rows below likewise split armed from captured on navCaptured.
    t.Num("AUTOPILOT GLIDESLOPE ARM", "Bool", AC(a.ap.approachHold && !a.ap.glideslopeHold ? 1.0 : 0.0));
    t.Num("AUTOPILOT APPROACH ARM", "Bool", AC(a.ap.approachHold && !a.ap.navCaptured ? 1.0 : 0.0));
    t.Num("AUTOPILOT APPROACH CAPTURED", "Bool", AC(a.ap.approachHold && a.ap.navCaptured ? 1.0 : 0.0));
    t.Num("AUTOPILOT NAV1 CAPTURED", "Bool", AC(a.ap.nav1Lock && a.ap.navCaptured ? 1.0 : 0.0));
    // Turning level change on clears altitude lock; turning it off leaves altitude lock as it was.
    t.Num("AUTOPILOT FLIGHT LEVEL CHANGE", "Bool", AC(a.ap.levelChange ? 1.0 : 0.0),
          SET(a.ap.levelChange = v != 0; if (a.ap.levelChange) a.ap.altitudeLock = false));
}

void AddRadios(Table& t) {
    // Two NAV and two ADF receivers get ":1" and ":2" rows. Getters read through the captured
    // index, and setters write the same array slot directly.
    for (int i = 0; i < 2; ++i) {
        std::string n = ":" + std::to_string(i + 1);
        auto nav = [i](const Simulation& s) -> const NavReceiver& { return s.Aircraft().nav[i]; };
        t.Num("NAV ACTIVE FREQUENCY" + n, "MHz", [nav](const Simulation& s) { return nav(s).frequencyMhz; },
              [i](Simulation& s, double v) { s.Aircraft().nav[i].frequencyMhz = Clamp(v, 0, 200); });
        t.Num("NAV CDI" + n, "Number", [nav](const Simulation& s) { return nav(s).cdi; });
        t.Num("NAV GSI" + n, "Number", [nav](const Simulation& s) { return nav(s).gsi; });
        t.Num("NAV HAS NAV" + n, "Bool", [nav](const Simulation& s) { return nav(s).hasNav ? 1.0 : 0.0; });
        t.Num("NAV TOFROM" + n, "Enum", [nav](const Simulation& s) { return static_cast<double>(nav(s).toFrom); });
        t.Num("NAV HAS LOCALIZER" + n, "Bool", [nav](const Simulation& s) { return nav(s).hasLocalizer ? 1.0 : 0.0; });
        // Lookup matches keys exactly after normalization, so each accepted spelling needs its own
        // row; both read hasLocalizer.
        t.Num("NAV HAS LOCALISER" + n, "Bool", [nav](const Simulation& s) { return nav(s).hasLocalizer ? 1.0 : 0.0; });
        t.Num("NAV HAS GLIDE SLOPE" + n, "Bool", [nav](const Simulation& s) { return nav(s).hasGlideSlope ? 1.0 : 0.0; });
        t.Num("NAV DME" + n, "Nautical miles", [nav](const Simulation& s) { return nav(s).dmeNm; });
        t.Num("NAV OBS" + n, "Degrees", [nav](const Simulation& s) { return nav(s).obsDeg; },
              [i](Simulation& s, double v) { s.Aircraft().nav[i].obsDeg = std::fmod(std::fmod(v, 360) + 360, 360); });
        t.Num("NAV RADIAL" + n, "Degrees", [nav](const Simulation& s) { return nav(s).radialDeg; });
        t.Num("NAV LOCALIZER" + n, "Degrees", [nav](const Simulation& s) { return nav(s).localizerDeg; });
        t.Num("NAV RELATIVE BEARING TO STATION" + n, "Degrees", [nav](const Simulation& s) { return nav(s).relativeBearingDeg; });
        t.Text("NAV IDENT" + n, [nav](const Simulation& s) { return nav(s).ident; });
        auto adf = [i](const Simulation& s) -> const AdfReceiver& { return s.Aircraft().adf[i]; };
        t.Num("ADF ACTIVE FREQUENCY" + n, "MHz", [adf](const Simulation& s) { return adf(s).frequencyMhz; },
              [i](Simulation& s, double v) { s.Aircraft().adf[i].frequencyMhz = Clamp(v, 0, 2); });
        t.Num("ADF RADIAL" + n, "Degrees", [adf](const Simulation& s) { return adf(s).radialDeg; });
        t.Num("ADF CARD" + n, "Degrees", [adf](const Simulation& s) { return adf(s).cardDeg; });
    }
    // The code is stored as an int after clamping to 0 to 0x7777 and truncating any fraction; only
    // index ":1" exists.
    t.Num("TRANSPONDER CODE:1", "BCO16", AC(static_cast<double>(a.transponder)),
          SET(a.transponder = static_cast<int>(Clamp(v, 0, 0x7777))));
    t.Num("INNER MARKER", "Bool", AC(a.innerMarker ? 1.0 : 0.0));
    t.Num("MIDDLE MARKER", "Bool", AC(a.middleMarker ? 1.0 : 0.0));
    t.Num("OUTER MARKER", "Bool", AC(a.outerMarker ? 1.0 : 0.0));
    // ATC strings are stored exactly as written, with no length or content check.
    t.Text("ATC ID", [](const Simulation& s) { return s.Aircraft().atcId; },
           [](Simulation& s, const std::string& v) { s.Aircraft().atcId = v; });
    t.Text("ATC FLIGHT NUMBER", [](const Simulation& s) { return s.Aircraft().atcFlightNumber; },
           [](Simulation& s, const std::string& v) { s.Aircraft().atcFlightNumber = v; });
    t.Text("ATC AIRLINE", [](const Simulation& s) { return s.Aircraft().atcAirline; },
           [](Simulation& s, const std::string& v) { s.Aircraft().atcAirline = v; });
    t.Text("TITLE", [](const Simulation&) { return std::string("Varnel Twin"); });
}

#undef AC
#undef SET

// Builds the table once on first use; initialization of a function-local static is thread-safe in
// C++11. The adders run in a fixed order, so if two used the same key, the later one's row would
// win. The built map is then moved out of the local Table.
const std::map<std::string, SimVariable>& Rows() {
    static const std::map<std::string, SimVariable> rows = [] {
        Table t;
        AddPositionAndMotion(t);
        AddEngines(t);
        AddFuelAndWeights(t);
        AddControls(t);
        AddAutopilot(t);
        AddRadios(t);
        return std::move(t.rows);
    }();
    return rows;
}

}  // namespace

// The name is normalized with Key, so "plane  latitude " finds "PLANE LATITUDE". The returned
// pointer refers into the static map and stays valid for the program's lifetime; nullptr means no
// such row.
const SimVariable* FindVariable(const std::string& name) {
    const auto& rows = Rows();
    auto it = rows.find(Key(name));
    return it == rows.end() ? nullptr : &it->second;
}

// Returns each row's name as spelled when it was added, ordered by normalized key because std::map
// iterates in key order.
std::vector<std::string> VariableNames() {
    std::vector<std::string> names;
    for (const auto& row : Rows()) names.push_back(row.second.name);
    return names;
}

}  // namespace SimHost
