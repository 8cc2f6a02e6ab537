// nav.dat, fix.dat and awy.dat into navaids, waypoints, ILS and airway chains.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <unordered_set>

#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"
#include "tools/navimport/dat_file.h"
#include "tools/navimport/importer.h"

namespace NavImport {

namespace {

/// Ends of an airway within this distance of a written fix with the same ident are that fix.
constexpr double kSnapNm = 1.0;
/// A DME this close to a VOR of the same ident and frequency is that VOR's DME.
constexpr double kPairNm = 1.0;

// The report sample: the line number and the first 100 bytes of the line, made UTF-8 so that
// Latin-1 text can not spoil the report.
std::string Example(const DatFile& file, std::string_view line) {
    std::string text(line.substr(0, 100));
    return "line " + std::to_string(file.lineNumber) + ": " + AsUtf8(text);
}

double Degrees(int64_t micro) {
    return static_cast<double>(micro) / 1000000.0;
}

// Great-circle distance in nautical miles, used for the 1 nm DME pairing and for snapping airway
// ends.
double DistanceNm(const Position& a, const Position& b) {
    return Geo::Distance(Degrees(a.lat), Degrees(a.lon), Degrees(b.lat), Degrees(b.lon), Geo::kEarthRadiusNm);
}

// Integers are read through ParseDouble and rounded, so "12.6" gives 13; the 1e9 limit keeps the
// cast to int in range.
bool ParseInt(std::string_view text, int* value) {
    double v = 0.0;
    if (!ParseDouble(text, &v) || std::fabs(v) > 1e9) return false;
    *value = static_cast<int>(std::lround(v));
    return true;
}

bool ParsePosition(std::string_view lat, std::string_view lon, Position* pos) {
    return ParseMicroDegrees(lat, &pos->lat) && ParseMicroDegrees(lon, &pos->lon) && pos->lat >= -90000000 &&
           pos->lat <= 90000000 && pos->lon >= -180000000 && pos->lon <= 180000000;
}

/// Idents go into |-separated records and the scenery's packed idents: letters and digits only.
bool PlainIdent(std::string_view ident) {
    // ASCII letters and digits only; an empty ident is rejected, as is any byte of 0x80 or above.
    if (ident.empty()) return false;
    for (char c : ident) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool IsTypeWord(std::string_view word) {
    static const char* const kWords[] = {"VOR", "VORTAC", "VOR-DME", "VOR/DME", "NDB", "LOM", "NDB-DME",
                                         "DME", "TACAN",  "VORDME",  "NDBDME",  "LMM", "LOC"};
    for (const char* w : kWords) {
        if (word == w) return true;
    }
    return false;
}

/// The name without its trailing type word ("KENNEDY VORTAC" -> "KENNEDY").
std::string NavaidName(std::string_view text) {
    // Only a last word from the list is dropped, together with the spaces before it; a one-word
    // name such as "VOR" stays whole, and "DME-ILS" is not on the list.
    size_t space = text.find_last_of(' ');
    if (space != std::string_view::npos && IsTypeWord(text.substr(space + 1))) {
        text = text.substr(0, space);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    }
    return CleanName(text);
}

std::string LastWord(std::string_view text) {
    size_t space = text.find_last_of(' ');
    return std::string(space == std::string_view::npos ? text : text.substr(space + 1));
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The 0x1f separator keeps keys apart that would otherwise run together, such as ident "AB" with
// region "C" and ident "A" with region "BC".
std::string ReferenceKey(const std::string& ident, const std::string& region, int type) {
    return ident + '\x1f' + region + '\x1f' + std::to_string(type);
}

// Key for the same ident at exactly the same micro-degree position; used for duplicates and for
// airway nodes.
std::string PointKey(const std::string& ident, const Position& pos) {
    return ident + '\x1f' + std::to_string(pos.lat) + '\x1f' + std::to_string(pos.lon);
}

}  // namespace

bool ParseDouble(std::string_view text, double* value) {
    // Copied into a terminated buffer because strtod needs one; the end pointer must reach the
    // last character, so "1.5x" or "1.5 " fails, and inf or nan is rejected after parsing.
    if (text.empty() || text.size() > 40) return false;
    char buffer[48];
    text.copy(buffer, text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    double v = std::strtod(buffer, &end);
    if (end != buffer + text.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ParseMicroDegrees(std::string_view text, int64_t* value) {
    if (text.empty() || text.size() > 32) return false;
    bool negative = false;
    size_t i = 0;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        ++i;
    }
    int64_t whole = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        // Stops the integer part at 1,000,009 at most, long before int64_t could overflow; a value
        // that large is outside any coordinate range.
        if (whole > 100000) return false;
        whole = whole * 10 + (text[i] - '0');
    }
    int64_t fraction = 0;
    int places = 0;
    bool roundUp = false;
    // Only six decimals are kept; the seventh decides the rounding and later digits are ignored,
    // so "1.2345675" gives 1234568 and "-1.2345675" gives -1234568.
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            if (places < 6) {
                fraction = fraction * 10 + (text[i] - '0');
                ++places;
            } else if (places == 6) {
                roundUp = text[i] >= '5';  // half away from zero, on the seventh digit
                ++places;
            }
        }
    }
    // Rejects trailing text and texts without any digit, such as "-" or "."; "5." and ".5" pass.
    if (i != text.size() || digits == 0) return false;
    while (places < 6) {
        fraction *= 10;
        ++places;
    }
    // The round-up is added to the magnitude before the sign is applied, which makes it away from
    // zero; a carry such as "0.9999995" simply reaches 1000000.
    int64_t micro = whole * 1000000 + fraction + (roundUp ? 1 : 0);
    *value = negative ? -micro : micro;
    return true;
}

std::string CycleFromHeader(std::string_view header) {
    // "cycle" may stand anywhere in the header, and spaces and colons after it are skipped: "data
    // cycle 1310" and "cycle: 2013.10" both give "1310"; any other digit count gives an empty
    // result.
    size_t at = header.find("cycle");
    if (at == std::string_view::npos) return {};
    std::string_view rest = header.substr(at + 5);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == ':')) rest.remove_prefix(1);
    std::string digits;
    size_t i = 0;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) digits += rest[i++];
    if (digits.size() == 4 && i < rest.size() && rest[i] == '.') {
        // "2013.10": year and cycle number
        std::string number;
        ++i;
        while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i]))) number += rest[i++];
        if (number.size() == 2) return digits.substr(2) + number;
        return {};
    }
    return digits.size() == 4 ? digits : std::string();
}

