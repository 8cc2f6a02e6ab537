// The weather as the instructor sets and reads it, and the simulator's extended METAR notation:
// the observation text built from it and the reader of the simulator's observations.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

namespace Tav {

struct WeatherReport {
    int32_t altitude = 0;                      ///< feet; where an observation is read
    int32_t nearestLayerDistance = INT32_MAX;  ///< feet from altitude to the nearest layer read
    int32_t windDirection = 0;                 ///< degrees
    int32_t windSpeed = 0;                     ///< knots
    int32_t turbulence = 0;                    ///< 0 none, 1 light, 2 moderate, 3 heavy
    int32_t windShear = 0;                     ///< 0 none .. 3 heavy
    int32_t visibility = 0;                    ///< metres
    int32_t cloudBase = 0;                     ///< feet
    int32_t cloudCeiling = 20000;              ///< feet
    int32_t precipitation = 0;  ///< 0 none, 1 light rain, 2 heavy rain, 3 light snow, 4 heavy snow
    int32_t icing = 0;          ///< 0 none .. 3 heavy
    int32_t temperature = 0;    ///< degrees Celsius
    int32_t dewPoint = 0;       ///< degrees Celsius
};

/// "none", "light", "moderate", "heavy" for 0 to 3; "none" otherwise.
const char* LevelWord(int32_t level);
/// 0 to 3 for those words; 0 for any other text.
int32_t LevelFromWord(const std::string& word);
/// "none", "lightRain", "heavyRain", "lightSnow", "heavySnow" for 0 to 4.
const char* PrecipitationWord(int32_t precipitation);
int32_t PrecipitationFromWord(const std::string& word);

/// The observation text for a report; every group within the widths the reader expects.
std::string BuildObservation(const WeatherReport& report);

/// Reads an observation into report (whose altitude selects the cloud layer used); false when
/// the text cannot be read, with the values read up to there kept.
bool ReadObservation(const std::string& text, WeatherReport* report);

}  // namespace Tav
