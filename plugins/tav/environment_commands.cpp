// Weather themes and observations, clock and season, traffic density, and the read-back of the
// environment around the aircraft.
#include <cstring>
#include <mutex>

#include "plugins/tav/query_decoder.h"
#include "shared/debug/debug.h"
#include "plugins/tav/tav.h"
#include "varnel/data_air_data.h"
#include "varnel/data_altitude.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_traffic_density.h"
#include "plugins/tav/weather_report.h"
#include "plugins/tav/xml_reply.h"

namespace Tav {

namespace {

constexpr const char* kModule = "WebServer";
constexpr double kMetresPerNauticalMile = 1852.0;
// These select which clock field a DataSetClock record sets: SetTime uses the hours field and
// SetSeason the day of the year.
constexpr int32_t kClockHours = 2;
constexpr int32_t kClockDayOfYear = 4;

struct Preset {
    const char* name;
    const char* theme;
};
// Maps the preset names the pages send to weather theme paths; "Clear Skies" sends an empty theme.
const Preset kPresets[] = {
    {"Clear Skies", ""},
    {"Building Storms", "weather/themes/bldstorm"},
    {"Cold Fronts", "weather/themes/cfronts"},
    {"Fair Weather", "weather/themes/fair"},
    {"Fogged In", "weather/themes/foggedin"},
    {"Gray and Rainy", "weather/themes/grayrain"},
    {"Heavy Snows", "weather/themes/whiteout"},
    {"Major Thunderstorm", "weather/themes/tstorm"},
    {"Stormy Weather", "weather/themes/stormy"},
    {"Winter Wonderland", "weather/themes/wwonder"},
};

struct Season {
    const char* name;
    int day;
};
// Each season is set as a single fixed day of the year.
const Season kSeasons[] = {{"Winter", 30}, {"Spring", 120}, {"Summer", 210}, {"Autumn", 300}};

// Any word other than the three listed, "None" included, gives zero density.
float TrafficFromWord(const std::string& word) {
    if (word == "Light") return 0.3f;
    if (word == "Moderate") return 0.7f;
    if (word == "Heavy") return 1.0f;
    return 0.0f;
}

// Inverse of TrafficFromWord by thresholds: any density at or above a step reads as that step, so
// 0.5 reads "Light" and 0.7 reads "Moderate".
const char* TrafficWord(float density) {
    if (density >= 1.0f) return "Heavy";
    if (density >= 0.7f) return "Moderate";
    if (density >= 0.3f) return "Light";
    return "None";
}

// Groups the month number, as given, in blocks of three: below 3 is Winter, 3 to 5 Spring, 6 to 8
// Summer, and the rest Autumn.
const char* SeasonOfMonth(int month) {
    if (month < 3) return "Winter";
    if (month < 6) return "Spring";
    if (month < 9) return "Summer";
    return "Autumn";
}

}  // namespace

// Echoes the request's value back in an info element, which is the reply the successful setters
// return.
std::string TAV::InfoElement() const {
    XmlReply reply;
    reply.Open("info").Text("value", value).Close("info");
    return reply.Result();
}

std::string TAV::SetWeatherPreset() {
    for (const Preset& preset : kPresets) {
        // The name must match exactly, case included. If no preset matches, the error is logged
        // and the reply is empty.
        if (value != preset.name) continue;
        DataSetWeatherTheme record{preset.theme};
        Send(kDataSetWeatherTheme, &record);
        return InfoElement();
    }
    Log(kLogError, kModule, "Unknonw weather preset - %s", value.c_str());
    return std::string();
}

std::string TAV::SetWeather() {
    std::vector<std::string> fields = SplitFields(value);
    // Exactly ten fields are needed, in this order: wind speed, wind direction, visibility in
    // nautical miles, cloud base, ceiling, temperature, precipitation, icing, turbulence and wind
    // shear.
    if (fields.size() != 10) {
        Log(kLogWarning, kModule, "Unable to parse setWeather request");
        return std::string();
    }
    WeatherReport report;
    report.windSpeed = ReadInteger(fields[0]);
    report.windDirection = ReadInteger(fields[1]);
    double metres = ReadDecimal(fields[2]) * kMetresPerNauticalMile;
    // Visibility is converted from nautical miles to metres and clamped to the int32 range, so 5
    // nm gives 9260 m.
    report.visibility = metres >= 2e9 ? INT32_MAX : metres <= -2e9 ? INT32_MIN : static_cast<int32_t>(metres);
    report.cloudBase = ReadInteger(fields[3]);
    report.cloudCeiling = ReadInteger(fields[4]);
    report.temperature = ReadInteger(fields[5]);
    report.precipitation = PrecipitationFromWord(fields[6]);
    report.icing = LevelFromWord(fields[7]);
    report.turbulence = LevelFromWord(fields[8]);
    report.windShear = LevelFromWord(fields[9]);
    // The filled-in report is turned into an observation string by BuildObservation and sent with
    // a zero second field.
    DataSetWeather record{BuildObservation(report), 0};
    Send(kDataSetWeather, &record);
    return std::string();
}

std::string TAV::SetSeason() {
    for (const Season& season : kSeasons) {
        // Only an exact season name matches; the day is sent as a float to the day-of-year clock
        // field.
        if (value != season.name) continue;
        DataSetClock record{kClockDayOfYear, static_cast<float>(season.day)};
        Send(kDataSetClock, &record);
        return InfoElement();
    }
    Log(kLogError, kModule, "Unknonw season - %s", value.c_str());
    return std::string();
}

std::string TAV::SetTime() {
    // The value is read as a whole hour and sent as a float to the hours field.
    DataSetClock record{kClockHours, static_cast<float>(ReadInteger(value))};
    Send(kDataSetClock, &record);
    return InfoElement();
}

std::string TAV::SetTraffic() {
    std::vector<std::string> fields = SplitFields(value);
    if (fields.size() != 3) {
        Log(kLogWarning, kModule, "Unable to parse setTraffic request");
        return std::string();
    }
    float airport = TrafficFromWord(fields[0]);
    float air = TrafficFromWord(fields[1]);
    float ground = TrafficFromWord(fields[2]);
    // The three words are, in order, airport, air and ground. The air density fills the first two
    // record fields, the ground density the next two, and the airport density the last.
    DataSetTraffic record{air, air, ground, ground, airport};
    Send(kDataSetTraffic, &record);
    return std::string();
}

std::string TAV::GetEnvironmentInfo() {
    auto* air = static_cast<DataAirData*>(Block(kDataAirData));
    auto* gps = static_cast<DataGpsPosition*>(Block(kDataGpsPosition));
    auto* density = static_cast<DataTrafficDensity*>(Block(kDataTrafficDensity));
    auto* altitude = static_cast<DataAltitude*>(Block(kDataAltitude));
    // If any needed block is missing or not valid, the reply is empty. The traffic block has no
    // valid flag, so it is only checked for null.
    if (!air || !air->valid || !gps || !gps->valid || !density || !altitude || !altitude->valid) return std::string();

    // The simulator link replaces the text on its own thread; copy it under the block's lock.
    std::string observation;
    // Without a lock pointer the text is copied directly.
    if (air->textLock) {
        std::lock_guard<std::mutex> hold(*air->textLock);
        observation = air->weatherText;
    } else {
        observation = air->weatherText;
    }
    WeatherReport report;
    float feet = altitude->altitude;
    // An altitude outside the int32 range becomes 0 instead of overflowing the cast.
    report.altitude = feet > -2e9f && feet < 2e9f ? static_cast<int32_t>(feet) : 0;
    // A failed decode is only logged; the reply is still built from whatever the report then
    // holds.
    if (!ReadObservation(observation, &report))
        Log(kLogError, "TAV METAR", "METAR decoding failed for - \"%s\"", observation.c_str());

    XmlReply reply;
    // Visibility goes back from metres to nautical miles. Season and hour come from the left GPS
    // unit's UTC month and hour, and the airport density is read from the reserved field.
    reply.Open("envirnoment")
        .Integer("windSpeed", report.windSpeed)
        .Integer("windDirection", report.windDirection)
        .Real("visibility", static_cast<float>(report.visibility / kMetresPerNauticalMile))
        .Integer("cloudBase", report.cloudBase)
        .Integer("cloudCeiling", report.cloudCeiling)
        .Integer("temperature", report.temperature)
        .Text("precipitation", PrecipitationWord(report.precipitation))
        .Text("icing", LevelWord(report.icing))
        .Text("turbulence", LevelWord(report.turbulence))
        .Text("windShear", LevelWord(report.windShear))
        .Text("season", SeasonOfMonth(gps->left.utcMonth))
        .Integer("time", gps->left.utcHour)
        .Text("densityAirport", TrafficWord(static_cast<float>(density->reserved)))
        .Text("densityAir", TrafficWord(density->airA))
        .Text("densityGround", TrafficWord(density->groundC))
        .Close("envirnoment");
    return reply.Result();
}

}  // namespace Tav
