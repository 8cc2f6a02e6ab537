// Writes scenery files in the BGL layout the scenery reader understands: airports (with
// runways, runway starts, parking spots, names and delete records) in the older and the newer
// record variants, ILS/VOR navaids, and sections of any type given as raw bytes.
// Used by tests to make fixtures and by the build to turn the sample region into scenery.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Bgl {

constexpr uint32_t kMagic1 = 0x19920201u;
constexpr uint32_t kMagic2 = 0x08051803u;
constexpr uint32_t kHeaderSize = 56;
constexpr uint32_t kSectionAirport = 3;
constexpr uint32_t kSectionNavaid = 19;

/// A sub-record written as given: its id and the bytes after the 6-byte head.
struct RawSubRecord {
    uint16_t id = 0;
    std::vector<uint8_t> body;
};

/// Designator codes: 0 none, 1 L, 2 R, 3 C.
struct RunwayRecord {
    uint16_t recordId = 0x04;  ///< 0x04, or 0x3E (16 more bytes before the children)
    uint16_t surface = 1;
    uint8_t primaryNumber = 0;
    uint8_t primaryDesignator = 0;
    uint8_t secondaryNumber = 0;
    uint8_t secondaryDesignator = 0;
    std::string primaryIls;    ///< ident of the ILS serving the primary end, or empty
    std::string secondaryIls;
    double latitude = 0.0;     ///< centre, degrees
    double longitude = 0.0;
    float altitudeM = 0.0f;
    float lengthM = 0.0f;
    float widthM = 45.0f;
    float headingDeg = 0.0f;   ///< true, from the primary towards the secondary end
    /// Children after the fixed part (thresholds, VASI, approach lights: 0x05-0x10, 0xB3).
    std::vector<RawSubRecord> children;
};

struct StartRecord {
    uint8_t number = 0;
    uint8_t designator = 0;
    uint8_t kindCode = 1;      ///< 1 runway, 2 water, others anything else
    double latitude = 0.0;
    double longitude = 0.0;
    float altitudeM = 0.0f;
    float headingDeg = 0.0f;
};

struct ParkingSpot {
    uint8_t nameCode = 1;      ///< 0..11 fixed names, 12.. "GATE <letter>"
    uint8_t pushback = 0;      ///< 0 none, 1 left, 2 right, 3 both
    uint8_t typeCode = 1;      ///< 0..13
    uint16_t number = 0;       ///< 12 bits
    float radiusM = 20.0f;
    float headingDeg = 0.0f;
    double latitude = 0.0;
    double longitude = 0.0;
    float altitudeM = 0.0f;    ///< written in the newer list (0xAD) only
    std::vector<std::string> airlines;  ///< four characters each
};

struct DeleteRecord {
    uint16_t flags = 0;        ///< bit 5 all runways, 6 all starts, 7 all taxiways/parking
    struct Runway {
        uint8_t surface = 0, primaryNumber = 0, secondaryNumber = 0, designators = 0;
    };
    struct Start {
        uint8_t number = 0, designator = 0, kind = 1;
    };
    std::vector<Runway> runways;
    std::vector<Start> starts;
};

struct AirportRecord {
    uint16_t recordId = 3;     ///< 3, 60 (0x3C) or 171 (0xAB, 4 more bytes: approach count)
    std::string ident;
    std::string name;          ///< no name sub-record when empty
    double latitude = 0.0;
    double longitude = 0.0;
    float altitudeM = 0.0f;
    float magneticVariation = 0.0f;
    std::vector<RunwayRecord> runways;
    std::vector<StartRecord> starts;
    std::vector<ParkingSpot> parkings;
    uint16_t parkingRecordId = 0x1B;  ///< 0x1B, 0x3D (four floats more per spot), 0xAD (and an altitude)
    bool hasDelete = false;
    DeleteRecord deletes;
    std::vector<RawSubRecord> extra;
};

struct NavaidRecord {
    std::string ident;
    double frequencyMHz = 0.0;
    double latitude = 0.0;
    double longitude = 0.0;
    float altitudeM = 0.0f;
    float magneticVariation = 0.0f;
    bool hasLocalizer = false;
    float localizerHeadingDeg = 0.0f;
    uint8_t runwayNumber = 0;
    uint8_t runwayDesignator = 0;
    std::vector<RawSubRecord> extra;
};

/// A whole section written as given (type, one subsection holding count records of bytes).
struct RawSection {
    uint32_t type = 0;
    uint32_t count = 0;
    std::vector<uint8_t> records;
};

struct File {
    std::vector<AirportRecord> airports;
    std::vector<NavaidRecord> navaids;
    std::vector<RawSection> extraSections;  ///< written before the airport section
    bool wideSubsections = false;           ///< 20-byte subsection entries
};

/// The whole file image.
std::vector<uint8_t> Write(const File& file);
/// Writes the image to a path; false on failure.
bool WriteFile(const File& file, const std::string& path);

/// Base-38 packing; airport idents are shifted left by 5 (and so are ILS/VOR record idents,
/// whose low bits the writer sets to 2 as real files do). Characters outside A-Z, 0-9 and
/// blank pack as blank.
uint32_t PackIdent(const std::string& ident, bool airport);
uint32_t EncodeLatitude(double degrees);
uint32_t EncodeLongitude(double degrees);

}  // namespace Bgl