std::string AiracDateRange(const std::string& cycle) {
    // "2101" is year 2021, number 1; a number outside 1 to 14 gives an empty result, as does a
    // 14th cycle that would start in the next year.
    if (cycle.size() != 4 || !std::all_of(cycle.begin(), cycle.end(), ::isdigit)) return {};
    int year = 2000 + std::stoi(cycle.substr(0, 2));
    int number = std::stoi(cycle.substr(2));
    if (number < 1 || number > 14) return {};
    // Days since 1970-01-01 of a civil date (proleptic Gregorian).
    auto days = [](int y, int m, int d) {
        // January and February are moved to the end of the previous year so that the leap day
        // comes last; 400-year eras then repeat exactly, every 146097 days.
        y -= m <= 2;
        int era = (y >= 0 ? y : y - 399) / 400;
        int yoe = y - era * 400;
        int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + doe - 719468;
    };
    // Cycles follow each other every 28 days; 2001 started on 2020-01-02.
    long epoch = days(2020, 1, 2);
    long yearStart = days(year, 1, 1);
    // Days from 1 January to the year's first cycle start, 0 to 27, kept non-negative for years
    // before 2020: for 2021, -365 % 28 is -1, +28 gives 27, so cycle 2101 starts on 28 January.
    long offset = ((epoch - yearStart) % 28 + 28) % 28;
    long start = yearStart + offset + 28L * (number - 1);
    long stop = start + 27;
    // Only some years have a 14th cycle: 2020's starts on 31 December and is kept, while a start
    // that falls in the next year is refused.
    if (number > 1 && days(year + 1, 1, 1) <= start) return {};
    auto text = [](long day) {
        static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        // The day count becomes midnight UTC, so gmtime_r gives the month and day with no
        // time-zone shift.
        time_t t = static_cast<time_t>(day) * 86400;
        struct tm parts;
        gmtime_r(&t, &parts);
        char out[8];
        std::snprintf(out, sizeof(out), "%s%02d", kMonths[parts.tm_mon], parts.tm_mday);
        return std::string(out);
    };
    time_t t = static_cast<time_t>(stop) * 86400;
    struct tm parts;
    gmtime_r(&t, &parts);
    char yy[8];
    // The year suffix comes from the stop date, so a cycle that crosses the new year shows the
    // later year; cycle 2013 gives "DEC03DEC30/20".
    std::snprintf(yy, sizeof(yy), "/%02d", parts.tm_year % 100);
    return text(start) + text(stop) + yy;
}

