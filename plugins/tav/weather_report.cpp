// Builder and reader of the extended METAR notation. Groups:
//   wind        dddssKT&D20000tw        direction, speed, turbulence and shear letters
//   visibility  vvvvD&Bbbbb&Dhhhh       metres, cloud base and depth in feet; from ten
//               kkKMD&Bbbbb&Dhhhh       kilometres on, whole kilometres
//   present     VCDCRA ...              only when there is precipitation
//   cloud       cTTbbb&TTdddFtrp000i    coverage, type, base and depth in hundreds of feet,
//                                        turbulence, precipitation rate and type, icing
//   temperature tt/dd, pressure Qpppp
#include "plugins/tav/weather_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plugins/tav/query_decoder.h"

namespace Tav {

namespace {

// Both tables are indexed by the report's values: level 0 to 3 and precipitation 0 to 4. LevelWord
// and PrecipitationWord check the index before using it.
const char* const kLevelWords[] = {"none", "light", "moderate", "heavy"};
const char* const kPrecipitationWords[] = {"none", "lightRain", "heavyRain", "lightSnow", "heavySnow"};

// Each letter array holds four letters for levels 0 to 3, plus the string terminator. Letter
// clamps the level, so the terminator at index 4 is never read.
constexpr char kTurbulenceLetters[] = "NLMS";
constexpr char kShearLetters[] = "GMSI";
constexpr char kIcingLetters[] = "NLMS";

// BuildObservation writes cloud groups such as "4SC030&SC020FMMR000N". The base digits sit at 3 to
// 5, the turbulence letter at 13, the rate at 14, the type at 15 and the icing letter at 19;
// ReadCloud reads these same positions.
constexpr size_t kCloudGroupLength = 20;

char Letter(const char* letters, int32_t level) {
    return letters[std::clamp(level, 0, 3)];
}

// Splits on single spaces. Double spaces and a trailing space give empty fields, so "a  b" gives
// "a", "", "b".
std::vector<std::string> SplitAtSpaces(const std::string& text) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        size_t space = text.find(' ', at);
        if (space == std::string::npos) {
            fields.push_back(text.substr(at));
            return fields;
        }
        fields.push_back(text.substr(at, space - at));
        at = space + 1;
    }
}

// Returns 0 when from lies past the end; substr shortens count at the end of the text.
int Integer(const std::string& text, size_t from, size_t count) {
    if (from >= text.size()) return 0;
    return ReadInteger(text.substr(from, count));
}

// -1 when the letter is not one of the turbulence letters.
int TurbulenceFrom(char c) {
    // Accepts H or S for heavy and L or O for light, not only the letters from kTurbulenceLetters.
    switch (c) {
    case 'H': case 'S': return 3;
    case 'L': case 'O': return 1;
    case 'M': return 2;
    case 'N': return 0;
    default: return -1;
    }
}

int ShearFrom(char c) {
    switch (c) {
    case 'G': return 0;
    case 'M': return 1;
    case 'S': return 2;
    case 'I': return 3;
    default: return -1;
    }
}

// For "27015KT&D20000MS", the direction is 270, the speed text is "15", and w[5] is 'K', so the
// unit starts at 5. The '&' at 7 limits the unit text to "KT", giving a speed of 15. A gust group
// such as "27015G25KT" moves the unit to 8. KMH is converted to knots, so 20 becomes 10. KT and
// MPS are stored as read.
bool ReadWind(const std::string& w, WeatherReport* r) {
    if (w.size() <= 8) return false;
    r->windDirection = Integer(w, 0, 3);
    std::string speed = w.substr(3, 2);
    size_t unit = w[5] == 'G' ? 8 : 5;
    size_t amp = w.find('&');
    std::string unitText = unit < w.size() ? w.substr(unit, amp == std::string::npos ? std::string::npos : amp - unit)
                                           : std::string();
    // An '&' before the unit position leaves no unit text, so the group is refused.
    if (amp != std::string::npos && amp < unit) unitText.clear();
    if (unitText == "KT" || unitText == "MPS") {
        r->windSpeed = ReadInteger(speed);
    } else if (unitText == "KMH") {
        r->windSpeed = static_cast<int32_t>(ReadInteger(speed) * 0.539957);
    } else {
        return false;
    }
    if (amp != std::string::npos) {
        // With an '&' present, the group's last two characters must be a turbulence letter and a
        // shear letter, as in "...MS" giving 2 and 2.
        int turbulence = TurbulenceFrom(w[w.size() - 2]);
        int shear = ShearFrom(w[w.size() - 1]);
        if (turbulence < 0 || shear < 0) return false;
        r->turbulence = turbulence;
        r->windShear = shear;
    }
    return true;
}

