// The world step: sub-steps of at most 1/60 s of simulated time for the aircraft, then traffic
// and radios once per frame. Starts lined up on a runway (KJFK 04L unless told otherwise).
#include "simhost/simulation.h"

#include <algorithm>
#include <cmath>

#include "simhost/autopilot.h"
#include "simhost/flight_model.h"
#include "simhost/radios.h"
#include "shared/debug/debug.h"

namespace SimHost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
// Longest simulated sub-step in seconds; Step splits each frame so no autopilot or flight-model
// call advances more than this.
constexpr double kMaxSubStep = 1.0 / 60.0;
// Built-in start: the threshold end of KJFK runway 04L.
constexpr double kDefaultLatDeg = 40.62201778;
constexpr double kDefaultLonDeg = -73.78558529;
constexpr double kDefaultHeadingTrueDeg = 30.66;
constexpr double kDefaultElevationFt = 13.0;
constexpr double kDefaultMagvarDeg = -13.1;

}  // namespace

// Nav data loads only when a path is given. Terrain and traffic get the loaded airports, plus a
// built-in KJFK entry when the data lacks one, so the ground around the default start is level
// even without an airports file. navData itself never gains that entry.
Simulation::Simulation(const SimulationOptions& opts) : options(opts), traffic(opts.seed) {
    if (!options.navDataFolder.empty()) navData.LoadNavaids(options.navDataFolder);
    if (!options.airportsFile.empty()) navData.LoadAirports(options.airportsFile);
    std::vector<Airport> fields = navData.Airports();
    if (navData.FindAirport("KJFK") == nullptr) {
        Airport start;
        start.ident = "KJFK";
        start.latitudeDeg = kDefaultLatDeg;
        start.longitudeDeg = kDefaultLonDeg;
        start.elevationFt = kDefaultElevationFt;
        fields.push_back(start);
    }
    terrain.SetAirports(fields);
    traffic.SetAirports(fields);
    // Selects the theme entry whose path is empty, which holds the default observation.
    weather.SetTheme("");
    PlaceAtStart();
    // The state is captured after placement, so ResetSituation returns to this exact position and
    // configuration.
    startState = aircraft;
}

void Simulation::PlaceAtStart() {
    AircraftState a;
    double lat = kDefaultLatDeg, lon = kDefaultLonDeg, heading = kDefaultHeadingTrueDeg, magvar = kDefaultMagvarDeg;
    if (!options.startAirport.empty()) {
        const Airport* airport = navData.FindAirport(options.startAirport);
        const RunwayEnd* end = nullptr;
        if (airport != nullptr) {
            for (const RunwayEnd& e : airport->runwayEnds) {
                // With no runway requested, the first runway end listed is taken. Otherwise the
                // end whose designator matches is taken, and the last one wins if several match.
                if (e.designator == options.startRunway || (options.startRunway.empty() && end == nullptr)) end = &e;
            }
        }
        if (end != nullptr) {
            lat = end->latitudeDeg;
            lon = end->longitudeDeg;
            heading = end->headingTrueDeg;
            magvar = airport->magvarDeg;
        } else {
            // An unknown airport, or a runway it lacks, falls back to the built-in start instead
            // of failing.
            Log(kLogWarning, "simhost", "Unknown start %s %s; starting at KJFK 04L", options.startAirport.c_str(),
                options.startRunway.c_str());
        }
    }
    a.latitudeRad = lat * kRad;
    a.longitudeRad = lon * kRad;
    a.headingTrueRad = heading * kRad;
    a.magvarDeg = magvar;
    a.groundAltitudeFt = terrain.ElevationFt(lat, lon);
    // Starts with the gear resting on the terrain, which is level at field elevation around each
    // known airport.
    a.altitudeFt = a.groundAltitudeFt + a.gearHeightFt;
    a.flapsIndex = 3;
    a.flapsHandle = 3 / 8.0;
    a.flapsLeft = a.flapsRight = 5.0 / 40.0;
    a.slatsLeft = a.slatsRight = 0.5;
    const double stations[kPayloadStations] = {190, 190, 2500, 2800, 2600, 3000, 2500, 800, 1200, 1500, 1500, 1500, 1200, 300, 200, 0};
    std::copy(stations, stations + kPayloadStations, a.payloadLb);
    a.nav[0].frequencyMhz = 110.90;
    a.nav[0].obsDeg = 44.0;
    a.nav[1].frequencyMhz = 115.90;
    a.adf[0].frequencyMhz = 0.0;
    // The bug is set to the magnetic runway heading: true minus variation, wrapped into 0..360. At
    // the default start, 30.66 − (−13.1) gives 43.76.
    a.ap.headingBugDeg = std::fmod(heading - magvar + 360.0, 360.0);
    aircraft = a;
    // Radios are updated against the new position at once, so they hold values before the first
    // Step.
    UpdateRadios(aircraft, navData);
}