std::string AsUtf8(std::string_view text) {
    size_t i = 0;
    bool valid = true;
    while (i < text.size() && valid) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte sets the sequence length; bytes 0x80 to 0xC1 and those above 0xF4 can not
        // start a character, and a sequence that runs past the end fails.
        size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        if (extra == 0 || c < 0xC2 || c > 0xF4 || i + extra >= text.size()) {
            valid = false;
            break;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) valid = false;
        }
        i += extra + 1;
    }
    if (valid) return std::string(text);
    // For text that is not UTF-8, each byte is read as Latin-1: 0xE9 becomes C3 A9.
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/// A name fit for a |-separated record: UTF-8, no separators or control characters, at most
/// 254 bytes without cutting a character.
std::string CleanName(std::string_view text) {
    std::string name = AsUtf8(text);
    // Separators become '/' and control bytes become spaces; UTF-8 bytes are all 0x80 or above, so
    // characters are left whole.
    for (char& c : name) {
        if (c == '|')
            c = '/';
        else if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    if (name.size() > kMaxName) {
        size_t cut = kMaxName;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);
    }
    return name;
}

void Importer::NoteCycle(const std::string& header) {
    // The first header that yields a cycle wins; a header without one leaves the field empty for
    // the next file to set.
    if (cycle.empty()) cycle = CycleFromHeader(header);
}

void Importer::AddReference(const std::string& ident, const std::string& region, int type, const Position& pos) {
    // emplace never replaces, so the first position read stays for each key; the key without
    // region lets a reference still resolve when its region matches no entry.
    references.emplace(ReferenceKey(ident, region, type), pos);
    references.emplace(ReferenceKey(ident, "", type), pos);  // first one wins when regions are unknown
}

