// Global weather in the simulator's extended METAR notation: observations are parsed into
// wind, visibility, cloud layers, temperature and pressure, themes are named observations, and
// the observation at any point is written back in the notation the instructor station reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SimHost {

struct CloudLayer {
    int coverageOktas = 0;       // 1..8
    std::string type = "SC";
    double baseFt = 0.0;
    double topFt = 0.0;
    int turbulence = 0;          // 0 none .. 3 heavy
    char precipitationRate = 'V';  // V very light, L light, M moderate, H heavy, D dense
    char precipitationType = 'N';  // N none, R rain, F freezing rain, S snow
    int icing = 0;               // 0 none .. 3 severe
};

struct Observation {
    double windFromDeg = 0.0;
    double windKt = 0.0;
    int turbulence = 0;          // 0..3
    int windShear = 0;           // 0..3
    double visibilityM = 9999.0;
    std::vector<CloudLayer> layers;  // sorted by base
    double temperatureC = 15.0;
    double dewPointC = 5.0;
    double qnhHpa = 1013.25;
};

class Weather {
public:
    /// Reads an observation text; false (and nothing changed) when no wind group is found.
    bool SetObservation(const std::string& text);
    /// A theme path ("weather/themes/stormy"); the empty text is clear skies. False if unknown.
    bool SetTheme(const std::string& theme);
    void SetGlobalMode() { global = true; }

    const Observation& Current() const { return current; }
    /// The observation text at a point (altitude selects the layers reported in full).
    std::string ObservationText(double latitudeDeg, double longitudeDeg, double altitudeFt) const;
    /// Cloud density 0..255 at a point for the altitude band [minFt, maxFt].
    uint8_t CloudDensity(double latitudeDeg, double longitudeDeg, double minFt, double maxFt) const;
    /// Temperature at an altitude (standard lapse from the surface value), Celsius.
    double TemperatureAtC(double altitudeFt) const;
    /// 0 none, 2 rain, 4 snow (bit flags as the simulator reports AMBIENT PRECIP STATE), and the rate 0..1.
    int PrecipitationStateAt(double altitudeFt) const;
    double PrecipitationRateAt(double altitudeFt) const;

    /// Parses one observation text into out; false when it holds no readable wind group.
    static bool Parse(const std::string& text, Observation& out);
    /// The canonical text of an observation.
    static std::string Format(const Observation& observation);

private:
    Observation current;
    bool global = true;
};

}  // namespace SimHost
