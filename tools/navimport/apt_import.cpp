// apt.dat into scenery airport records: runways with their ends, thresholds and ILS, start
// positions and parking spots.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "shared/geo/great_circle.h"
#include "tools/navimport/dat_file.h"
#include "tools/navimport/importer.h"

namespace NavImport {

namespace {

// Used to turn feet into metres by division; kMetresPerFoot is used where the code multiplies
// instead.
constexpr double kFeetPerMetre = 3.28084;
// Mean Earth radius, so that Geo distances and destination points come out in metres.
constexpr double kEarthRadiusM = 6371008.8;
constexpr double kMetresPerFoot = 0.3048;

// Both values must parse and be in range (|latitude| ≤ 90, |longitude| ≤ 180). Because of the
// short-circuit, the longitude is not parsed when the latitude fails.
bool ParseLatLon(std::string_view lat, std::string_view lon, double* latitude, double* longitude) {
    return ParseDouble(lat, latitude) && ParseDouble(lon, longitude) && std::fabs(*latitude) <= 90.0 &&
           std::fabs(*longitude) <= 180.0;
}

// Report example: the file's current line number and at most the first 100 characters of the line.
std::string Example(const DatFile& file, std::string_view line) {
    return "line " + std::to_string(file.lineNumber) + ": " + AsUtf8(line.substr(0, 100));
}

/// Row codes of apt.dat that hold nothing the suite keeps (pavement, lights, signs, taxi
/// routes, frequencies, trucks); skipped without a warning.
bool KnownUnusedRow(int row) {
    // These rows, and the ranges 50–56 and 1050–1056, are dropped silently. ReadApt checks this
    // before it checks that the row belongs to an airport, so they are silent outside an airport
    // as well.
    switch (row) {
        case 18:
        case 19:
        case 20:
        case 21:
        case 110:
        case 111:
        case 112:
        case 113:
        case 114:
        case 115:
        case 116:
        case 120:
        case 130:
        case 1000:
        case 1001:
        case 1002:
        case 1003:
        case 1004:
        case 1100:
        case 1101:
        case 1200:
        case 1201:
        case 1202:
        case 1204:
        case 1400:
        case 1401:
        case 1500: return true;
        default: return (row >= 50 && row <= 56) || (row >= 1050 && row <= 1056);
    }
}

/// X-Plane surface codes to the scenery's: 4 asphalt, 0 concrete, 1 grass, 12 dirt, 14 gravel,
/// 8 snow, 2 water.
uint16_t SurfaceCode(int surface) {
    // X-Plane codes 1 and 20–38 become asphalt (4), and 2 and 50–57 become concrete (0). Any code
    // not listed, for example 15, also becomes asphalt.
    if (surface == 1 || (surface >= 20 && surface <= 38)) return 4;
    if (surface == 2 || (surface >= 50 && surface <= 57)) return 0;
    switch (surface) {
        case 3: return 1;
        case 4:
        case 12: return 12;
        case 5: return 14;
        case 13: return 2;
        case 14: return 8;
        default: return 4;
    }
}

// One runway end as read. The displaced threshold and overrun lengths are kept as the row gives
// them; rows of type 10 set both to 0.
struct RunwayEnd {
    std::string designator;
    double lat = 0.0, lon = 0.0;
    double displacedM = 0.0, overrunM = 0.0;
};

// ends[0] becomes the primary end of the runway record, ends[1] the secondary.
struct RunwayIn {
    bool water = false;
    double widthM = 0.0;
    int surface = 1;
    RunwayEnd ends[2];
};

// Filled from row 15 or 1300, with sizeClass and operation added by a following 1301 row.
struct SpotIn {
    double lat = 0.0, lon = 0.0, heading = 0.0;
    std::string kind;     // gate, hangar, tie_down, misc
    std::string classes;  // heavy|jets|...
    std::string name;
    char sizeClass = 0;  // A-F from 1301
    std::string operation;
};

// Collects one airport's rows from its header up to the next header or the end of the file.
// datumParts is a bit mask (1 latitude, 2 longitude), and hasDatum is set only once both bits are
// present.
struct AirportIn {
    int row = 1;
    std::string ident, icao, name;
    double elevationFt = 0.0;
    bool hasDatum = false, hasTower = false;
    int datumParts = 0;
    double datumLat = 0.0, datumLon = 0.0, towerLat = 0.0, towerLon = 0.0;
    std::vector<RunwayIn> runways;
    std::vector<SpotIn> spots;
    size_t line = 0;
};

// Numbers 1–36 get two digits ("05"), 0 is written as "36", and the compass numbers 37–44 become
// the runway numbers of their directions (37 "36", 38 "05", ...). Numbers above 44 give only the
// side letter.
std::string DesignatorText(uint8_t number, uint8_t designator) {
    static const char* const kCompass[] = {"36", "05", "09", "13", "18", "22", "27", "31"};
    std::string text;
    if (number == 0)
        text = "36";
    else if (number <= 36)
        text = (number < 10 ? "0" : "") + std::to_string(number);
    else if (number <= 44)
        text = kCompass[number - 37];
    if (designator == 1) text += "L";
    if (designator == 2) text += "R";
    if (designator == 3) text += "C";
    return text;
}

/// The other end of a runway given by one end's designator: 04L -> 22R.
std::string OppositeDesignator(const std::string& designator) {
    uint8_t number = 0, side = 0;
    // Compass designators (37–44) and 0 have no opposite here and give an empty string.
    if (!ParseRunwayDesignator(designator, &number, &side) || number == 0 || number > 36) return {};
    // Adds 18 and wraps within 1..36: 4 gives 21 % 36 + 1 = 22, 18 gives 36, and 36 gives 18.
    uint8_t other = static_cast<uint8_t>((number + 17) % 36 + 1);
    // L and R swap; C and no side stay as they are.
    uint8_t otherSide = side == 1 ? 2 : side == 2 ? 1 : side;
    return DesignatorText(other, otherSide);
}

/// A parking spot's name and type as the scenery holds them: a name code (1 PARKING, 10 GATE,
/// 12 and up GATE A...) and a number, a type code and a radius.
struct SpotCodes {
    // number -1 means the spot has no usable number of its own and must be given one later.
    uint8_t nameCode = 1;
    int number = -1;
    uint8_t typeCode = 0;
    float radius = 12.0f;
};

// Reads a number and a gate letter from the name and a size from the 1301 class or the classes
// text, then picks the name code, type code and radius.
SpotCodes Classify(const SpotIn& spot) {
    SpotCodes codes;
    std::string kind = spot.kind;
    // Trailing number and a gate letter right before it ("A12", "Gate B 7").
    const std::string& name = spot.name;
    // Skips trailing non-digits, then walks back over the digits. In "Gate B 7" this gives 7, and
    // the blank before it is stepped over to find 'B'. In "A12" it gives 12 and the letter A.
    // "GA12" gives 12 and no letter, because the letter must stand alone. "12A" gives 12. Runs of
    // more than 4 digits give no number.
    size_t end = name.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (end > start && end - start <= 4) codes.number = std::atoi(name.substr(start, end - start).c_str());
    char letter = 0;
    if (end > start) {
        size_t at = start;
        if (at > 0 && (name[at - 1] == ' ' || name[at - 1] == '-')) --at;
        if (at > 0 && std::isalpha(static_cast<unsigned char>(name[at - 1])) &&
            (at == 1 || !std::isalpha(static_cast<unsigned char>(name[at - 2])))) {
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[at - 1])));
        }
    }
    // Wingspan classes: half the largest span is the radius.
    static const float kRadius[] = {7.5f, 12.0f, 18.0f, 26.0f, 32.5f, 40.0f};
    // A–F map to indexes 0–5 of kRadius. Without a class, the first match among heavy, jets, props
    // and helos/fighters decides; with none of these the size stays -1.
    int size = spot.sizeClass >= 'A' && spot.sizeClass <= 'F' ? spot.sizeClass - 'A' : -1;
    if (size < 0) {
        if (spot.classes.find("heavy") != std::string::npos)
            size = 4;
        else if (spot.classes.find("jets") != std::string::npos)
            size = 2;
        else if (spot.classes.find("turboprops") != std::string::npos ||
                 spot.classes.find("props") != std::string::npos)
            size = 1;
        else if (spot.classes.find("helos") != std::string::npos || spot.classes.find("fighters") != std::string::npos)
            size = 0;
    }
    if (kind == "gate") {
        // A gate letter gives name code 12 + its offset from 'A' (B gives 13); a gate without a
        // letter gets 10.
        codes.nameCode = letter ? static_cast<uint8_t>(12 + (letter - 'A')) : 10;
        // Sizes A–B give 8, C–D give 9 and E–F give 10; an unknown size counts as 9.
        codes.typeCode = size < 0 ? 9 : size <= 1 ? 8 : size <= 3 ? 9 : 10;
        // An unknown size takes the radius for class C at gates (18 m) and for class B elsewhere
        // (12 m).
        codes.radius = kRadius[size < 0 ? 2 : size];
    } else {
        codes.nameCode = 1;
        if (kind == "tie_down")
            codes.typeCode = size < 0 ? 1 : size <= 1 ? 2 : size == 2 ? 3 : 4;
        else if (kind == "hangar")
            codes.typeCode = 1;
        else
            codes.typeCode = 0;
        codes.radius = kRadius[size < 0 ? 1 : size];
    }
    // The operation overrides any type chosen above: cargo gives 5, military 6, or 7 when fighters
    // are among the classes.
    if (spot.operation == "cargo") codes.typeCode = 5;
    if (spot.operation == "military") codes.typeCode = spot.classes.find("fighters") != std::string::npos ? 7 : 6;
    return codes;
}

