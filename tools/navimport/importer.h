// Converts X-Plane navigation data (nav.dat, fix.dat, awy.dat, apt.dat, plain or gzip) into the
// suite's navigation text files and airport scenery. The parts are exposed for the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/bgl_writer/bgl_writer.h"
#include "tools/navimport/report.h"

namespace NavImport {

/// Kind codes of navaids.txt.
constexpr const char* kKindVor = "10";
constexpr const char* kKindVorDme = "11";
constexpr const char* kKindDme = "01";
constexpr const char* kKindNdb = "00";

/// Identifier lengths the suite's records hold.
constexpr size_t kMaxNavaidIdent = 4;
constexpr size_t kMaxWaypointIdent = 7;
constexpr size_t kMaxAirportIdent = 4;
constexpr size_t kMaxIlsIdent = 5;
constexpr size_t kMaxName = 254;

/// Coordinates are kept in millionths of a degree, the resolution of the text files.
struct Position {
    int64_t lat = 0;
    int64_t lon = 0;
    bool operator==(const Position& o) const { return lat == o.lat && lon == o.lon; }
};

struct NavaidOut {
    std::string ident;
    std::string name;
    int64_t frequencyKhz = 0;
    const char* kind = kKindVor;
    int rangeNm = 0;
    Position pos;
    int elevationFt = 0;
    std::string region;  ///< ICAO region (1100 and later), empty before
    int rowCode = 0;     ///< 2 NDB, 3 VOR, 12/13 DME
};

struct WaypointOut {
    std::string ident;
    Position pos;
    std::string region;
};

/// An ILS or localiser from nav.dat, waiting for its runway in apt.dat.
struct IlsOut {
    std::string airport;
    std::string runway;
    std::string ident;
    double frequencyMhz = 0.0;
    Position pos;
    int elevationFt = 0;
    int rangeNm = 0;
    double courseTrue = 0.0;
    bool hasGlideSlope = false;
    double glideSlopeAngle = 0.0;
    Position glideSlopePos;
    int glideSlopeElevationFt = 0;
    bool hasDme = false;
    Position dmePos;
    int dmeElevationFt = 0;
    bool used = false;
};

/// An airway segment as read, ends resolved to written objects.
struct SegmentIn {
    std::string from;
    Position fromPos;
    std::string to;
    Position toPos;
    int direction = 0;  ///< 0 both ways, 1 from point 1 to point 2 only, 2 from 2 to 1 only
    int base = 0;
    int top = 0;
};

struct AirwayOut {
    std::string name;
    struct Segment {
        std::string from;
        Position fromPos;
        std::string to;
        Position toPos;
        int value1 = 0;  ///< direction relative to the stored order
        int base = 0;
        int top = 0;
    };
    std::vector<Segment> segments;
};

/// Which file of the source folder holds what; empty when not found.
struct SourceFiles {
    std::string nav, fix, awy, apt;
    std::vector<std::string> ignored;  ///< further candidates, not read
};

struct Options {
    bool progress = false;  ///< draw a progress bar on standard error
    /// Airports per scenery file at most; files are split further so that the ILS idents in
    /// one file stay unique (the reader matches runways to ILS by ident within a file).
    size_t airportsPerScenery = 4000;
};

/// Everything read, ready to be written.
class Importer {
public:
    explicit Importer(Options options = {}) : options(options) {}

    /// Finds the files in a folder: the folder itself, then the usual sub-folders of the
    /// FlightGear and X-Plane layouts, then any folder down to a few levels.
    static SourceFiles FindSources(const std::string& folder);

    /// Each reader returns false only when the file can not be opened or has a version it does
    /// not know; bad lines are skipped and counted in the report.
    bool ReadNav(const std::string& path);
    bool ReadFix(const std::string& path);
    bool ReadAwy(const std::string& path);
    bool ReadApt(const std::string& path);

    /// Writes navaids.txt, waypoints.txt, airports.txt, ats.txt into folder and the scenery into
    /// folder/scenery/. Removes a binary cache left from an earlier import. False on a write failure.
    bool Write(const std::string& folder, std::string* error);

    /// The whole run over a source folder.
    bool Run(const std::string& source, const std::string& output, std::string* error);

    /// The texts written, for tests and for Write.
    std::string NavaidsText() const;
    std::string WaypointsText() const;
    std::string AirportsText() const;
    std::string AtsText() const;

    std::vector<NavaidOut> navaids;
    std::vector<WaypointOut> waypoints;
    std::vector<IlsOut> ils;
    std::vector<AirwayOut> airways;
    std::vector<Bgl::AirportRecord> airports;
    std::vector<std::vector<Bgl::NavaidRecord>> airportIls;  ///< parallel to airports
    /// Airports with their ILS, split into the scenery files.
    std::vector<Bgl::File> SceneryFiles();

    std::string cycle;  ///< AIRAC cycle as YYNN, from the first header that names it
    Report report;

private:
    Options options;
    /// Written objects by ident, for resolving airway ends.
    struct PointRef {
        bool navaid;
        size_t index;
    };
    std::unordered_multimap<std::string, PointRef> pointsByIdent;
    bool pointsIndexed = false;
    void IndexPoints();
    const Position* PointPosition(const PointRef& ref) const;
    /// Resolves an awy.dat 640 end (ident and coordinates): the written object with that ident
    /// at that position, else the nearest with that ident within a mile, else a new waypoint.
    bool ResolveByPosition(const std::string& ident, Position* pos, ReportSection& section);
    /// Resolves an awy.dat 1100 end (ident, region, type 11 fix, 2 NDB, 3 VHF).
    bool ResolveByReference(const std::string& ident, const std::string& region, int type, Position* pos);
    void BuildAirways(const std::vector<std::pair<std::string, SegmentIn>>& segments, ReportSection& section);
    void NoteCycle(const std::string& header);
    /// Where an awy.dat 1100 reference (ident, region, type) points, duplicates included.
    std::unordered_map<std::string, Position> references;
    void AddReference(const std::string& ident, const std::string& region, int type, const Position& pos);
};

/// The whole text as a finite number; false for anything else (no partial reads).
bool ParseDouble(std::string_view text, double* value);
/// Decimal degrees text to millionths of a degree, rounded half away from zero from the digits
/// themselves (no binary rounding on the way). False for anything that is not a number.
bool ParseMicroDegrees(std::string_view text, int64_t* value);
/// The AIRAC cycle ("1310", "2013.10") named in a header's "data cycle" text, as YYNN.
std::string CycleFromHeader(std::string_view header);
/// The validity of an AIRAC cycle YYNN as the suite shows it, e.g. "SEP19OCT16/13"; empty when
/// the cycle is not one.
std::string AiracDateRange(const std::string& cycle);
/// Text as UTF-8: kept when it is, else read as Latin-1.
std::string AsUtf8(std::string_view text);
/// A name fit for a |-separated record: UTF-8, no separators or control characters, at most
/// 254 bytes without cutting a character.
std::string CleanName(std::string_view text);
/// A runway designator ("04L", "36", "9") as BGL number and designator code; false otherwise.
bool ParseRunwayDesignator(std::string_view text, uint8_t* number, uint8_t* designator);

}  // namespace NavImport