bool Importer::ReadNav(const std::string& path) {
    ReportSection& section = report.Section("nav.dat: " + path);
    DatFile file;
    if (!file.Open(path, options.progress ? "nav.dat" : "")) {
        section.Add("skipped", "file", "can not be read, or has no version line");
        return false;
    }
    // Any version from 1100 to 1200 uses the layout with region fields, and 810 the older one;
    // other versions are refused before any line is read.
    const bool modern = file.version >= 1100 && file.version <= 1200;
    if (file.version != 810 && !modern) {
        section.Add("skipped", "file",
                    "version " + std::to_string(file.version) + " is not one of 810, 1100, 1150, 1200");
        return false;
    }
    section.title += " (version " + std::to_string(file.version) + ")";
    NoteCycle(file.header);

    struct Pending {
        int row;
        IlsOut ils;  // for glide slopes and ILS DMEs: airport, runway, ident, position
        double value;
    };
    // Glide slopes and ILS DMEs wait until every localiser is read, since they may come first;
    // DMEs wait in the same way for the VORs they may join.
    std::vector<Pending> attachments;
    std::vector<NavaidOut> dmes;
    std::vector<std::string_view> t;
    std::string_view line;
    size_t records = 0;
    while (file.Next(&line)) {
        ++records;
        Tokens(line, 2, &t);
        int row = 0;
        // The row code is the first field; a line without a numeric one is counted and skipped.
        if (t.empty() || !ParseInt(t[0], &row)) {
            section.Add("skipped", "line", "no row code", 1, Example(file, line));
            continue;
        }
        auto malformed = [&] {
            section.Add("skipped", "line", "malformed (fields missing or not numbers)", 1, Example(file, line));
        };
        if (row == 2 || row == 3 || row == 12 || row == 13) {
            // The modern layout has two more fixed fields before the name: t[8], read as the
            // airport for ILS DMEs, and the region t[9].
            const size_t fixed = modern ? 10 : 8;
            Tokens(line, fixed + 1, &t);
            NavaidOut n;
            double frequency = 0.0;
            if (t.size() < fixed || !ParsePosition(t[1], t[2], &n.pos) || !ParseInt(t[3], &n.elevationFt) ||
                !ParseDouble(t[4], &frequency) || !ParseInt(t[5], &n.rangeNm)) {
                malformed();
                continue;
            }
            n.rowCode = row;
            n.ident = std::string(t[7]);
            if (modern) n.region = std::string(t[9]);
            std::string_view nameText = t.size() > fixed ? t[fixed] : std::string_view();
            std::string typeWord = LastWord(nameText);
            if (row == 12 || row == 13) {
                // DME-ILS rows bypass the ident checks below and are only ever attached to an ILS.
                if (typeWord == "DME-ILS") {
                    // An ILS's DME: "[airport] runway DME-ILS" after the ident (and regions).
                    std::vector<std::string_view> words;
                    Tokens(nameText, 8, &words);
                    Pending p{row, {}, 0.0};
                    p.ils.ident = n.ident;
                    // In 810 files the airport is the first word of the name text; in both layouts
                    // the runway is the word before "DME-ILS".
                    p.ils.airport = modern ? std::string(t[8]) : (words.size() >= 1 ? std::string(words[0]) : "");
                    p.ils.runway = words.size() >= 2 ? std::string(words[words.size() - 2]) : "";
                    p.ils.pos = n.pos;
                    p.ils.elevationFt = n.elevationFt;
                    attachments.push_back(p);
                    continue;
                }
            }
            // Only rows that reach this point are checked, so a five-letter ident drops a VOR, NDB
            // or DME but never an ILS DME.
            if (n.ident.size() > kMaxNavaidIdent || !PlainIdent(n.ident)) {
                section.Add("skipped", "navaid", "ident longer than 4 characters or not letters and digits", 1,
                            Example(file, line));
                continue;
            }
            n.name = NavaidName(nameText);
            // NDB frequencies are already in kHz; VOR and DME frequencies come as MHz × 100, so
            // 11530 (115.30 MHz) becomes 115300 kHz.
            if (row == 2) {
                n.kind = kKindNdb;
                n.frequencyKhz = std::llround(frequency);
            } else {
                n.kind = row == 3 ? kKindVor : kKindDme;
                n.frequencyKhz = std::llround(frequency * 10.0);  // MHz x 100 to kHz
            }
            if (row == 12 || row == 13) {
                dmes.push_back(std::move(n));
            } else {
                navaids.push_back(std::move(n));
            }
        } else if (row >= 4 && row <= 6) {
            const size_t fixed = modern ? 12 : 11;
            Tokens(line, fixed + 1, &t);
            Pending p{row, {}, 0.0};
            double frequency = 0.0;
            if (t.size() < fixed || !ParsePosition(t[1], t[2], &p.ils.pos) || !ParseInt(t[3], &p.ils.elevationFt) ||
                !ParseDouble(t[4], &frequency) || !ParseInt(t[5], &p.ils.rangeNm) || !ParseDouble(t[6], &p.value)) {
                malformed();
                continue;
            }
            p.ils.ident = std::string(t[7]);
            p.ils.airport = std::string(t[8]);
            // In the modern layout t[9] holds the region, so the runway moves to t[10].
            p.ils.runway = std::string(t[modern ? 10 : 9]);
            // 10990 becomes 109.90 MHz.
            p.ils.frequencyMhz = frequency / 100.0;
            // Glide slopes are held for attachment and bypass the ident check.
            if (row == 6) {
                attachments.push_back(p);
                continue;
            }
            if (p.ils.ident.size() > kMaxIlsIdent || !PlainIdent(p.ils.ident)) {
                section.Add("skipped", "ILS", "ident longer than 5 characters or not letters and digits", 1,
                            Example(file, line));
                continue;
            }
            // From 1150 the front course may carry the magnetic course as multiples of 360.
            p.ils.courseTrue = std::fmod(p.value, 360.0);
            // fmod keeps the sign, so 360 is added to negative results, giving 0 ≤ course < 360.
            if (p.ils.courseTrue < 0) p.ils.courseTrue += 360.0;
            ils.push_back(p.ils);
        } else if (row >= 7 && row <= 9) {
            section.Add("skipped", "marker beacon", "the suite has no marker beacons");
        } else if (row >= 14 && row <= 16) {
            section.Add("skipped", "GLS/FPAP/LTP point", "the suite has no satellite approaches");
        } else {
            section.Add("skipped", "line", "unknown row code " + std::to_string(row), 1, Example(file, line));
        }
    }
    section.Add("read", "records", "", records);

    // Glide slopes and ILS DMEs join their localiser: same airport, runway and ident, else the
    // only one on that runway.
    std::unordered_multimap<std::string, size_t> byRunway;
    // Keyed by airport and runway; several localisers can share a runway.
    for (size_t i = 0; i < ils.size(); ++i) byRunway.emplace(ils[i].airport + '/' + ils[i].runway, i);
    for (const Pending& p : attachments) {
        auto range = byRunway.equal_range(p.ils.airport + '/' + p.ils.runway);
        IlsOut* target = nullptr;
        size_t candidates = 0;
        for (auto it = range.first; it != range.second; ++it) {
            ++candidates;
            // An ident match wins; with several matches, the last one in the range is taken.
            if (ils[it->second].ident == p.ils.ident) target = &ils[it->second];
        }
        // Without an ident match, a runway with exactly one localiser takes the row; with none or
        // several, it is skipped.
        if (!target && candidates == 1) target = &ils[range.first->second];
        const char* what = p.row == 6 ? "glide slope" : "ILS DME";
        if (!target) {
            section.Add("skipped", what, "no localiser of that ident on that runway");
            continue;
        }
        if (p.row == 6) {
            target->hasGlideSlope = true;
            // angle x 100000 + bearing: 300325.54 is 3.00 degrees on 325.54
            target->glideSlopeAngle = std::floor(p.value / 1000.0) / 100.0;
            target->glideSlopePos = p.ils.pos;
            target->glideSlopeElevationFt = p.ils.elevationFt;
        } else {
            target->hasDme = true;
            target->dmePos = p.ils.pos;
            target->dmeElevationFt = p.ils.elevationFt;
        }
        section.Add("merged", what, "into its ILS");
    }

    // A DME at a VOR of the same ident and frequency makes it a VOR-DME (VORTAC alike).
    std::unordered_multimap<std::string, size_t> byIdent;
    // Built before this file's DMEs are appended, so a DME is only matched against NDBs and VORs,
    // never against another DME.
    for (size_t i = 0; i < navaids.size(); ++i) byIdent.emplace(navaids[i].ident, i);
    for (NavaidOut& dme : dmes) {
        auto range = byIdent.equal_range(dme.ident);
        NavaidOut* vor = nullptr;
        bool besideNdb = false;
        // Only VORs with the same ident and kHz frequency within 1 nm (inclusive) qualify, and the
        // nearest wins; regions exclude a VOR only when both are known and differ.
        double best = kPairNm;
        for (auto it = range.first; it != range.second; ++it) {
            NavaidOut& other = navaids[it->second];
            double d = DistanceNm(other.pos, dme.pos);
            if (other.rowCode == 2 && d < kPairNm) besideNdb = true;
            if (other.rowCode != 3 || other.frequencyKhz != dme.frequencyKhz) continue;
            if (!dme.region.empty() && !other.region.empty() && dme.region != other.region) continue;
            if (d <= best) {
                best = d;
                vor = &other;
            }
        }
        if (vor) {
            vor->kind = kKindVorDme;
            // The DME record is dropped: the VOR keeps its own position and elevation and takes
            // the larger of the two ranges.
            vor->rangeNm = std::max(vor->rangeNm, dme.rangeNm);
            section.Add("merged", "DME", "into its VOR, now a VOR-DME");
            continue;
        }
        // besideNdb only adds a report entry; the DME is kept as a DME of its own either way.
        if (besideNdb) section.Add("converted", "DME beside an NDB", "kept as a DME: the suite has no NDB-DME kind");
        navaids.push_back(std::move(dme));
    }

    // The same navaid listed twice adds nothing but a second choice on the pages.
    std::unordered_set<std::string> seen;
    std::vector<NavaidOut> kept;
    kept.reserve(navaids.size());
    for (NavaidOut& n : navaids) {
        // Kind and frequency are part of the key, so a VOR and a DME with the same ident at the
        // same place stay apart; the first record listed is kept.
        std::string key = PointKey(n.ident, n.pos) + '\x1f' + n.kind + '\x1f' + std::to_string(n.frequencyKhz);
        if (!seen.insert(key).second) {
            section.Add("merged", "navaid", "listed twice (same ident, kind, frequency and position)");
            continue;
        }
        kept.push_back(std::move(n));
    }
    navaids = std::move(kept);
    for (const NavaidOut& n : navaids) {
        const char* what = n.kind == kKindVor      ? "VOR"
                           : n.kind == kKindVorDme ? "VOR-DME"
                           : n.kind == kKindNdb    ? "NDB"
                                                   : "DME";
        section.Add("converted", what);
        // References use the awy.dat 1100 types: 2 for an NDB, 3 for every VHF kind (VOR, VOR-DME,
        // DME).
        AddReference(n.ident, n.region, n.kind == kKindNdb ? 2 : 3, n.pos);
    }
    section.Add("read", "ILS or localiser", "for the scenery, with its runway from apt.dat", ils.size());
    if (!file.sawEnd) section.Add("skipped", "end line", "the file ends without \"99\": it may be cut short");
    // navaids has changed and pointsByIdent holds indices into it, so the index is rebuilt on its
    // next use.
    pointsIndexed = false;
    return true;
}