/// Start positions of the older rows carry a name only: their kind is read from it.
std::string KindFromName(const std::string& name) {
    // A case-insensitive substring test in a fixed order, so "Cargo Hangar" is a hangar. "ga"
    // counts only as the whole name or when followed by a blank.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("gate") != std::string::npos || lower.find("terminal") != std::string::npos) return "gate";
    if (lower.find("hangar") != std::string::npos) return "hangar";
    if (lower.find("ramp") != std::string::npos || lower.find("parking") != std::string::npos ||
        lower.find("cargo") != std::string::npos || lower.find("ga ") != std::string::npos || lower == "ga")
        return "tie_down";
    return "misc";
}

// 10-byte body: the surface as a little-endian 16-bit value, then length and width as the bit
// patterns of 32-bit floats, low byte first. It serves both displaced thresholds and overruns.
Bgl::RawSubRecord PartOfRunway(uint16_t id, uint16_t surface, double lengthM, double widthM) {
    Bgl::RawSubRecord raw;
    raw.id = id;
    auto put32 = [&](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i) raw.body.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    };
    raw.body.push_back(static_cast<uint8_t>(surface));
    raw.body.push_back(static_cast<uint8_t>(surface >> 8));
    put32(static_cast<float>(lengthM));
    put32(static_cast<float>(widthM));
    return raw;
}