// Digits at the start of a group followed by "KM": whole kilometres; 0 when it is another form.
size_t KilometreDigits(const std::string& v) {
    size_t digits = 0;
    while (digits < v.size() && digits < 3 && v[digits] >= '0' && v[digits] <= '9') ++digits;
    // "12KMD&B0500&D1000" gives 2. "9999D..." stops after three digits, finds "9D" instead of
    // "KM", and gives 0.
    return digits > 0 && v.compare(digits, 2, "KM") == 0 ? digits : 0;
}

// "0800D&B0500&D1000" reads 800 metres. Its first '&' is at 5, so the base is read at 7 as 500.
// The second '&' is at 11, so the depth is read at 13 as 1000, and the ceiling becomes 1500.
// "12KMD..." reads 12000 metres.
bool ReadVisibility(const std::string& v, WeatherReport* r) {
    if (size_t digits = KilometreDigits(v)) {
        r->visibility = Integer(v, 0, digits) * 1000;
    } else {
        if (v.size() <= 4) return false;
        r->visibility = v[4] == 'M' ? Integer(v, 0, 2) * 1000 : Integer(v, 0, 4);
    }
    size_t first = v.find('&');
    if (first != std::string::npos) {
        r->cloudBase = Integer(v, first + 2, 4);
        size_t second = v.find('&', first + 1);
        int depth = second == std::string::npos ? Integer(v, 2, 4) : Integer(v, second + 2, 4);
        r->cloudCeiling = r->cloudBase + depth;
    }
    return true;
}

// A three-character group leaves the report as it is. Only the layer whose base lies nearest
// report altitude is read. With altitude 5000, base "030" gives 3000 feet at a distance of 2000. A
// later base "060" (distance 1000) replaces it, and an equal distance replaces it too.
bool ReadCloud(const std::string& c, WeatherReport* r) {
    if (c.size() == 3) return true;
    if (c.size() != kCloudGroupLength || c.find('&') == std::string::npos) return false;
    long long base = static_cast<long long>(Integer(c, 3, 3)) * 100;
    long long distance = std::llabs(static_cast<long long>(r->altitude) - base);
    if (distance > r->nearestLayerDistance) return true;
    r->nearestLayerDistance = static_cast<int32_t>(std::min<long long>(distance, INT32_MAX));
    int turbulence = TurbulenceFrom(c[13]);
    if (turbulence < 0) return false;
    bool heavy;
    switch (c[14]) {
    case 'D': case 'H': heavy = true; break;
    case 'L': case 'M': case 'V': heavy = false; break;
    default: return false;
    }
    int precipitation;
    switch (c[15]) {
    // The rate letter (D or H for heavy) and the type letter (F, H or R for rain, S for snow)
    // combine into one value. "DR" gives 2, "MS" gives 3 and "MN" gives 0.
    case 'F': case 'H': case 'R': precipitation = heavy ? 2 : 1; break;
    case 'S': precipitation = heavy ? 4 : 3; break;
    case 'N': precipitation = 0; break;
    default: return false;
    }
    r->turbulence = turbulence;
    r->precipitation = precipitation;
    // An icing letter outside N, L, T, M and S leaves icing as it was and does not fail the group.
    switch (c[19]) {
    case 'L': case 'T': r->icing = 1; break;
    case 'M': r->icing = 2; break;
    case 'S': r->icing = 3; break;
    case 'N': r->icing = 0; break;
    default: break;
    }
    return true;
}

bool ReadTemperature(const std::string& t, WeatherReport* r) {
    size_t slash = t.find('/');
    if (slash == std::string::npos) return false;
    r->temperature = ReadInteger(t.substr(0, slash));
    r->dewPoint = ReadInteger(t.substr(slash + 1));
    return true;
}

bool IsPresentWeather(const std::string& f) {
    // True for a field that starts with an intensity sign or 'V' ("VCDCRA"), and for any
    // two-character field such as "RA".
    return (!f.empty() && (f[0] == '+' || f[0] == '-' || f[0] == 'V')) || f.size() == 2;
}

bool IsEmptyLayer(const std::string& f) {
    for (const char* empty : {"FEW///", "SCT///", "BKN///", "FEW000", "SCT000", "BKN000"}) {
        if (f == empty) return true;
    }
    return false;
}

}  // namespace

const char* LevelWord(int32_t level) {
    return level >= 0 && level <= 3 ? kLevelWords[level] : kLevelWords[0];
}

// The loop starts at 1, so "none" and any unknown word both give 0.
int32_t LevelFromWord(const std::string& word) {
    for (int32_t i = 1; i <= 3; ++i) {
        if (word == kLevelWords[i]) return i;
    }
    return 0;
}

const char* PrecipitationWord(int32_t precipitation) {
    return precipitation >= 0 && precipitation <= 4 ? kPrecipitationWords[precipitation] : kPrecipitationWords[0];
}