bool Importer::ReadFix(const std::string& path) {
    ReportSection& section = report.Section("fix.dat: " + path);
    DatFile file;
    if (!file.Open(path, options.progress ? "fix.dat" : "")) {
        section.Add("skipped", "file", "can not be read, or has no version line");
        return false;
    }
    const bool modern = file.version >= 1100 && file.version <= 1200;
    if (file.version != 600 && !modern) {
        section.Add("skipped", "file", "version " + std::to_string(file.version) + " is not one of 600, 1100, 1200");
        return false;
    }
    section.title += " (version " + std::to_string(file.version) + ")";
    NoteCycle(file.header);
    std::unordered_set<std::string> seen;
    // Seeded with the waypoints already held, so a fix that is already there is not added a second
    // time.
    for (const WaypointOut& w : waypoints) seen.insert(PointKey(w.ident, w.pos));
    std::vector<std::string_view> t;
    std::string_view line;
    size_t records = 0;
    while (file.Next(&line)) {
        ++records;
        // Latitude, longitude and ident come first; in modern files the region is the fifth field.
        Tokens(line, modern ? 7 : 4, &t);
        WaypointOut w;
        if (t.size() < 3 || !ParsePosition(t[0], t[1], &w.pos)) {
            section.Add("skipped", "line", "malformed (fields missing or not numbers)", 1, Example(file, line));
            continue;
        }
        w.ident = std::string(t[2]);
        if (modern && t.size() >= 5) w.region = std::string(t[4]);
        if (w.ident.size() > kMaxWaypointIdent || !PlainIdent(w.ident)) {
            section.Add("skipped", "fix", "ident longer than 7 characters or not letters and digits", 1,
                        Example(file, line));
            continue;
        }
        // Registered even for a duplicate; AddReference keeps the first position anyway.
        AddReference(w.ident, w.region, 11, w.pos);
        if (!seen.insert(PointKey(w.ident, w.pos)).second) {
            section.Add("merged", "fix", "listed twice (same ident and position)");
            continue;
        }
        waypoints.push_back(std::move(w));
        section.Add("converted", "fix");
    }
    section.Add("read", "records", "", records);
    if (!file.sawEnd) section.Add("skipped", "end line", "the file ends without \"99\": it may be cut short");
    // As in ReadNav: waypoints has changed, so the index is rebuilt before the next lookup.
    pointsIndexed = false;
    return true;
}

