// Readers of the two navigation files. navaids.txt: "ident|name|freq|kind|0|range|lat|lon|elev|0"
// with coordinates in millionths of a degree; airports.json: airports, runway ends and ILS.
#include "simhost/nav_data.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "shared/debug/debug.h"
#include "shared/json/json_value.h"

namespace SimHost {

namespace {

// Reads the whole file in binary mode, so CR bytes reach the parsers. It returns false only when
// the file cannot be opened.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Accepts at most 12 characters of base-10 text that strtol consumes completely; strtol allows
// leading whitespace and a sign, while an empty string is rejected.
bool ParseInteger(const std::string& s, long& out) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end != nullptr && *end == '\0';
}

}  // namespace

// Appends one Navaid per valid line to navaids without clearing it; malformed lines are skipped
// silently rather than failing the load.
void NavData::ParseNavaids(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Drops the CR of CRLF line endings so the last field still parses as an integer.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, '|')) f.push_back(part);
        // Only fields 0 and 2 to 8 are used, so nine fields suffice; the name and field 4 are
        // ignored.
        if (f.size() < 9) continue;
        long freq, kind, range, lat, lon, elev;
        if (!ParseInteger(f[2], freq) || !ParseInteger(f[3], kind) || !ParseInteger(f[5], range) ||
            !ParseInteger(f[6], lat) || !ParseInteger(f[7], lon) || !ParseInteger(f[8], elev)) {
            continue;
        }
        // Coordinates are millionths of a degree, so these bounds are ±90 and ±180 degrees; e.g.
        // 40500000 becomes 40.5.
        if (lat < -90000000 || lat > 90000000 || lon < -180000000 || lon > 180000000) continue;
        Navaid n;
        n.ident = f[0].substr(0, 8);
        n.frequencyKhz = static_cast<double>(freq);
        n.kind = static_cast<int>(kind);
        // A range of zero or less is replaced by 40 nm.
        n.rangeNm = range > 0 ? static_cast<double>(range) : 40.0;
        n.latitudeDeg = lat / 1e6;
        n.longitudeDeg = lon / 1e6;
        n.elevationFt = static_cast<double>(elev);
        navaids.push_back(n);
    }
}

// The logged count includes navaids from earlier loads, because ParseNavaids appends.
bool NavData::LoadNavaids(const std::string& folder) {
    std::string text;
    std::string path = folder + "/navaids.txt";
    if (!ReadFile(path, text)) {
        Log(kLogWarning, "simhost", "Cannot read navigation aids from %s", path.c_str());
        return false;
    }
    ParseNavaids(text);
    Log(kLogInfo, "simhost", "Loaded %zu navigation aids from %s", navaids.size(), path.c_str());
    return true;
}

