// Navigation aids simhost's radios can receive: VORs, DMEs and NDBs from a navaids.txt file and
// ILS installations and airports from an airports.json file, both optional.
#pragma once

#include <string>
#include <vector>

namespace SimHost {

struct Navaid {
    std::string ident;
    double frequencyKhz = 0.0;   // VHF aids in kHz (116700), NDBs in kHz (396)
    int kind = 0;                // 11 VOR-DME, 10 VOR, 1 DME, 0 NDB
    double latitudeDeg = 0.0, longitudeDeg = 0.0, elevationFt = 0.0;
    double rangeNm = 40.0;
    bool IsNdb() const { return kind == 0; }
    bool HasVor() const { return kind == 10 || kind == 11; }
    bool HasDme() const { return kind == 11 || kind == 1; }
};

struct Marker {
    int type = 0;                // 1 outer, 2 middle, 3 inner
    double latitudeDeg = 0.0, longitudeDeg = 0.0;
};

struct Ils {
    std::string ident, airport, runway;
    double frequencyMhz = 0.0;
    double localizerCourseTrueDeg = 0.0;
    double latitudeDeg = 0.0, longitudeDeg = 0.0, elevationFt = 0.0;   // localizer antenna
    double rangeNm = 18.0;
    bool hasGlideSlope = false;
    double glideSlopeDeg = 3.0;
    double gsLatitudeDeg = 0.0, gsLongitudeDeg = 0.0, gsElevationFt = 0.0;
    bool hasDme = false;
    double dmeLatitudeDeg = 0.0, dmeLongitudeDeg = 0.0;
    std::vector<Marker> markers;
};

struct RunwayEnd {
    std::string designator;
    double latitudeDeg = 0.0, longitudeDeg = 0.0, headingTrueDeg = 0.0;
};

struct Airport {
    std::string ident;
    double latitudeDeg = 0.0, longitudeDeg = 0.0, elevationFt = 0.0, magvarDeg = 0.0;
    std::vector<RunwayEnd> runwayEnds;
};

class NavData {
public:
    /// Reads "navaids.txt" of the folder; logs and returns false when unreadable. Bad lines are skipped.
    bool LoadNavaids(const std::string& folder);
    /// Reads airports, runway ends and ILS from airports.json; false (logged) when unreadable.
    bool LoadAirports(const std::string& path);
    /// Parses the text of navaids.txt / airports.json (for tests and fuzzing).
    void ParseNavaids(const std::string& text);
    bool ParseAirports(const std::string& text);

    const std::vector<Navaid>& Navaids() const { return navaids; }
    const std::vector<Ils>& IlsList() const { return ils; }
    const std::vector<Airport>& Airports() const { return airports; }
    const Airport* FindAirport(const std::string& ident) const;

private:
    std::vector<Navaid> navaids;
    std::vector<Ils> ils;
    std::vector<Airport> airports;
};

}  // namespace SimHost