void Importer::IndexPoints() {
    // Rebuilt only after ReadNav or ReadFix cleared the flag; ResolveByPosition keeps the index
    // current by adding its own waypoints to it.
    if (pointsIndexed) return;
    pointsByIdent.clear();
    for (size_t i = 0; i < navaids.size(); ++i) pointsByIdent.emplace(navaids[i].ident, PointRef{true, i});
    for (size_t i = 0; i < waypoints.size(); ++i) pointsByIdent.emplace(waypoints[i].ident, PointRef{false, i});
    pointsIndexed = true;
}

const Position* Importer::PointPosition(const PointRef& ref) const {
    // The pointer aims into navaids or waypoints, so it must not be held across a push_back on
    // either vector.
    return ref.navaid ? &navaids[ref.index].pos : &waypoints[ref.index].pos;
}

bool Importer::ResolveByPosition(const std::string& ident, Position* pos, ReportSection& section) {
    IndexPoints();
    auto range = pointsByIdent.equal_range(ident);
    const Position* best = nullptr;
    double bestNm = kSnapNm;
    for (auto it = range.first; it != range.second; ++it) {
        const Position* p = PointPosition(it->second);
        // An exact match keeps the position as given; otherwise the nearest point with that ident
        // within 1 nm (inclusive) takes over the position.
        if (*p == *pos) return true;
        double d = DistanceNm(*p, *pos);
        if (d <= bestNm) {
            bestNm = d;
            best = p;
        }
    }
    if (best) {
        *pos = *best;
        section.Add("merged", "airway end", "onto the fix or navaid of that ident less than 1 nm away");
        return true;
    }
    // Only an ident that can not be a waypoint makes resolution fail; every other case ends in a
    // point.
    if (ident.size() > kMaxWaypointIdent || !PlainIdent(ident)) return false;
    WaypointOut w;
    w.ident = ident;
    w.pos = *pos;
    waypoints.push_back(w);
    // Added to the index directly, so later segments find this waypoint without a full rebuild.
    pointsByIdent.emplace(ident, PointRef{false, waypoints.size() - 1});
    section.Add("added", "waypoint", "an airway end in no fix.dat or nav.dat record, made from awy.dat's coordinates");
    return true;
}

bool Importer::ResolveByReference(const std::string& ident, const std::string& region, int type, Position* pos) {
    // Exact region first, then the first position recorded for that ident and type in any region.
    auto it = references.find(ReferenceKey(ident, region, type));
    if (it == references.end()) it = references.find(ReferenceKey(ident, "", type));
    if (it == references.end()) return false;
    *pos = it->second;
    return true;
}