// Little-endian, low byte first.
void PutU32(std::vector<uint8_t>* body, uint32_t value) {
    for (int i = 0; i < 4; ++i) body->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutF32(std::vector<uint8_t>* body, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(body, bits);
}

/// Glide slope (0x15) or DME (0x16) part of an ILS record: position, range, and the slope's angle.
Bgl::RawSubRecord IlsPart(uint16_t id, const Position& pos, int elevationFt, float rangeM, float angle) {
    // Two zero bytes, encoded longitude and latitude, altitude in millimetres as a signed 32-bit
    // value, the range, and the angle for the glide slope (0x15) only. Positions are held in
    // millionths of a degree; 1000 ft gives 304800 mm.
    Bgl::RawSubRecord raw;
    raw.id = id;
    raw.body.push_back(0);
    raw.body.push_back(0);
    PutU32(&raw.body, Bgl::EncodeLongitude(pos.lon / 1000000.0));
    PutU32(&raw.body, Bgl::EncodeLatitude(pos.lat / 1000000.0));
    PutU32(&raw.body, static_cast<uint32_t>(static_cast<int32_t>(std::lround(elevationFt / kFeetPerMetre * 1000.0))));
    PutF32(&raw.body, rangeM);
    if (id == 0x15) PutF32(&raw.body, angle);
    return raw;
}

}  // namespace