// Returns false only when the text is not valid JSON or "airports" is not an array. Entries that
// are not objects are skipped, and every other entry becomes one Airport, even when its ident is
// empty.
bool NavData::ParseAirports(const std::string& text) {
    std::string error;
    std::unique_ptr<JsonValue> root = JsonValue::Parse(text, &error);
    if (!root) {
        Log(kLogWarning, "simhost", "Airport data is not valid JSON: %s", error.c_str());
        return false;
    }
    const JsonValue& list = (*root)["airports"];
    if (list.kind != JsonValue::Kind::kArray) return false;
    for (const auto& entry : list.array) {
        const JsonValue& a = *entry;
        if (a.kind != JsonValue::Kind::kObject) continue;
        Airport airport;
        airport.ident = a["ident"].String();
        airport.latitudeDeg = a["latitude"].Number(0.0);
        airport.longitudeDeg = a["longitude"].Number(0.0);
        airport.elevationFt = a["elevation_ft"].Number(0.0);
        airport.magvarDeg = a["magvar_deg"].Number(0.0);
        // The ends of all runways are flattened into one list on the airport; the runway grouping
        // is not kept.
        for (const auto& r : a["runways"].array) {
            for (const auto& e : (*r)["ends"].array) {
                RunwayEnd end;
                end.designator = (*e)["designator"].String();
                end.latitudeDeg = (*e)["latitude"].Number(0.0);
                end.longitudeDeg = (*e)["longitude"].Number(0.0);
                end.headingTrueDeg = (*e)["heading_true_deg"].Number(0.0);
                airport.runwayEnds.push_back(end);
            }
        }
        for (const auto& entryIls : a["ils"].array) {
            const JsonValue& i = *entryIls;
            Ils ils1;
            // The ILS goes into the NavData-wide ils list, not into the airport, so the airport
            // ident read above is copied in to link the two.
            ils1.airport = airport.ident;
            ils1.runway = i["runway"].String();
            ils1.ident = i["ident"].String();
            ils1.frequencyMhz = i["frequency_mhz"].Number(0.0);
            ils1.localizerCourseTrueDeg = i["localizer_heading_true_deg"].Number(0.0);
            ils1.latitudeDeg = i["latitude"].Number(0.0);
            ils1.longitudeDeg = i["longitude"].Number(0.0);
            // Each Number call names the value used when the member is absent: the airport
            // elevation here, an 18 nm range, a 3-degree glide path, and glide slope and DME
            // positions that default to the localiser's.
            ils1.elevationFt = i["elevation_ft"].Number(airport.elevationFt);
            ils1.rangeNm = i["range_nm"].Number(18.0);
            const JsonValue& gs = i["glideslope"];
            // Glide slope and DME are optional; their flags are set only when the member is an
            // object.
            if (gs.kind == JsonValue::Kind::kObject) {
                ils1.hasGlideSlope = true;
                ils1.glideSlopeDeg = gs["angle_deg"].Number(3.0);
                ils1.gsLatitudeDeg = gs["latitude"].Number(ils1.latitudeDeg);
                ils1.gsLongitudeDeg = gs["longitude"].Number(ils1.longitudeDeg);
                ils1.gsElevationFt = gs["elevation_ft"].Number(airport.elevationFt);
            }
            const JsonValue& dme = i["dme"];
            if (dme.kind == JsonValue::Kind::kObject) {
                ils1.hasDme = true;
                ils1.dmeLatitudeDeg = dme["latitude"].Number(ils1.latitudeDeg);
                ils1.dmeLongitudeDeg = dme["longitude"].Number(ils1.longitudeDeg);
            }
            for (const auto& m : i["markers"].array) {
                Marker marker;
                const std::string& type = (*m)["type"].String();
                // OM, MM and IM map to 1, 2 and 3; any other type maps to 0 and is dropped below.
                marker.type = type == "OM" ? 1 : (type == "MM" ? 2 : (type == "IM" ? 3 : 0));
                marker.latitudeDeg = (*m)["latitude"].Number(0.0);
                marker.longitudeDeg = (*m)["longitude"].Number(0.0);
                if (marker.type != 0) ils1.markers.push_back(marker);
            }
            // An ILS without a positive frequency is discarded, along with its markers.
            if (ils1.frequencyMhz > 0) ils.push_back(ils1);
        }
        airports.push_back(airport);
    }
    return true;
}

bool NavData::LoadAirports(const std::string& path) {
    std::string text;
    if (!ReadFile(path, text)) {
        Log(kLogWarning, "simhost", "Cannot read airport data from %s", path.c_str());
        return false;
    }
    if (!ParseAirports(text)) return false;
    Log(kLogInfo, "simhost", "Loaded %zu airports and %zu ILS from %s", airports.size(), ils.size(), path.c_str());
    return true;
}

// An exact, case-sensitive linear match on ident, where the first hit wins. The result points into
// airports and becomes invalid if that vector later grows.
const Airport* NavData::FindAirport(const std::string& ident) const {
    for (const Airport& a : airports) {
        if (a.ident == ident) return &a;
    }
    return nullptr;
}

}  // namespace SimHost