bool Importer::ReadAwy(const std::string& path) {
    ReportSection& section = report.Section("awy.dat: " + path);
    DatFile file;
    if (!file.Open(path, options.progress ? "awy.dat" : "")) {
        section.Add("skipped", "file", "can not be read, or has no version line");
        return false;
    }
    const bool modern = file.version >= 1100 && file.version <= 1200;
    if (file.version != 640 && !modern) {
        section.Add("skipped", "file", "version " + std::to_string(file.version) + " is not one of 640, 1100");
        return false;
    }
    section.title += " (version " + std::to_string(file.version) + ")";
    NoteCycle(file.header);
    std::vector<std::pair<std::string, SegmentIn>> segments;
    std::vector<std::string_view> t;
    std::string_view line;
    size_t records = 0;
    while (file.Next(&line)) {
        ++records;
        // 640 lines have ten fields (idents with coordinates) and 1100 lines have eleven (idents
        // with region and type, plus a direction); any other count is malformed.
        const size_t fixed = 10;
        Tokens(line, fixed + (modern ? 1 : 0), &t);
        SegmentIn s;
        std::string_view names;
        int level = 0;
        bool ok = t.size() == fixed + (modern ? 1 : 0);
        if (ok && !modern) {
            s.from = std::string(t[0]);
            s.to = std::string(t[3]);
            ok = ParsePosition(t[1], t[2], &s.fromPos) && ParsePosition(t[4], t[5], &s.toPos) &&
                 ParseInt(t[6], &level) && ParseInt(t[7], &s.base) && ParseInt(t[8], &s.top);
            names = t[9];
        } else if (ok) {
            s.from = std::string(t[0]);
            s.to = std::string(t[3]);
            int type1 = 0, type2 = 0;
            std::string direction = Upper(t[6]);
            // N, F and B, or 0, 1 and 2, mean both ways, forward only and backward only; anything
            // else makes the line malformed.
            s.direction = direction == "N" || direction == "0"   ? 0
                          : direction == "F" || direction == "1" ? 1
                          : direction == "B" || direction == "2" ? 2
                                                                 : -1;
            ok = ParseInt(t[2], &type1) && ParseInt(t[5], &type2) && s.direction >= 0 && ParseInt(t[7], &level) &&
                 ParseInt(t[8], &s.base) && ParseInt(t[9], &s.top);
            names = t[10];
            if (ok) {
                // ReadNav and ReadFix must come first, since only they fill references; no
                // waypoint is made here for an end that is not known.
                bool fromFound = ResolveByReference(s.from, std::string(t[1]), type1, &s.fromPos);
                bool toFound = ResolveByReference(s.to, std::string(t[4]), type2, &s.toPos);
                if (!fromFound || !toFound) {
                    section.Add("skipped", "segment", "an end is in neither fix.dat nor nav.dat", 1,
                                Example(file, line));
                    continue;
                }
            }
        }
        if (!ok) {
            section.Add("skipped", "line", "malformed (fields missing or not numbers)", 1, Example(file, line));
            continue;
        }
        // 640 ends are resolved by ident and coordinates, which may snap an end onto a point
        // within 1 nm or add a new waypoint.
        if (!modern &&
            (!ResolveByPosition(s.from, &s.fromPos, section) || !ResolveByPosition(s.to, &s.toPos, section))) {
            section.Add("skipped", "segment", "an end's ident is longer than 7 characters", 1, Example(file, line));
            continue;
        }
        // Both ident and position must agree; a segment between two different idents at one spot
        // is kept.
        if (s.fromPos == s.toPos && s.from == s.to) {
            section.Add("skipped", "segment", "starts where it ends", 1, Example(file, line));
            continue;
        }
        // A segment shared by several airways carries their names joined by '-'.
        std::string joined = CleanName(names);
        size_t start = 0;
        bool any = false;
        // "<=" lets the piece after the last dash be read; empty pieces from "A1--B2" or a leading
        // dash are dropped, and "A1-B2" yields two copies of the segment.
        while (start <= joined.size()) {
            size_t dash = joined.find('-', start);
            if (dash == std::string::npos) dash = joined.size();
            std::string name = joined.substr(start, dash - start);
            if (!name.empty()) {
                segments.emplace_back(name, s);
                any = true;
            }
            start = dash + 1;
        }
        if (!any) section.Add("skipped", "segment", "no airway name", 1, Example(file, line));
    }
    section.Add("read", "records", "", records);
    BuildAirways(segments, section);
    if (!file.sawEnd) section.Add("skipped", "end line", "the file ends without \"99\": it may be cut short");
    return true;
}

