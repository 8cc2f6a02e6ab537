// Reads one BGL scenery file: header, section table, subsection tables, then the airport
// records (runways, starts, parking, names, delete records; older and newer record variants)
// and the ILS/VOR records. Sections and sub-records it does not read are skipped by their own
// sizes; only a broken structure (sizes that do not add up, offsets outside the file) fails
// the whole file.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/gleanix/fstream.h"

struct BglSubsection {
    uint32_t id = 0;
    uint32_t id2 = 0;
    uint32_t recordCount = 0;
    uint32_t fileOffset = 0;
    uint32_t size = 0;
};

struct BglSection {
    uint32_t type = 0;
    uint32_t subsectionSize = 16;
    uint32_t subsectionCount = 0;
    uint32_t tableOffset = 0;
    uint32_t tableSize = 0;
    std::vector<BglSubsection> subsections;
};

struct BglRunwayEntry {
    uint32_t primaryNumber = 0, primaryDesignator = 0;
    uint32_t secondaryNumber = 0, secondaryDesignator = 0;
    std::string primaryIls, secondaryIls;
    float length = 0.0f;  ///< metres
    double latitude = 0.0, longitude = 0.0;
    float heading = 0.0f;  ///< degrees true
};

struct BglStartEntry {
    uint32_t kind = 2;  ///< 0 runway, 1 water, 2 anything else
    std::string designatorText;
    uint32_t number = 0, designator = 0;
    float heading = 0.0f;
    double latitude = 0.0, longitude = 0.0;
    float altitude = 0.0f;  ///< metres
};

struct BglParkingEntry {
    std::string name, type;
    uint32_t pushback = 0;
    float heading = 0.0f, radius = 0.0f;
    double latitude = 0.0, longitude = 0.0;
    float altitude = 0.0f;  ///< metres; only the newer list (0xAD) holds one
    uint32_t number = 0;
};

struct BglAirportEntry {
    std::string ident, name;
    double latitude = 0.0, longitude = 0.0;
    float altitude = 0.0f;  ///< metres
    float magneticVariation = 0.0f;
    bool hasDelete = false;
    uint8_t deleteBits = 0;
    std::vector<uint32_t> deletedRunways;  ///< the 4 bytes of each, little-endian
    std::vector<std::string> deletedStarts;
    std::vector<BglRunwayEntry> runways;
    std::vector<BglStartEntry> starts;
    std::vector<BglParkingEntry> parkings;
};

struct BglNavaidEntry {
    std::string ident;
    float frequency = 0.0f;  ///< MHz
    float localizerHeading = 0.0f;
    double latitude = 0.0, longitude = 0.0;
    float altitude = 0.0f;  ///< metres
    float magneticVariation = 0.0f;
};

class BglReader {
public:
    /// path is opened; displayPath names the file in messages.
    BglReader(std::string pathValue, std::string displayPathValue);

    /// Reads the file; false (logged) on any structural fault. A small file is read whole
    /// into buffer when one is given.
    bool Load(FileBuffer* buffer = nullptr);
    /// The same over an image in memory (fuzzing).
    bool LoadMemory(const uint8_t* data, uint64_t size);

    std::string path;
    std::string displayPath;
    uint32_t magic = 0, headerSize = 0, magic2 = 0, sectionCount = 0;
    std::vector<BglSection> sections;
    std::vector<BglAirportEntry> airports;
    std::vector<BglNavaidEntry> navaids;
    /// When either becomes true (on another thread), the read stops at the next block of
    /// records and fails. Null entries are not checked.
    const std::atomic<bool>* cancel[2] = {nullptr, nullptr};

private:
    bool Cancelled() const;
    bool ReadAll();
    bool ReadHeader();
    bool ReadSections();
    bool ReadRecords();
    bool ReadAirport();
    bool ReadAirportSubRecord(uint16_t id, uint64_t end, BglAirportEntry* airport);
    bool ReadRunway(BglAirportEntry* airport);
    bool ReadStart(BglAirportEntry* airport);
    bool ReadParking(BglAirportEntry* airport, uint16_t id);
    bool ReadDelete(BglAirportEntry* airport);
    bool ReadNavaid();
    bool ReadPosition(double* latitude, double* longitude, float* altitude);
    bool SizeFault(const char* module);

    FStream stream;
};
