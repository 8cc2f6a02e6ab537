// Observation texts in both directions, the named themes, and the derived quantities: cloud
// density for the cloud-state grid, temperature aloft, precipitation.
//
// The notation, one group per space-separated field:
//   "GLOB METAR 000000Z" station and time (ignored);
//   wind "dddssKT&D20000ts": direction, speed, then after "&D" the layer depth and the letters of
//       turbulence (N L M S, also H O) and wind shear (G M S I);
//   visibility "vvvvD&Bbbbb&Dhhhh": metres, or from ten kilometres on "kkKMD&B..." in kilometres,
//       then base and depth (feet) of the lowest cloud layer;
//   precipitation "VCDCRA" and similar (ignored: precipitation belongs to the cloud layers);
//   cloud "cTTbbb&TTdddFtrpxxxi": oktas, type, base (hundreds of feet), "&", type, depth (hundreds),
//       F, turbulence, precipitation rate and type, three digits, icing; "CLR" for none;
//   temperature "tt/dd"; pressure "Qpppp" (hPa) or "Annnn" (hundredths of inHg).
#include "simhost/weather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace SimHost {

namespace {

// Unrecognised letters, N among them, mean level 0. TurbulenceLetter writes levels back as N L M
// S.
int TurbulenceFromLetter(char c) {
    switch (c) {
    case 'L': case 'O': return 1;
    case 'M': return 2;
    case 'S': case 'H': return 3;
    default: return 0;
    }
}

// G and any unknown letter mean no shear. Format writes levels 0..3 back as G M S I.
int ShearFromLetter(char c) {
    switch (c) {
    case 'M': return 1;
    case 'S': return 2;
    case 'I': return 3;
    default: return 0;
    }
}

int IcingFromLetter(char c) {
    switch (c) {
    case 'L': case 'T': return 1;
    case 'M': return 2;
    case 'S': return 3;
    default: return 0;
    }
}

// Returns false for an empty range or one running past the end, so callers can test fixed
// positions without checking the length first.
bool AllDigits(const std::string& s, size_t from, size_t to) {
    if (to > s.size() || from >= to) return false;
    for (size_t i = from; i < to; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

// Example: "27005KT" gives wind from 270 at 5 kt. In "27005G15KT" the gust digits are skipped and
// discarded. MPS and KMH speeds are converted to knots.
bool ParseWind(const std::string& f, Observation& o) {
    if (f.size() < 7 || !AllDigits(f, 0, 5)) return false;
    size_t unit = 5;
    if (f[5] == 'G') {
        unit = 6;
        while (unit < f.size() && f[unit] >= '0' && f[unit] <= '9') ++unit;
    }
    std::string rest = f.substr(unit);
    double factor;
    if (rest.compare(0, 2, "KT") == 0) factor = 1.0;
    else if (rest.compare(0, 3, "MPS") == 0) factor = 1.943844;
    else if (rest.compare(0, 3, "KMH") == 0) factor = 0.539957;
    else return false;
    // A direction of 360 becomes 0.
    o.windFromDeg = std::atoi(f.substr(0, 3).c_str()) % 360;
    o.windKt = std::atoi(f.substr(3, 2).c_str()) * factor;
    size_t amp = f.find('&');
    // Turbulence and shear are the last two characters of the field. They are read only when at
    // least two characters follow the '&'.
    if (amp != std::string::npos && f.size() >= amp + 3) {
        o.turbulence = TurbulenceFromLetter(f[f.size() - 2]);
        o.windShear = ShearFromLetter(f[f.size() - 1]);
    }
    return true;
}

// Metres below ten kilometres, whole kilometres from there on (the four metre digits end at 9999).
std::string VisibilityText(double metres) {
    char text[16];
    // The negated comparison also turns NaN into 0.
    if (!(metres >= 0.0)) metres = 0.0;
    if (metres < 10000.0) {
        std::snprintf(text, sizeof(text), "%04d", static_cast<int>(metres));
    } else {
        // Example: 15000 m gives "15KM"; the kilometre count is capped at 999.
        std::snprintf(text, sizeof(text), "%dKM", static_cast<int>(std::min(std::lround(metres / 1000.0), 999L)));
    }
    return text;
}

bool ParseVisibility(const std::string& f, Observation& o, double& baseFt, double& depthFt) {
    // CAVOK sets 9999 m and carries no cloud base or depth.
    if (f == "CAVOK") {
        o.visibilityM = 9999;
        return true;
    }
    size_t digits = 0;
    while (digits < f.size() && digits < 3 && f[digits] >= '0' && f[digits] <= '9') ++digits;
    // Up to three digits followed by KM are whole kilometres. Anything else needs exactly four
    // leading digits of metres, so "800" without KM is rejected.
    if (digits > 0 && f.compare(digits, 2, "KM") == 0) {
        o.visibilityM = std::atoi(f.substr(0, digits).c_str()) * 1000.0;
    } else {
        if (f.size() < 4 || !AllDigits(f, 0, 4)) return false;
        o.visibilityM = std::atoi(f.substr(0, 4).c_str());
    }
    // Example: "9999D&B4500&D1500" gives base 4500 ft and depth 1500 ft. atoi stops at the next
    // non-digit.
    size_t first = f.find("&B");
    if (first != std::string::npos) {
        baseFt = std::atoi(f.c_str() + first + 2);
        size_t second = f.find("&D", first + 2);
        if (second != std::string::npos) depthFt = std::atoi(f.c_str() + second + 2);
    }
    return true;
}

bool ParseCloud(const std::string& f, CloudLayer& layer) {
    size_t amp = f.find('&');
    // Requires oktas 1..8 as the first character, then a two-character type and a base of digits
    // only before the '&'.
    if (amp == std::string::npos || amp < 4 || f[0] < '1' || f[0] > '8' || !AllDigits(f, 3, amp)) return false;
    layer.coverageOktas = f[0] - '0';
    layer.type = f.substr(1, 2);
    layer.baseFt = std::atoi(f.substr(3, amp - 3).c_str()) * 100.0;
    // After "&": type (2), depth (3 digits, hundreds), "F", turbulence, rate, type, …, icing last.
    if (f.size() < amp + 10 || !AllDigits(f, amp + 3, amp + 6)) return false;
    layer.topFt = layer.baseFt + std::atoi(f.substr(amp + 3, 3).c_str()) * 100.0;
    layer.turbulence = TurbulenceFromLetter(f[amp + 7]);
    char rate = f[amp + 8];
    // Unknown rate letters become V and unknown types become N. H is stored as R.
    layer.precipitationRate = std::string("VLMHD").find(rate) != std::string::npos ? rate : 'V';
    char type = f[amp + 9];
    layer.precipitationType = std::string("NRFSH").find(type) != std::string::npos ? type : 'N';
    if (layer.precipitationType == 'H') layer.precipitationType = 'R';
    layer.icing = IcingFromLetter(f.back());
    // A depth of zero gives the layer a depth of 1000 ft.
    if (layer.topFt <= layer.baseFt) layer.topFt = layer.baseFt + 1000.0;
    return true;
}

char TurbulenceLetter(int level) {
    return "NLMS"[std::clamp(level, 0, 3)];
}

const struct Theme {
    const char* path;
    const char* observation;
} kThemes[] = {
    {"", "GLOB METAR 000000Z 27005KT&D20000NG 9999D&B0000&D0000 CLR 20/08 Q1016"},
    {"weather/themes/bldstorm",
     "GLOB METAR 000000Z 20018KT&D20000MM 8000D&B3000&D9000 4CU030&CB090FMMR000M 5AC140&AC020FLVN000N 26/18 Q1008"},
    {"weather/themes/cfronts",
     "GLOB METAR 000000Z 32022KT&D20000MS 6000D&B2000&D4000 6SC020&SC040FMLR000L 7NS080&NS060FLMR000M 08/03 Q1002"},
    {"weather/themes/fair", "GLOB METAR 000000Z 24008KT&D20000NG 9999D&B4500&D1500 3CU045&CU015FNVN000N 22/10 Q1018"},
    {"weather/themes/foggedin", "GLOB METAR 000000Z 00002KT&D20000NG 0200D&B0000&D0600 8ST000&ST006FNLR000N 11/11 Q1021"},
    {"weather/themes/grayrain",
     "GLOB METAR 000000Z 18012KT&D20000LG 4000D&B1200&D5000 7NS012&NS050FLMR000L 12/10 Q1006"},
    {"weather/themes/whiteout",
     "GLOB METAR 000000Z 02025KT&D20000MM 0400D&B0500&D6000 8NS005&NS060FMHS000M -06/-08 Q0998"},
    {"weather/themes/tstorm",
     "GLOB METAR 000000Z 22030KT&D20000SS 2000D&B1500&D30000 8CB015&CB300FSHR000S 24/21 Q0996"},
    {"weather/themes/stormy",
     "GLOB METAR 000000Z 25025KT&D20000MM 3000D&B1000&D8000 7SC010&SC080FMHR000M 16/14 Q0999"},
    {"weather/themes/wwonder",
     "GLOB METAR 000000Z 35010KT&D20000LG 5000D&B2500&D4000 6SC025&SC040FLLS000L -03/-07 Q1012"},
};

}  // namespace

bool Weather::Parse(const std::string& text, Observation& out) {
    std::vector<std::string> fields;
    std::istringstream in(text);
    std::string f;
    while (in >> f) fields.push_back(f);
    Observation o;
    bool wind = false, visibility = false;
    double lowestBase = -1, lowestDepth = -1;
    // Fields before the first one that parses as wind are skipped, such as the station and time.
    // After that, each field is tried as visibility until one succeeds, then as cloud, temperature
    // and pressure in that order.
    for (const std::string& field : fields) {
        if (!wind) {
            wind = ParseWind(field, o);
            continue;
        }
        if (!visibility) {
            // A variable-direction group ("250V300") may stand between wind and visibility.
            if (field.size() == 7 && field[3] == 'V') continue;
            visibility = ParseVisibility(field, o, lowestBase, lowestDepth);
            // A field that fails as visibility falls through to the other parsers, and the next
            // field is tried as visibility again.
            if (visibility) continue;
        }
        CloudLayer layer;
        if (field.find('&') != std::string::npos && ParseCloud(field, layer)) {
            // Layers beyond the sixteenth are dropped.
            if (o.layers.size() < 16) o.layers.push_back(layer);
            continue;
        }
        size_t slash = field.find('/');
        if (slash != std::string::npos && field.size() <= 9 && field.find('&') == std::string::npos) {
            std::string t = field.substr(0, slash), d = field.substr(slash + 1);
            // A leading M marks a negative value, so "M06" is −6. A leading minus, as Format
            // writes it, is read by atoi directly.
            auto value = [](const std::string& s) { return s.size() && s[0] == 'M' ? -std::atoi(s.c_str() + 1) : std::atoi(s.c_str()); };
            o.temperatureC = value(t);
            o.dewPointC = value(d);
            continue;
        }
        if (field.size() == 5 && field[0] == 'Q' && AllDigits(field, 1, 5)) o.qnhHpa = std::atoi(field.c_str() + 1);
        // Example: A2992 gives 2992 × 0.338639 ≈ 1013.2 hPa.
        if (field.size() == 5 && field[0] == 'A' && AllDigits(field, 1, 5)) o.qnhHpa = std::atoi(field.c_str() + 1) * 0.338639;
    }
    // Without a wind group the whole text is rejected and out is left unchanged.
    if (!wind) return false;
    // Sorting by base puts the lowest layer first. The override below and the precipitation
    // queries depend on this order.
    std::sort(o.layers.begin(), o.layers.end(), [](const CloudLayer& a, const CloudLayer& b) { return a.baseFt < b.baseFt; });
    // The visibility group's base and depth are exact feet: they win for the lowest layer.
    if (lowestBase > 0 && lowestDepth > 0) {
        // With no cloud groups but a positive base and depth, a 4-okta layer with default fields
        // is created to carry them.
        if (o.layers.empty()) {
            CloudLayer layer;
            layer.coverageOktas = 4;
            o.layers.push_back(layer);
        }
        o.layers[0].baseFt = lowestBase;
        o.layers[0].topFt = lowestBase + lowestDepth;
    }
    // A pressure outside 900..1100 hPa is replaced by 1013.25.
    if (o.qnhHpa < 900 || o.qnhHpa > 1100) o.qnhHpa = 1013.25;
    out = o;
    return true;
}

std::string Weather::Format(const Observation& o) {
    char buffer[128];
    std::string text = "GLOB METAR 000000Z ";
    // Wind speed is clamped to two digits, 0..99 kt, and the direction is written modulo 360.
    std::snprintf(buffer, sizeof(buffer), "%03d%02dKT&D20000%c%c ", static_cast<int>(std::lround(o.windFromDeg)) % 360,
                  std::clamp(static_cast<int>(std::lround(o.windKt)), 0, 99), TurbulenceLetter(o.turbulence),
                  "GMSI"[std::clamp(o.windShear, 0, 3)]);
    text += buffer;
    int base = o.layers.empty() ? 0 : static_cast<int>(std::lround(o.layers[0].baseFt));
    int depth = o.layers.empty() ? 0 : static_cast<int>(std::lround(o.layers[0].topFt - o.layers[0].baseFt));
    // The visibility group carries the lowest layer's base and depth in exact feet up to 9999.
    // Parse therefore restores them more finely than the hundreds in the cloud group.
    std::snprintf(buffer, sizeof(buffer), "%sD&B%04d&D%04d ", VisibilityText(o.visibilityM).c_str(),
                  std::clamp(base, 0, 9999), std::clamp(depth, 0, 9999));
    text += buffer;
    if (o.layers.empty()) text += "CLR ";
    for (const CloudLayer& l : o.layers) {
        int baseH = std::clamp(static_cast<int>(std::lround(l.baseFt / 100.0)), 0, 999);
        int depthH = std::clamp(static_cast<int>(std::lround((l.topFt - l.baseFt) / 100.0)), 0, 999);
        // Coverage is clamped to 1..8 because ParseCloud rejects any other first character. Types
        // shorter than two characters are written as SC.
        std::snprintf(buffer, sizeof(buffer), "%d%.2s%03d&%.2s%03dF%c%c%c000%c ", std::clamp(l.coverageOktas, 1, 8),
                      l.type.size() >= 2 ? l.type.c_str() : "SC", baseH, l.type.size() >= 2 ? l.type.c_str() : "SC",
                      depthH, TurbulenceLetter(l.turbulence), l.precipitationRate, l.precipitationType,
                      "NLMS"[std::clamp(l.icing, 0, 3)]);
        text += buffer;
    }
    auto temp = [](double c) {
        char b[8];
        int v = static_cast<int>(std::lround(c));
        // Negative values keep their minus sign: −6 is written as "-6".
        std::snprintf(b, sizeof(b), "%02d", std::clamp(v, -99, 99));
        return std::string(b);
    };
    text += temp(o.temperatureC) + "/" + temp(o.dewPointC) + " ";
    // Pressure is written as Q plus four digits; for example, 998 hPa becomes "Q0998".
    std::snprintf(buffer, sizeof(buffer), "Q%04d", static_cast<int>(std::lround(o.qnhHpa)));
    text += buffer;
    return text;
}

bool Weather::SetObservation(const std::string& text) {
    Observation o;
    // A rejected text leaves the current weather unchanged.
    if (!Parse(text, o)) return false;
    current = o;
    return true;
}

bool Weather::SetTheme(const std::string& theme) {
    for (const Theme& t : kThemes) {
        // Paths must match exactly. An unknown path returns false and changes nothing.
        if (theme == t.path) return SetObservation(t.observation);
    }
    return false;
}

// The position is ignored, so the same observation holds everywhere.
std::string Weather::ObservationText(double, double, double) const {
    return Format(current);
}

uint8_t Weather::CloudDensity(double latitudeDeg, double longitudeDeg, double minFt, double maxFt) const {
    double density = 0.0;
    for (const CloudLayer& l : current.layers) {
        if (l.topFt < minFt || l.baseFt > maxFt) continue;
        // Broken layers are patchy: a smooth pattern thins them where coverage is below 8 oktas.
        double pattern = 0.5 + 0.25 * std::sin(latitudeDeg * 37.0) + 0.25 * std::cos(longitudeDeg * 41.0);
        // The pattern ranges over 0..1. Where it lies below the coverage fraction, the layer is
        // solid; above it, density fades to zero within 0.25. Example: 4 oktas (0.5) with pattern
        // 0.6 gives local 0.6 and density 177.5 × 0.6, stored as 106. At 8 oktas the result is 255
        // everywhere.
        double cover = l.coverageOktas / 8.0;
        double local = pattern < cover ? 1.0 : std::max(0.0, 1.0 - (pattern - cover) * 4.0);
        density = std::max(density, (100.0 + 155.0 * cover) * local);
    }
    return static_cast<uint8_t>(std::clamp(density, 0.0, 255.0));
}

double Weather::TemperatureAtC(double altitudeFt) const {
    // Temperature falls 1.98 C per 1000 ft up to 36089 ft and stays constant above that. Example:
    // 20 C at the surface gives 0.2 C at 10000 ft.
    double t = current.temperatureC - 1.98 * std::min(altitudeFt, 36089.0) / 1000.0;
    return t;
}

int Weather::PrecipitationStateAt(double altitudeFt) const {
    for (const CloudLayer& l : current.layers) {
        // The first layer, lowest base first, that has precipitation and a top at or above the
        // altitude decides the result: 8 for snow, 4 for other types, 2 when no layer qualifies.
        if (altitudeFt > l.topFt || l.precipitationType == 'N') continue;
        return l.precipitationType == 'S' ? 8 : 4;
    }
    return 2;
}

double Weather::PrecipitationRateAt(double altitudeFt) const {
    for (const CloudLayer& l : current.layers) {
        if (altitudeFt > l.topFt || l.precipitationType == 'N') continue;
        switch (l.precipitationRate) {
        case 'V': return 0.1;
        case 'L': return 0.3;
        case 'M': return 0.6;
        case 'H': return 0.8;
        // D and any other rate letter give 1.0.
        default: return 1.0;
        }
    }
    return 0.0;
}

}  // namespace SimHost