void Importer::BuildAirways(const std::vector<std::pair<std::string, SegmentIn>>& segments, ReportSection& section) {
    // Segments by airway name, names in the order they first appear.
    std::unordered_map<std::string, size_t> nameIndex;
    std::vector<std::pair<std::string, std::vector<SegmentIn>>> byName;
    // Segments are grouped by name, and byName keeps the order in which names first appear, so
    // ats.txt follows the file.
    for (const auto& [name, segment] : segments) {
        auto [it, added] = nameIndex.emplace(name, byName.size());
        if (added) byName.push_back({name, {}});
        byName[it->second].second.push_back(segment);
    }
    size_t chains = 0, split = 0;
    for (auto& [name, list] : byName) {
        // Points and edges; a segment listed twice (in the low and the high structure) is one.
        std::unordered_map<std::string, size_t> nodeIndex;
        std::vector<std::pair<std::string, Position>> nodes;
        auto node = [&](const std::string& ident, const Position& pos) {
            // A node is an ident plus an exact position, so two points sharing an ident on one
            // airway stay distinct.
            auto [it, added] = nodeIndex.emplace(PointKey(ident, pos), nodes.size());
            if (added) nodes.push_back({ident, pos});
            return it->second;
        };
        struct Edge {
            size_t a, b;
            int direction, base, top;
            bool used = false;
        };
        std::vector<Edge> edges;
        std::unordered_map<std::string, size_t> edgeIndex;
        for (const SegmentIn& s : list) {
            size_t a = node(s.from, s.fromPos), b = node(s.to, s.toPos);
            // The key ignores order, so A-B and B-A are one edge.
            std::string key = std::to_string(std::min(a, b)) + ':' + std::to_string(std::max(a, b));
            auto [it, added] = edgeIndex.emplace(key, edges.size());
            if (added) {
                edges.push_back({a, b, s.direction, s.base, s.top});
                continue;
            }
            Edge& e = edges[it->second];
            int direction = s.direction;
            // For example, edge A→B is stored with 1; a repeat listed B→A with 2 flips to 1 and
            // agrees, while a repeat B→A with 1 flips to 2, disagrees, and makes the edge both
            // ways (0).
            if (e.a != a && direction != 0) direction = 3 - direction;  // listed the other way round
            if (direction != e.direction) e.direction = 0;
            e.base = std::min(e.base, s.base);
            e.top = std::max(e.top, s.top);
            section.Add("merged", "segment", "listed twice on one airway (low and high, or repeated)");
        }
        std::vector<std::vector<size_t>> adjacency(nodes.size());
        for (size_t i = 0; i < edges.size(); ++i) {
            adjacency[edges[i].a].push_back(i);
            adjacency[edges[i].b].push_back(i);
        }
        std::vector<size_t> unusedDegree(nodes.size());
        for (size_t n = 0; n < nodes.size(); ++n) unusedDegree[n] = adjacency[n].size();
        // Each node's cursor only moves forward, so every adjacency entry is looked at once over
        // all trails.
        std::vector<size_t> cursor(nodes.size(), 0);
        size_t blocksOfName = 0;
        // Trails that cover every edge once: each starts at an open end of what is left (a
        // point with an odd number of unused segments), so a plain chain comes out whole and a
        // branching airway as few pieces.
        for (;;) {
            size_t start = SIZE_MAX;
            for (size_t e = 0; e < edges.size() && start == SIZE_MAX; ++e) {
                if (edges[e].used) continue;
                for (size_t n : {edges[e].a, edges[e].b}) {
                    // For the chain A-B-C the odd nodes are A and C, so the trail starts at an end
                    // and the chain comes out as one block; starting at B would give two.
                    if (unusedDegree[n] % 2 == 1) {
                        start = n;
                        break;
                    }
                }
            }
            // Only closed loops are left, so the first end of any unused edge starts the trail.
            if (start == SIZE_MAX) {
                for (size_t e = 0; e < edges.size() && start == SIZE_MAX; ++e) {
                    if (!edges[e].used) start = edges[e].a;
                }
            }
            if (start == SIZE_MAX) break;
            AirwayOut airway;
            airway.name = name;
            size_t at = start;
            for (;;) {
                size_t next = SIZE_MAX;
                // Takes the next unused edge at the current point and stops where none is left:
                // with A-B, B-C and B-D, the first trail runs A, B, C and a second one B, D.
                while (cursor[at] < adjacency[at].size()) {
                    size_t e = adjacency[at][cursor[at]++];
                    if (!edges[e].used) {
                        next = e;
                        break;
                    }
                }
                if (next == SIZE_MAX) break;
                Edge& e = edges[next];
                e.used = true;
                --unusedDegree[e.a];
                --unusedDegree[e.b];
                size_t other = e.a == at ? e.b : e.a;
                AirwayOut::Segment out;
                out.from = nodes[at].first;
                out.fromPos = nodes[at].second;
                out.to = nodes[other].first;
                out.toPos = nodes[other].second;
                // Stored against the file's order: one-way restrictions swap.
                out.value1 = e.a == at ? e.direction : (e.direction == 0 ? 0 : 3 - e.direction);
                out.base = e.base;
                out.top = e.top;
                airway.segments.push_back(out);
                at = other;
            }
            airways.push_back(std::move(airway));
            ++blocksOfName;
        }
        chains += blocksOfName;
        if (blocksOfName > 1) ++split;
    }
    // Counts airway names first, then blocks written, then names that needed more than one block.
    section.Add("converted", "airway", "", byName.size());
    section.Add("converted", "airway chain", "one block in ats.txt each", chains);
    if (split)
        section.Add("converted", "airway in several chains", "disconnected or branching; one block per chain", split);
}

}  // namespace NavImport