void Simulation::ResetSituation() {
    aircraft = startState;
    bool wasRunning = running;
    running = true;
    // The Sim notice is queued only when this call restarts a stopped simulation. Pause, the
    // clock, weather and traffic keep their values.
    if (!wasRunning) Notice("Sim", 1);
    Log(kLogInfo, "simhost", "Situation reset");
}

double Simulation::LatitudeDeg() const {
    return aircraft.latitudeRad / kRad;
}

double Simulation::LongitudeDeg() const {
    return aircraft.longitudeRad / kRad;
}

double Simulation::AmbientTemperatureC() const {
    return weather.TemperatureAtC(aircraft.altitudeFt);
}

double Simulation::TotalAirTemperatureC() const {
    double kelvin = AmbientTemperatureC() + 273.15;
    // Example: 15 C ambient is 288.15 K. At Mach 0.8 the factor is 1.128, giving 325.03 K, about
    // 51.9 C.
    return kelvin * (1.0 + 0.2 * aircraft.mach * aircraft.mach) - 273.15;
}

double Simulation::AmbientPressureHpa() const {
    // Altitude is clamped to −2000..36089 ft before the power law is scaled by the current QNH, so
    // pressure stops falling above that ceiling.
    double h = std::clamp(aircraft.altitudeFt, -2000.0, 36089.0);
    return weather.Current().qnhHpa * std::pow(1.0 - 6.87559e-6 * h, 5.2559);
}

void Simulation::SetPaused(bool value) {
    // Repeating the current state queues no duplicate notice.
    if (paused == value) return;
    paused = value;
    Notice("Pause", value ? 1 : 0);
    Log(kLogInfo, "simhost", "Simulation %s", value ? "paused" : "resumed");
}

void Simulation::SetSimulationRate(double rate) {
    // Out-of-range rates are clamped, not rejected: 0.1 becomes 0.25 and 500 becomes 128.
    simRate = std::clamp(rate, 0.25, 128.0);
}

void Simulation::Notice(const std::string& name, uint32_t data, const std::string& fileName) {
    notices.push_back({name, data, fileName});
}

std::vector<SystemNotice> Simulation::TakeNotices() {
    std::vector<SystemNotice> out;
    // The swap hands over the queued notices in order and leaves the queue empty for the next
    // frame.
    out.swap(notices);
    return out;
}

