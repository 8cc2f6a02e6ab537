// The simulated world of simhost: the user aircraft with its autopilot and radios, the weather,
// terrain, traffic, clock, pause and simulation rate. Single-threaded: the server's loop owns it.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "simhost/aircraft_state.h"
#include "simhost/nav_data.h"
#include "simhost/terrain.h"
#include "simhost/traffic.h"
#include "simhost/weather.h"

namespace SimHost {

struct SimulationOptions {
    uint32_t seed = 1;
    std::string navDataFolder;   // folder with navaids.txt, optional
    std::string airportsFile;    // airports.json, optional
    std::string startAirport;    // ICAO ident, with startRunway: line up there (needs airports data)
    std::string startRunway;
};

/// Something the system-event subscribers hear about: "Pause" (data 1/0), "AircraftLoaded"
/// (file name), "Sim" (data 1 running, 0 stopped), "SimStart", "SimStop".
struct SystemNotice {
    std::string name;
    uint32_t data = 0;
    std::string fileName;
};

class Simulation {
public:
    explicit Simulation(const SimulationOptions& options);

    /// Advances the world by one frame of dt seconds of wall time (times the simulation rate).
    /// Does nothing to the aircraft while paused or stopped.
    void Step(double dt);

    /// Performs a simulator event by name with its data; false for an unknown name.
    bool PerformEvent(const std::string& name, uint32_t data);

    /// Back to the starting situation (position, engines, autopilot); weather and traffic stay.
    void ResetSituation();

    AircraftState& Aircraft() { return aircraft; }
    const AircraftState& Aircraft() const { return aircraft; }
    Weather& GetWeather() { return weather; }
    const Weather& GetWeather() const { return weather; }
    const Terrain& GetTerrain() const { return terrain; }
    Traffic& GetTraffic() { return traffic; }
    const Traffic& GetTraffic() const { return traffic; }
    const NavData& GetNavData() const { return navData; }

    double LatitudeDeg() const;
    double LongitudeDeg() const;
    /// Air around the aircraft.
    double AmbientTemperatureC() const;
    double TotalAirTemperatureC() const;
    double AmbientPressureHpa() const;

    bool Paused() const { return paused; }
    void SetPaused(bool value);
    bool Running() const { return running; }
    double SimulationRate() const { return simRate; }
    void SetSimulationRate(double rate);

    /// Zulu clock.
    double ZuluSecondsOfDay() const { return zuluSeconds; }
    int ZuluDayOfYear() const { return dayOfYear; }
    int ZuluYear() const { return year; }
    double SimTimeSeconds() const { return simTime; }
    uint64_t FrameCount() const { return frames; }

    const std::string& AircraftPath() const { return aircraftPath; }
    std::vector<SystemNotice> TakeNotices();

private:
    void Notice(const std::string& name, uint32_t data, const std::string& fileName = std::string());
    void PlaceAtStart();

    SimulationOptions options;
    AircraftState aircraft;
    AircraftState startState;
    Weather weather;
    Terrain terrain;
    Traffic traffic;
    NavData navData;
    bool paused = false;
    bool running = true;
    double simRate = 1.0;
    double zuluSeconds = 12 * 3600.0;
    int dayOfYear = 172;
    int year = 2026;
    double simTime = 0.0;
    uint64_t frames = 0;
    std::string aircraftPath = "SimObjects/Airplanes/Varnel Twin/aircraft.cfg";
    std::vector<SystemNotice> notices;
};

}  // namespace SimHost