int32_t PrecipitationFromWord(const std::string& word) {
    for (int32_t i = 1; i <= 4; ++i) {
        if (word == kPrecipitationWords[i]) return i;
    }
    return 0;
}

// For wind 270/15, turbulence 2, shear 0, visibility 8000, base 3000, ceiling 5000, light rain, no
// icing and 15/10, this gives "GLOB METAR 000000Z 27015KT&D20000MG 8000D&B3000&D2000 VCDCRA
// 4SC030&SC020FMMR000N 15/10 Q1013". ReadObservation reads this back.
std::string BuildObservation(const WeatherReport& r) {
    char group[96];
    std::string text = "GLOB METAR 000000Z ";
    std::snprintf(group, sizeof(group), "%03d%02dKT&D20000%c%c ", std::clamp(r.windDirection, 0, 360),
                  std::clamp(r.windSpeed, 0, 99), Letter(kTurbulenceLetters, r.turbulence),
                  Letter(kShearLetters, r.windShear));
    text += group;
    int32_t base = std::clamp(r.cloudBase, 0, 9999);
    int32_t depth = std::clamp(r.cloudCeiling - base, 0, 9999);
    // Four digits hold metres up to 9999; from ten kilometres on the group is in kilometres.
    int32_t visibility = std::max(r.visibility, 0);
    if (visibility < 10000) {
        std::snprintf(group, sizeof(group), "%04dD&B%04d&D%04d ", visibility, base, depth);
    } else {
        // Rounds to whole kilometres, so 12400 becomes 12 and gives "12KM". The cap of 999000
        // keeps the number within the three digits that KilometreDigits reads.
        std::snprintf(group, sizeof(group), "%dKMD&B%04d&D%04d ", (std::min(visibility, 999000) + 500) / 1000, base,
                      depth);
    }
    text += group;
    int32_t precipitation = std::clamp(r.precipitation, 0, 4);
    if (precipitation != 0) {
        text += "VC";
        text += precipitation == 1 || precipitation == 3 ? "DC" : "SH";
        text += precipitation <= 2 ? "RA " : "SN ";
    }
    // These letters match ReadCloud's switches, so each precipitation value survives a round trip.
    // Value 2 writes 'D' and 'R', which read back as heavy rain, that is 2.
    char rate = precipitation == 0 ? 'V' : precipitation == 1 || precipitation == 3 ? 'M' : 'D';
    char type = precipitation == 0 ? 'N' : precipitation <= 2 ? 'R' : 'S';
    std::snprintf(group, sizeof(group), "4SC%03d&SC%03dF%c%c%c000%c ", std::clamp(base / 100, 0, 999),
                  std::clamp(depth / 100, 0, 999), Letter(kTurbulenceLetters, r.turbulence), rate, type,
                  Letter(kIcingLetters, r.icing));
    text += group;
    std::snprintf(group, sizeof(group), "%02d/%02d ", std::clamp(r.temperature, -99, 99), std::clamp(r.dewPoint, -99, 99));
    text += group;
    text += "Q1013";
    return text;
}

// Field 0 is the station. An optional METAR or SPECI, then AUTO and COR, may follow, then the time
// field, then wind at i+1. A seven-character variable-direction field such as "240V300" and CAVOK
// are skipped. Next come visibility, optional present weather, an optional empty layer, then cloud
// groups until the first field that is not 20 characters long. That field is read as the
// temperature, and the pressure is ignored. Running out of fields at any step gives false.
bool ReadObservation(const std::string& text, WeatherReport* r) {
    std::vector<std::string> f = SplitAtSpaces(text);
    const size_t n = f.size();
    if (n < 3) return false;
    size_t i = f[1] == "METAR" || f[1] == "SPECI" ? 2 : 1;
    if (f[i] == "AUTO" && ++i >= n) return false;
    if (f[i] == "COR" && ++i >= n) return false;
    if (i + 1 >= n || f[i + 1] == "NIL" || !ReadWind(f[i + 1], r)) return false;
    size_t j = i + 2;
    if (j >= n) return false;
    if (f[j].size() == 7 && f[j][3] == 'V' && ++j >= n) return false;
    if (f[j] == "CAVOK" && ++j >= n) return false;
    ReadVisibility(f[j], r);
    size_t k = j + 1;
    if (k >= n) return false;
    if (IsPresentWeather(f[k]) && ++k >= n) return false;
    if (IsEmptyLayer(f[k]) && ++k >= n) return false;
    for (;;) {
        // The first field after the optional ones must itself be a cloud group or three characters
        // long; otherwise the read fails.
        if (!ReadCloud(f[k], r)) return false;
        if (++k >= n) return false;
        if (f[k].size() != kCloudGroupLength) return ReadTemperature(f[k], r);
    }
}

}  // namespace Tav
