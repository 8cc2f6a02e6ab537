// Reads the four navigation text files into the database, logging each file's count and the
// first malformed line of a file (which ends that file).
#include "plugins/kov/navdata/nd_loader_vas_kov.h"

#include <optional>
#include <string>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/navdata/procedure_loader.h"
#include "plugins/kov/navdata/text_fields.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "varnel/navigation_database_lock.h"

namespace {

constexpr const char* kModule = "NDLoaderVKOV";
// Names are cut to this many characters, and the database id to one more, by Limited.
constexpr size_t kMaxNameLength = 254;
constexpr size_t kMaxDatabaseIdLength = 255;

// Returns the whole file as text, or nothing when the file is absent or can not be read. Each
// caller then logs a warning and adds nothing from that file.
std::optional<std::string> ReadText(const std::string& path) {
    if (!IsExistingFile(path)) return std::nullopt;
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Logs the whole offending line. The callers then return false, which ends the walk over that
// file's lines.
void ParseError(const char* path, std::string_view line) {
    Log(kLogError, kModule, "Failed to parse ND file %s on line %s", path, std::string(line).c_str());
}

// Keeps at most length characters: a 300-character name keeps its first 254, and a shorter one is
// kept whole.
std::string Limited(std::string_view text, size_t length) {
    return std::string(text.substr(0, length));
}

// Coordinates are integer millionths of a degree, so "47450000" becomes 47.45.
double Degrees(std::string_view field) {
    return TextFields::ParseInt(field) / 1000000.0;
}

// Two-character type codes. Any other code, an empty field included, gives the unknown navaid
// type.
uint32_t NavaidType(std::string_view code) {
    if (code == "10") return kNavVOR;
    if (code == "11") return kNavVORDME;
    if (code == "01") return kNavDME;
    if (code == "00") return kNavNDB;
    return kNavUnknownNavaid;
}

}  // namespace

bool NDLoaderVasKOV::LoadDatabase(const char* folder, NavigationDatabaseImpl* database) {
    // A null folder reads the four files by bare name.
    std::string base = folder ? folder : "";
    {
        // One hold on the database covers all four files. It is released at the end of this block,
        // before cancellation is checked for the return value.
        NavigationDatabaseLock locked(database);
        // A shut-down during start-up stops between files; the cache is not written then.
        if (!database->LoadCancelled()) LoadNavaids((base + "navaids.txt").c_str(), database);
        if (!database->LoadCancelled()) LoadHeader((base + "airports.txt").c_str(), database);
        if (!database->LoadCancelled()) LoadWaypoints((base + "waypoints.txt").c_str(), database);
        // Airways come last because each segment end is looked up among the navaids and waypoints
        // already added.
        if (!database->LoadCancelled()) LoadAirways((base + "ats.txt").c_str(), database);
    }
    // False whenever a cancel is seen here, even if every file had already been read.
    return !database->LoadCancelled();
}

bool NDLoaderVasKOV::LoadAirportProcedures(const char* folder, Airport* airport, NavigationDatabaseImpl* database) {
    // The procedure folder gets the same null-to-empty treatment before the walk in
    // ProcedureLoader.
    return ProcedureLoader::LoadAirportProcedures(folder ? folder : "", airport, database);
}

void NDLoaderVasKOV::LoadNavaids(const char* path, NavigationDatabaseImpl* database) {
    auto text = ReadText(path);
    if (!text) {
        Log(kLogWarning, kModule, "Error loading navigation database navaids (%s)", path);
        return;
    }
    // The count covers only the lines before the first malformed one; the objects added before it
    // stay in the database.
    int count = LoadNavaidsText(path, *text, database);
    Log(kLogInfo, kModule, "Loaded %d navaids", count);
}

int NDLoaderVasKOV::LoadNavaidsText(const char* path, std::string_view text, NavigationDatabaseImpl* database) {
    int count = 0;
    TextFields::ForEachLine(text, [&](std::string_view line) {
        auto fields = TextFields::Split(line, 10);
        // All ten fields are required, though the fields at positions 4 and 9 are never read.
        if (fields.size() < 10) {
            ParseError(path, line);
            return false;
        }
        Navaid* navaid = new Navaid();
        navaid->ident = std::string(fields[0]);
        navaid->name = Limited(fields[1], kMaxNameLength);
        // The frequency is given in thousandths, so 116800 becomes 116.8.
        navaid->frequency = static_cast<float>(TextFields::ParseInt(fields[2]) / 1000.0);
        navaid->type = NavaidType(fields[3]);
        navaid->textField6 = static_cast<float>(TextFields::ParseInt(fields[5]));
        navaid->latitude = Degrees(fields[6]);
        navaid->longitude = Degrees(fields[7]);
        navaid->elevation = static_cast<float>(TextFields::ParseInt(fields[8]));
        navaid->flag = 0;
        // The index is the object count just before this object is appended.
        navaid->index = static_cast<uint32_t>(database->GetObjects().size());
        database->AddObject(navaid);
        ++count;
        return true;
    });
    return count;
}

void NDLoaderVasKOV::LoadHeader(const char* path, NavigationDatabaseImpl* database) {
    auto text = ReadText(path);
    if (!text) {
        Log(kLogWarning, kModule, "Error loading navigation database airports (%s)", path);
        return;
    }
    LoadHeaderText(*text, database);
}

void NDLoaderVasKOV::LoadHeaderText(std::string_view text, NavigationDatabaseImpl* database) {
    TextFields::ForEachLine(text, [&](std::string_view line) {
        auto fields = TextFields::Split(line, 3);
        // Lines other than three-field "X" lines are skipped, not treated as errors. Every X line
        // overwrites and logs the header, so the last one stands.
        if (fields.size() < 3 || fields[0] != "X") return true;
        database->databaseId = Limited("AIRAC " + std::string(fields[1]), kMaxDatabaseIdLength);
        database->dateRange = Limited(fields[2], kMaxNameLength);
        Log(kLogInfo, kModule, "Database id: %s date range: %s", database->databaseId.c_str(),
            database->dateRange.c_str());
        return true;
    });
}

void NDLoaderVasKOV::LoadWaypoints(const char* path, NavigationDatabaseImpl* database) {
    auto text = ReadText(path);
    if (!text) {
        Log(kLogWarning, kModule, "Error loading navigation database waypoints (%s)", path);
        return;
    }
    int count = LoadWaypointsText(path, *text, database);
    Log(kLogInfo, kModule, "Loaded %d waypoints", count);
}

int NDLoaderVasKOV::LoadWaypointsText(const char* path, std::string_view text, NavigationDatabaseImpl* database) {
    int count = 0;
    TextFields::ForEachLine(text, [&](std::string_view line) {
        auto fields = TextFields::Split(line, 4);
        if (fields.size() < 4) {
            ParseError(path, line);
            return false;
        }
        Waypoint* waypoint = new Waypoint();
        waypoint->ident = std::string(fields[0]);
        waypoint->latitude = Degrees(fields[1]);
        waypoint->longitude = Degrees(fields[2]);
        waypoint->index = static_cast<uint32_t>(database->GetObjects().size());
        database->AddObject(waypoint);
        ++count;
        return true;
    });
    return count;
}

void NDLoaderVasKOV::LoadAirways(const char* path, NavigationDatabaseImpl* database) {
    auto text = ReadText(path);
    if (!text) {
        Log(kLogWarning, kModule, "Error loading navigation database route segments (%s)", path);
        return;
    }
    LoadAirwaysText(path, *text, database);
    // The count is every airway the database now holds, not only those from this file.
    Log(kLogInfo, kModule, "Loaded %d airways", static_cast<int>(database->GetAirways().size()));
}

void NDLoaderVasKOV::LoadAirwaysText(const char* path, std::string_view text, NavigationDatabaseImpl* database) {
    Airway* current = nullptr;
    TextFields::ForEachLine(text, [&](std::string_view line) {
        // Blank lines are skipped rather than treated as malformed.
        if (line.empty()) return true;
        auto fields = TextFields::Split(line, 10);
        // A header with at least three fields starts a new airway, listed at once, so an airway
        // with no valid segments still appears; later S lines attach to it. An A line with fewer
        // fields falls through to the error below.
        if (fields[0] == "A" && fields.size() >= 3) {
            current = new Airway();
            current->name = Limited(fields[1], kMaxNameLength);
            database->GetAirways().push_back(current);
            return true;
        }
        // A segment needs an airway to belong to: one before the first header is malformed.
        if (fields[0] != "S" || fields.size() < 10 || !current) {
            ParseError(path, line);
            return false;
        }
        std::string fromIdent(fields[1]);
        std::string toIdent(fields[4]);
        // Ends must match an existing object exactly. The coordinates go through the same Degrees
        // conversion as when navaids and waypoints were read, so identical text yields identical
        // doubles.
        NavObject* from = database->FindObjectAt(fromIdent, Degrees(fields[2]), Degrees(fields[3]));
        NavObject* to = database->FindObjectAt(toIdent, Degrees(fields[5]), Degrees(fields[6]));
        if (!from) {
            Log(kLogError, kModule, "Can not find waypoint '%s' for airway '%s'", fromIdent.c_str(),
                current->name.c_str());
        }
        if (!to) {
            Log(kLogError, kModule, "Can not find waypoint '%s' for airway '%s'", toIdent.c_str(),
                current->name.c_str());
        }
        // A segment with an end that was not found is dropped after logging, and the file goes on.
        if (from && to) {
            AirwaySegment* segment = new AirwaySegment();
            segment->from = from;
            segment->to = to;
            segment->value1 = TextFields::ParseInt(fields[7]);
            segment->value2 = TextFields::ParseInt(fields[8]);
            segment->value3 = TextFields::ParseInt(fields[9]);
            current->segments.push_back(segment);
        }
        return true;
    });
}