void Simulation::Step(double dt) {
    // Frames are counted even while paused or stopped, so the count follows calls to Step, not
    // simulated time.
    ++frames;
    if (paused || !running || dt <= 0.0) return;
    double total = dt * simRate;
    // Example: with dt 0.05 s at rate 1, total over kMaxSubStep is 3 but can come out a hair above
    // 3 in floating point. The 1e-9 keeps it at 3 sub-steps of 1/60 s instead of 4. Tiny totals
    // still get one sub-step.
    int steps = std::max(1, static_cast<int>(std::ceil(total / kMaxSubStep - 1e-9)));
    double h = total / steps;
    AircraftState& a = aircraft;
    for (int i = 0; i < steps; ++i) {
        // Position is taken before the sub-step, so the flight model gets the terrain height under
        // where the aircraft began it.
        double latDeg = a.latitudeRad / kRad, lonDeg = a.longitudeRad / kRad;
        if (a.slew) {
            // Slew axes: full deflection (16383) moves 600 kt, climbs 6000 fpm, turns 30 deg/s.
            double ahead = a.slewAhead / 16383.0 * 600.0 * 1.6878 * h;
            double side = a.slewSideways / 16383.0 * 600.0 * 1.6878 * h;
            // The ahead and sideways distances in feet are rotated by true heading into north and
            // east components.
            double n = ahead * std::cos(a.headingTrueRad) - side * std::sin(a.headingTrueRad);
            double e = ahead * std::sin(a.headingTrueRad) + side * std::cos(a.headingTrueRad);
            a.latitudeRad += n / 20925646.0;
            a.longitudeRad += e / (20925646.0 * std::cos(a.latitudeRad));
            a.headingTrueRad = std::fmod(a.headingTrueRad + a.slewHeading / 16383.0 * 30.0 * kRad * h + 2 * kPi, 2 * kPi);
            bool wasOnGround = a.onGround;
            a.groundAltitudeFt = terrain.ElevationFt(a.latitudeRad / kRad, a.longitudeRad / kRad);
            // Slewed along the ground and not upwards (negative is up), the aircraft follows the terrain.
            if (wasOnGround && a.slewAltitude >= 0) a.altitudeFt = a.groundAltitudeFt + a.gearHeightFt;
            // A negative slewAltitude raises the aircraft. The result is never below gear height
            // over the terrain.
            a.altitudeFt = std::max(a.groundAltitudeFt + a.gearHeightFt, a.altitudeFt - a.slewAltitude / 16383.0 * 100.0 * h);
            a.onGround = a.altitudeFt <= a.groundAltitudeFt + a.gearHeightFt + 0.01;
            continue;
        }
        AirData air = AirAt(a.altitudeFt, weather.Current().temperatureC);
        air.windFromDeg = weather.Current().windFromDeg;
        air.windKt = weather.Current().windKt;
        air.altimeterOffsetFt = (a.kohlsmanHpa - weather.Current().qnhHpa) * 27.3;
        ControlCommand command = RunAutopilot(a, air, h);
        StepFlight(a, air, command, terrain.ElevationFt(latDeg, lonDeg), h);
        // Takeoff power is dropped once the aircraft is airborne more than 1500 ft above the
        // ground.
        if (a.ap.takeoffPower && !a.onGround && a.altitudeFt - a.groundAltitudeFt > 1500.0) a.ap.takeoffPower = false;
    }
    simTime += total;
    zuluSeconds += total;
    // At most one rollover happens per frame. Day 365 wraps to day 1, and the year field is never
    // advanced here.
    if (zuluSeconds >= 86400.0) {
        zuluSeconds -= 86400.0;
        dayOfYear = dayOfYear % 365 + 1;
    }
    // While a probe is unblocked, its held value tracks the live one each frame. Once it is
    // blocked, the value from the last unblocked frame stays frozen.
    if (!a.pitotBlocked) a.blockedIasKt = a.indicatedAirspeedKt;
    if (!a.staticBlocked) a.blockedAltitudeFt = a.altitudeFt + (a.kohlsmanHpa - weather.Current().qnhHpa) * 27.3;
    // Traffic and radios advance once per frame with the whole scaled interval, not once per
    // sub-step.
    traffic.Step(total, a.latitudeRad / kRad, a.longitudeRad / kRad, a.groundAltitudeFt);
    UpdateRadios(a, navData);
}

}  // namespace SimHost