// Compass words N..NW map to 37..44 with no side. Otherwise the text needs one or two leading
// digits with a value of at most 36 ("00" is allowed), followed by nothing or one of L, R, C:
// "04L" gives 4/1 and "123" or "04X" fail. On false, neither output is written.
bool ParseRunwayDesignator(std::string_view text, uint8_t* number, uint8_t* designator) {
    static const char* const kCompass[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    for (int i = 0; i < 8; ++i) {
        if (text == kCompass[i]) {
            *number = static_cast<uint8_t>(37 + i);
            *designator = 0;
            return true;
        }
    }
    size_t digits = 0;
    while (digits < text.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0 || digits > 2) return false;
    int value = std::atoi(std::string(text.substr(0, digits)).c_str());
    if (value > 36) return false;
    std::string_view rest = text.substr(digits);
    if (rest.empty())
        *designator = 0;
    else if (rest == "L")
        *designator = 1;
    else if (rest == "R")
        *designator = 2;
    else if (rest == "C")
        *designator = 3;
    else
        return false;
    *number = static_cast<uint8_t>(value);
    return true;
}

// Returns false only when the file can not be opened or has an unsupported version. Rows that are
// bad or unused are reported in the section and skipped, and the run goes on.
bool Importer::ReadApt(const std::string& path) {
    ReportSection& section = report.Section("apt.dat: " + path);
    DatFile file;
    if (!file.Open(path, options.progress ? "apt.dat" : "")) {
        section.Add("skipped", "file", "can not be read, or has no version line");
        return false;
    }
    const int v = file.version;
    if (v != 850 && v != 1000 && v != 1050 && v != 1100 && v != 1130 && v != 1200) {
        section.Add("skipped", "file", "version " + std::to_string(v) + " is not one of 850, 1000, 1050, 1100, 1200");
        return false;
    }
    section.title += " (version " + std::to_string(v) + ")";
    NoteCycle(file.header);

    // Key "airport/runway" to an index into ils; a multimap, since several ILS entries may name
    // one runway end. Only ILS entries already loaded are found here.
    std::unordered_multimap<std::string, size_t> ilsByRunway;
    for (size_t i = 0; i < ils.size(); ++i) ilsByRunway.emplace(ils[i].airport + '/' + ils[i].runway, i);
    // Seeded with airports held from earlier files, so when an ident repeats across files the
    // first one read is kept.
    std::unordered_set<std::string> converted;
    for (const Bgl::AirportRecord& a : airports) converted.insert(a.ident);

    auto finish = [&](AirportIn& in) {
        // The ICAO code from a 1302 row takes precedence over the header ident; it is upper-cased
        // and must be non-empty letters and digits no longer than kMaxAirportIdent.
        std::string ident = in.icao.empty() ? in.ident : in.icao;
        for (char& c : ident) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bool plain = !ident.empty() && std::all_of(ident.begin(), ident.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        std::string example = "line " + std::to_string(in.line) + ": " + in.ident;
        if (!plain || ident.size() > kMaxAirportIdent) {
            section.Add("skipped", "airport", "ident longer than 4 characters or not letters and digits", 1, example);
            return;
        }
        // insert fails for an ident already taken. The ident is erased again at the end when no
        // position can be found, so a later airport with the same ident can still be converted.
        if (!converted.insert(ident).second) {
            section.Add("skipped", "airport", "ident already converted (the first is kept)", 1, example);
            return;
        }
        Bgl::AirportRecord record;
        // The newer record variants: an airport record with an approach count and a parking list
        // that carries each spot's altitude.
        record.recordId = 0xAB;
        record.parkingRecordId = 0xAD;
        record.ident = ident;
        record.name = CleanName(in.name);
        record.altitudeM = static_cast<float>(in.elevationFt / kFeetPerMetre);
        std::vector<Bgl::NavaidRecord> airportNavaids;
        std::unordered_set<std::string> ilsIdents;

        // Sum of all runway end positions, used as the position of last resort before parking
        // spots.
        double sumLat = 0.0, sumLon = 0.0;
        size_t points = 0;
        for (const RunwayIn& r : in.runways) {
            Bgl::RunwayRecord runway;
            runway.recordId = 0x3E;
            // Both designators must parse; otherwise the runway, its starts and its ILS are all
            // left out.
            if (!ParseRunwayDesignator(r.ends[0].designator, &runway.primaryNumber, &runway.primaryDesignator) ||
                !ParseRunwayDesignator(r.ends[1].designator, &runway.secondaryNumber, &runway.secondaryDesignator)) {
                section.Add("skipped", "runway", "designator the suite can not hold", 1,
                            ident + " " + r.ends[0].designator + "/" + r.ends[1].designator);
                continue;
            }
            const RunwayEnd& a = r.ends[0];
            const RunwayEnd& b = r.ends[1];
            double length = Geo::Distance(a.lat, a.lon, b.lat, b.lon, kEarthRadiusM);
            // Half the central angle, in radians, passed with a radius of 1.0, so the distance is
            // an angle. Going that far from end a along its initial course towards b lands on the
            // great-circle midpoint.
            double half = Geo::CentralAngleRad(a.lat, a.lon, b.lat, b.lon) / 2.0;
            Geo::LatLon centre =
                Geo::DestinationPoint(a.lat, a.lon, Geo::InitialCourseDeg(a.lat, a.lon, b.lat, b.lon), half, 1.0);
            runway.latitude = centre.latitudeDeg;
            runway.longitude = centre.longitudeDeg;
            // Course from the centre towards the secondary end, which is the direction the
            // record's heading holds.
            runway.headingDeg =
                static_cast<float>(Geo::InitialCourseDeg(centre.latitudeDeg, centre.longitudeDeg, b.lat, b.lon));
            runway.lengthM = static_cast<float>(length);
            runway.widthM = static_cast<float>(r.widthM);
            // Water runways get surface 0x82 here and start kind 2 below.
            runway.surface = r.water ? 0x82 : SurfaceCode(r.surface);
            runway.altitudeM = record.altitudeM;
            for (int e = 0; e < 2; ++e) {
                const RunwayEnd& end = r.ends[e];
                // Children only for positive lengths: a threshold is 0x05 at the primary end and
                // 0x06 at the secondary, an overrun 0x07 and 0x08.
                if (end.displacedM > 0)
                    runway.children.push_back(PartOfRunway(e ? 0x06 : 0x05, runway.surface, end.displacedM, r.widthM));
                if (end.overrunM > 0)
                    runway.children.push_back(PartOfRunway(e ? 0x08 : 0x07, runway.surface, end.overrunM, r.widthM));
                Bgl::StartRecord start;
                start.number = e ? runway.secondaryNumber : runway.primaryNumber;
                start.designator = e ? runway.secondaryDesignator : runway.primaryDesignator;
                start.kindCode = r.water ? 2 : 1;
                start.latitude = end.lat;
                start.longitude = end.lon;
                start.altitudeM = record.altitudeM;
                const RunwayEnd& other = r.ends[1 - e];
                // Each start faces the other end of its runway.
                start.headingDeg = static_cast<float>(Geo::InitialCourseDeg(end.lat, end.lon, other.lat, other.lon));
                record.starts.push_back(start);
                sumLat += end.lat;
                sumLon += end.lon;
                ++points;
                // Water ends count towards the mean position but get no ILS.
                if (r.water) continue;
                // The ILS of this end, under the airport's ident or its ICAO code.
                const IlsOut* found = nullptr;
                // Looked up under the header ident first, then under the ICAO code if it differs;
                // the first key that yields a candidate wins.
                std::vector<std::string> keys{in.ident};
                if (ident != in.ident) keys.push_back(ident);
                for (const std::string& key : keys) {
                    auto range = ilsByRunway.equal_range(key + '/' + end.designator);
                    for (auto it = range.first; it != range.second && !found; ++it) {
                        IlsOut& candidate = ils[it->second];
                        // An ILS ident may serve only one runway end per airport. A repeat is
                        // reported and the next candidate is tried.
                        if (!ilsIdents.insert(candidate.ident).second) {
                            section.Add("skipped", "ILS", "its ident serves another runway end of the airport already",
                                        1, ident + " " + end.designator + " " + candidate.ident);
                            continue;
                        }
                        candidate.used = true;
                        found = &candidate;
                    }
                    if (found) break;
                }
                if (!found) continue;
                (e ? runway.secondaryIls : runway.primaryIls) = found->ident;
                Bgl::NavaidRecord navaid;
                navaid.ident = found->ident;
                navaid.frequencyMHz = found->frequencyMhz;
                // Stored positions are in millionths of a degree.
                navaid.latitude = found->pos.lat / 1000000.0;
                navaid.longitude = found->pos.lon / 1000000.0;
                navaid.altitudeM = static_cast<float>(found->elevationFt / kFeetPerMetre);
                navaid.hasLocalizer = true;
                navaid.localizerHeadingDeg = static_cast<float>(found->courseTrue);
                navaid.runwayNumber = start.number;
                navaid.runwayDesignator = start.designator;
                // Nautical miles to metres, shared by the glide slope and the DME: 18 nm gives
                // 33336 m.
                float rangeM = static_cast<float>(found->rangeNm * 1852.0);
                if (found->hasGlideSlope) {
                    navaid.extra.push_back(IlsPart(0x15, found->glideSlopePos, found->glideSlopeElevationFt, rangeM,
                                                   static_cast<float>(found->glideSlopeAngle)));
                }
                if (found->hasDme)
                    navaid.extra.push_back(IlsPart(0x16, found->dmePos, found->dmeElevationFt, rangeM, 0.0f));
                airportNavaids.push_back(std::move(navaid));
            }
            record.runways.push_back(std::move(runway));
            section.Add("converted", r.water ? "water runway" : "runway",
                        r.water ? "in the scenery; the suite lists land runways only" : "");
        }
        // Position order: the 1302 datum (both parts needed), then the tower, then the mean of
        // runway ends, then the first parking spot.
        if (in.hasDatum) {
            record.latitude = in.datumLat;
            record.longitude = in.datumLon;
        } else if (in.hasTower) {
            record.latitude = in.towerLat;
            record.longitude = in.towerLon;
        } else if (points) {
            // A plain average of degrees: ends at latitudes 10 and 12 give 11.
            record.latitude = sumLat / static_cast<double>(points);
            record.longitude = sumLon / static_cast<double>(points);
        } else if (!in.spots.empty()) {
            record.latitude = in.spots[0].lat;
            record.longitude = in.spots[0].lon;
        } else {
            section.Add("skipped", "airport", "no runway, tower, reference point or parking gives its position", 1,
                        example);
            converted.erase(ident);
            return;
        }

        // Spot names the scenery can hold are a name code and a number: each must be unique at
        // the airport, or the reader takes the later spot for the earlier.
        std::unordered_set<int> taken;
        // Pointers into in.spots, which is not changed while these pairs are in use.
        std::vector<std::pair<SpotCodes, const SpotIn*>> coded;
        for (const SpotIn& spot : in.spots) coded.push_back({Classify(spot), &spot});
        // First pass: a spot keeps its own number when it fits in 12 bits (0–4095) and its key
        // nameCode * 4096 + number is new. A second "A12" gate maps to 12 * 4096 + 12 = 49164
        // again, loses its number and is renumbered in the next pass.
        for (auto& [codes, spot] : coded) {
            if (codes.number >= 0 && codes.number <= 4095 && taken.insert(codes.nameCode * 4096 + codes.number).second)
                continue;
            codes.number = -1;
        }
        // One counter serves all name codes and never goes back, so a renumbered spot gets the
        // lowest number at or above the last one given that is free under its own code.
        int nextFree = 1;
        for (auto& [codes, spot] : coded) {
            // Stops at 65535 spots, because the spot count is 16 bits.
            if (record.parkings.size() >= 0xFFFF) {  // the spot count is 16 bits
                section.Add("skipped", "parking spot", "more than 65535 at the airport", 1, ident);
                break;
            }
            Bgl::ParkingSpot parking;
            if (codes.number < 0) {
                while (taken.count(codes.nameCode * 4096 + nextFree)) ++nextFree;
                // A spot that finds no free number up to 4095 is dropped; the loop goes on, so
                // later spots that keep their own numbers are still added.
                if (nextFree > 4095) {
                    section.Add("skipped", "parking spot", "more than 4095 at the airport", 1, ident);
                    continue;
                }
                codes.number = nextFree;
                taken.insert(codes.nameCode * 4096 + nextFree);
                section.Add("converted", "parking spot renumbered",
                            "its name has no number of its own, or one already used");
            }
            parking.nameCode = codes.nameCode;
            parking.number = static_cast<uint16_t>(codes.number);
            parking.typeCode = codes.typeCode;
            parking.radiusM = codes.radius;
            parking.headingDeg = static_cast<float>(spot->heading);
            parking.latitude = spot->lat;
            parking.longitude = spot->lon;
            parking.altitudeM = record.altitudeM;
            record.parkings.push_back(parking);
            section.Add("converted", "parking spot");
        }
        section.Add("converted", in.row == 16 ? "seaplane base" : in.row == 17 ? "heliport" : "airport");
        // airports and airportIls are pushed together, so index i of one matches index i of the
        // other; SceneryFiles relies on this.
        airports.push_back(std::move(record));
        airportIls.push_back(std::move(airportNavaids));
    };

    std::vector<std::string_view> t;
    std::string_view line;
    AirportIn current;
    bool inAirport = false;
    size_t records = 0;
    while (file.Next(&line)) {
        ++records;
        // Read first for the row code only; each case reads the line again with the number of
        // fields it needs.
        Tokens(line, 2, &t);
        double rowValue = 0;
        // The row code must be numeric and within ±1e6, so the cast to int below can not overflow.
        if (t.empty() || !ParseDouble(t[0], &rowValue) || std::fabs(rowValue) > 1e6) {
            section.Add("skipped", "line", "no row code", 1, Example(file, line));
            continue;
        }
        int row = static_cast<int>(rowValue);
        auto malformed = [&] {
            section.Add("skipped", "line", "malformed (fields missing or not numbers)", 1, Example(file, line));
        };
        // A header closes the airport before it. inAirport stays false until the header parses, so
        // the rows under a malformed header are reported as belonging to no airport.
        if (row == 1 || row == 16 || row == 17) {
            if (inAirport) finish(current);
            current = AirportIn();
            inAirport = false;
            Tokens(line, 6, &t);
            // Elevation in t[1], ident in t[4], name in t[5] if present.
            if (t.size() < 5 || !ParseDouble(t[1], &current.elevationFt)) {
                malformed();
                continue;
            }
            current.row = row;
            current.ident = std::string(t[4]);
            current.name = t.size() > 5 ? std::string(t[5]) : std::string();
            current.line = file.lineNumber;
            inAirport = true;
            continue;
        }
        if (KnownUnusedRow(row)) continue;
        // Outside an airport, rows the reader knows are reported as belonging to no airport; any
        // other row is reported as unknown.
        if (!inAirport && row != 102 && row != 100 && row != 101 && row != 10 && row != 14 && row != 15 &&
            row != 1300 && row != 1301 && row != 1302) {
            section.Add("skipped", "line", "unknown row code " + std::to_string(row), 1, Example(file, line));
            continue;
        }
        if (!inAirport) {
            section.Add("skipped", "line", "belongs to no airport", 1, Example(file, line));
            continue;
        }
        switch (row) {
            case 100: {
                Tokens(line, 27, &t);
                RunwayIn r;
                double surface = 0;
                if (t.size() < 26 || !ParseDouble(t[1], &r.widthM) || !ParseDouble(t[2], &surface) ||
                    std::fabs(surface) > 1e6) {
                    malformed();
                    break;
                }
                r.surface = static_cast<int>(surface);
                bool ok = true;
                for (int e = 0; e < 2; ++e) {
                    // Each end has nine fields starting at 8 or 17. For e = 1: designator t[17],
                    // latitude t[18], longitude t[19], displaced t[20], overrun t[21].
                    size_t base = 8 + 9 * e;
                    RunwayEnd& end = r.ends[e];
                    end.designator = std::string(t[base]);
                    ok = ok && ParseLatLon(t[base + 1], t[base + 2], &end.lat, &end.lon) &&
                         ParseDouble(t[base + 3], &end.displacedM) && ParseDouble(t[base + 4], &end.overrunM);
                }
                if (!ok) {
                    malformed();
                    break;
                }
                current.runways.push_back(r);
                break;
            }
            case 101: {
                Tokens(line, 10, &t);
                RunwayIn r;
                r.water = true;
                // Width in t[1]; the ends are designator/latitude/longitude in t[3..5] and
                // t[6..8].
                if (t.size() < 9 || !ParseDouble(t[1], &r.widthM) ||
                    !ParseLatLon(t[4], t[5], &r.ends[0].lat, &r.ends[0].lon) ||
                    !ParseLatLon(t[7], t[8], &r.ends[1].lat, &r.ends[1].lon)) {
                    malformed();
                    break;
                }
                r.ends[0].designator = std::string(t[3]);
                r.ends[1].designator = std::string(t[6]);
                current.runways.push_back(r);
                break;
            }
            case 10: {
                // The older runway row: centre, true heading, length and width in feet.
                Tokens(line, 16, &t);
                double lat = 0, lon = 0, heading = 0, lengthFt = 0, widthFt = 0;
                if (t.size() < 9 || !ParseLatLon(t[1], t[2], &lat, &lon) || !ParseDouble(t[4], &heading) ||
                    !ParseDouble(t[5], &lengthFt) || !ParseDouble(t[8], &widthFt)) {
                    malformed();
                    break;
                }
                std::string designator(t[3]);
                while (!designator.empty() && designator.back() == 'x') designator.pop_back();
                // Trailing lower-case x's are removed first, so "04x" becomes "04". A designator
                // made only of x or X characters marks a taxiway and is dropped without a message.
                if (designator.empty() || designator.find_first_not_of("xX") == std::string::npos) break;  // taxiway
                std::string opposite = OppositeDesignator(designator);
                if (opposite.empty()) {
                    section.Add("skipped", "runway", "designator the suite can not hold", 1, Example(file, line));
                    break;
                }
                RunwayIn r;
                r.widthM = widthFt * kMetresPerFoot;
                double halfM = lengthFt * kMetresPerFoot / 2.0;
                // The named end lies half the length behind the centre along heading + 180 and the
                // opposite end half ahead. 10000 ft gives halfM = 1524 m.
                Geo::LatLon a = Geo::DestinationPoint(lat, lon, heading + 180.0, halfM, kEarthRadiusM);
                Geo::LatLon b = Geo::DestinationPoint(lat, lon, heading, halfM, kEarthRadiusM);
                r.ends[0] = {designator, a.latitudeDeg, a.longitudeDeg, 0.0, 0.0};
                r.ends[1] = {opposite, b.latitudeDeg, b.longitudeDeg, 0.0, 0.0};
                current.runways.push_back(r);
                break;
            }
            case 102: section.Add("skipped", "helipad", "the suite has no helipads"); break;
            case 14: {
                Tokens(line, 6, &t);
                if (t.size() < 3 || !ParseLatLon(t[1], t[2], &current.towerLat, &current.towerLon)) {
                    malformed();
                    break;
                }
                current.hasTower = true;
                break;
            }
            case 15:
            case 1300: {
                const bool modernSpot = row == 1300;
                // Row 1300 carries kind, classes and name; row 15 carries only a name, from which
                // the kind is guessed.
                Tokens(line, modernSpot ? 7 : 5, &t);
                SpotIn spot;
                if (t.size() < 4 || !ParseLatLon(t[1], t[2], &spot.lat, &spot.lon) ||
                    !ParseDouble(t[3], &spot.heading)) {
                    malformed();
                    break;
                }
                if (modernSpot) {
                    if (t.size() >= 5) spot.kind = std::string(t[4]);
                    if (t.size() >= 6) spot.classes = std::string(t[5]);
                    if (t.size() >= 7) spot.name = CleanName(t[6]);
                } else {
                    if (t.size() >= 5) spot.name = CleanName(t[4]);
                    spot.kind = KindFromName(spot.name);
                }
                current.spots.push_back(spot);
                break;
            }
            case 1301: {
                Tokens(line, 4, &t);
                // Applies to the most recent spot; it is reported as malformed when the airport
                // has no spot yet.
                if (current.spots.empty() || t.size() < 2) {
                    malformed();
                    break;
                }
                // Only a single-character class is kept; anything else clears it to 0.
                current.spots.back().sizeClass = t[1].size() == 1 ? t[1][0] : 0;
                if (t.size() >= 3) current.spots.back().operation = std::string(t[2]);
                break;
            }
            case 1302: {
                Tokens(line, 3, &t);
                if (t.size() < 3) break;  // a key without a value
                double value = 0;
                // Unknown keys and out-of-range datum values are ignored without a message.
                if (t[1] == "icao_code")
                    current.icao = std::string(t[2]);
                else if (t[1] == "datum_lat" && ParseDouble(t[2], &value) && std::fabs(value) <= 90) {
                    current.datumLat = value;
                    current.datumParts |= 1;
                } else if (t[1] == "datum_lon" && ParseDouble(t[2], &value) && std::fabs(value) <= 180) {
                    current.datumLon = value;
                    current.datumParts |= 2;
                }
                current.hasDatum = current.datumParts == 3;
                break;
            }
            default:
                section.Add("skipped", "line", "unknown row code " + std::to_string(row), 1, Example(file, line));
                break;
        }
    }
    // The last airport has no following header, so it is finished here.
    if (inAirport) finish(current);
    section.Add("read", "records", "", records);
    // A file without its "99" end line is still used, but the report notes it.
    if (!file.sawEnd) section.Add("skipped", "end line", "the file ends without \"99\": it may be cut short");
    return true;
}

// First fit: each airport goes into the first file that is not full and holds none of its ILS
// idents. With a limit of 2, A (ILS IABC) goes to file 0, B (IABC) to file 1 and C (no ILS) to
// file 0. With a limit of 0 every airport gets its own file.
std::vector<Bgl::File> Importer::SceneryFiles() {
    // The reader matches a runway's ILS by ident within one file: airports whose ILS idents
    // clash go to different files.
    std::vector<Bgl::File> files;
    std::vector<std::unordered_set<std::string>> identsOf;
    size_t firstOpen = 0;
    for (size_t i = 0; i < airports.size(); ++i) {
        size_t target = firstOpen;
        for (; target < files.size(); ++target) {
            if (files[target].airports.size() >= options.airportsPerScenery) {
                // firstOpen moves only past full files at the front, so full files further on are
                // checked and passed over each time.
                if (target == firstOpen) ++firstOpen;
                continue;
            }
            bool clash = false;
            // True if any of this airport's ILS idents is already in the target file.
            for (const Bgl::NavaidRecord& n : airportIls[i]) clash = clash || identsOf[target].count(n.ident);
            if (!clash) break;
        }
        if (target == files.size()) {
            files.emplace_back();
            identsOf.emplace_back();
        }
        // Copies rather than moves, so airports and airportIls stay intact for another call.
        files[target].airports.push_back(airports[i]);
        for (const Bgl::NavaidRecord& n : airportIls[i]) {
            identsOf[target].insert(n.ident);
            files[target].navaids.push_back(n);
        }
    }
    return files;
}

}  // namespace NavImport
