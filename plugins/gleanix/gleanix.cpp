// Extraction over a scenery folder, the conversion of scenery entries into database objects
// (runway thresholds and ILS matching included) and the pending merges of delete records.
#include "plugins/gleanix/gleanix.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shared/debug/debug.h"
#include "shared/file/tree_listing.h"
#include "shared/geo/earth_radius.h"
#include "shared/geo/great_circle.h"

namespace {

constexpr const char* kModule = "Gleanix";
// Converts scenery metres to database feet; for example, 100 m becomes 328.084 ft.
constexpr float kFeetPerMetre = 3.28084f;
// Idents are cut to 4 characters both when stored and when looked up, so "ABCDE" and "ABCDX" land
// on the same airport.
constexpr size_t kMaxIdentLength = 4;
constexpr size_t kMaxNameLength = 254;

// The upper-cased copy is used only as the display path in messages; the real path is kept for
// opening.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// Takes ownership of item: it replaces the entry with the same ident, or is appended.
template <typename T>
void MergeByIdent(std::vector<T*>* list, T* item) {
    // The item either replaces the first entry with the same ident, whose object is deleted, or is
    // appended. So of two starts with the same designator, the one merged last wins.
    for (T*& existing : *list) {
        if (existing->ident == item->ident) {
            delete existing;
            existing = item;
            return;
        }
    }
    list->push_back(item);
}

/// Moves the runway end to its threshold: from the centre along the bearing by half the
/// length less 100 m, and turns the heading into the landing direction.
void PlaceThreshold(const BglRunwayEntry& record, bool primaryEnd, Runway* runway) {
    // Worked example for the primary end with heading 90: the bearing is 270, so the threshold
    // lies west of the centre, and the landing heading is 270 + 180 = 450, wrapped to 90. The
    // secondary end gets bearing 90 and landing heading 270.
    double bearing = record.heading + (primaryEnd ? 180.0 : 0.0);
    // Only values above 360 are wrapped, so a result of exactly 360 stays 360.
    if (bearing > 360.0) bearing -= 360.0;
    // For a 3000 m runway, (3000 - 100) / 1852 * 0.5 is about 0.783 nm from the centre.
    double distanceNm = (record.length - 100.0) / 1852.0 * 0.5;
    Geo::LatLon threshold =
        Geo::DestinationPoint(record.latitude, record.longitude, bearing, distanceNm, Geo::kSceneryEarthRadiusNm);
    runway->latitude = threshold.latitudeDeg;
    runway->longitude = threshold.longitudeDeg;
    double heading = bearing + 180.0;
    if (heading > 360.0) heading -= 360.0;
    runway->heading = static_cast<float>(heading);
}

}  // namespace

// sorted holds pointers into navaids, so that vector must stay alive and unchanged while the index
// is used. ConvertAirports uses it only while reader.navaids is untouched.
IlsIndex::IlsIndex(const std::vector<BglNavaidEntry>& navaids) {
    // A file holds a few hundred: a sorted list beats a hash table of copied strings.
    sorted.reserve(navaids.size());
    for (const BglNavaidEntry& navaid : navaids) sorted.push_back(&navaid);
    // The stable sort keeps file order among equal idents, which Find relies on.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BglNavaidEntry* a, const BglNavaidEntry* b) {
        return a->ident < b->ident;
    });
}

const BglNavaidEntry* IlsIndex::Find(const std::string& ident) const {
    // An empty ident, as for a runway end without an ILS, never matches.
    if (ident.empty()) return nullptr;
    // For example, with sorted idents A, B, B, C and key B, after points at C and the entry before
    // it is the second B.
    auto after = std::upper_bound(sorted.begin(), sorted.end(), ident,
                                  [](const std::string& key, const BglNavaidEntry* navaid) { return key < navaid->ident; });
    // The last of equal idents in the file is the one before the first greater one.
    if (after == sorted.begin() || (*(after - 1))->ident != ident) return nullptr;
    return *(after - 1);
}

void ConvertAirport(const BglAirportEntry& entry, const IlsIndex& navaids, uint32_t index, Airport* airport,
                    ObjectBlocks* blocks) {
    // An airport already in the list keeps the position it was added at.
    if (airport->ident.empty()) airport->index = index;
    // Scalar fields are overwritten, so a later entry with the same ident replaces an earlier
    // entry's position, name and elevation. Runways and parkings are merged by ident instead.
    airport->ident = entry.ident.substr(0, kMaxIdentLength);
    airport->name = entry.name.substr(0, kMaxNameLength);
    airport->latitude = entry.latitude;
    airport->longitude = entry.longitude;
    airport->elevation = entry.altitude * kFeetPerMetre;
    airport->sceneryValue = entry.magneticVariation;
    airport->type = kNavAirport;

    // Each start yields at most one runway, which bounds this reserve.
    airport->runways.reserve(airport->runways.size() + entry.starts.size());
    airport->parkings.reserve(airport->parkings.size() + entry.parkings.size());
    for (const BglStartEntry& start : entry.starts) {
        // Only runway starts (kind 0) become runways; water and other starts are dropped.
        if (start.kind != 0) continue;
        const BglRunwayEntry* record = nullptr;
        bool primaryEnd = false;
        // Every record's primary pair is tried before any secondary pair. A start matching one
        // record's primary end and another's secondary end therefore takes the primary.
        for (const BglRunwayEntry& candidate : entry.runways) {
            if (candidate.primaryNumber == start.number && candidate.primaryDesignator == start.designator) {
                record = &candidate;
                primaryEnd = true;
                break;
            }
        }
        if (!record) {
            for (const BglRunwayEntry& candidate : entry.runways) {
                if (candidate.secondaryNumber == start.number && candidate.secondaryDesignator == start.designator) {
                    record = &candidate;
                    break;
                }
            }
        }
        // Even without a record, a runway is still made from the start alone, with no length, no
        // threshold move and no ILS.
        if (!record) Log(kLogWarning, kModule, "Failed to match runway for %s", airport->ident.c_str());

        // An end without an ILS ident (0 in the file) matches no navaid.
        const BglNavaidEntry* ils = nullptr;
        if (record) ils = navaids.Find(primaryEnd ? record->primaryIls : record->secondaryIls);

        Runway* runway = blocks->New<Runway>();
        runway->ident = start.designatorText;
        // The position and heading come from the start first. PlaceThreshold overwrites them when
        // a record matched.
        runway->latitude = start.latitude;
        runway->longitude = start.longitude;
        runway->elevation = start.altitude * kFeetPerMetre;
        runway->heading = start.heading;
        runway->type = kNavRunway;
        if (record) {
            // The length is kept in metres, unlike the elevations, which are converted to feet.
            runway->length = record->length;
            PlaceThreshold(*record, primaryEnd, runway);
        }
        if (ils) {
            runway->ilsFrequency = ils->frequency;
            runway->localizerHeading = ils->localizerHeading;
            runway->ilsLatitude = ils->latitude;
            runway->ilsLongitude = ils->longitude;
        }
        MergeByIdent(&airport->runways, runway);
    }

    for (const BglParkingEntry& spot : entry.parkings) {
        Parking* parking = blocks->New<Parking>();
        parking->ident = spot.name;
        parking->name = spot.type;
        parking->latitude = spot.latitude;
        parking->longitude = spot.longitude;
        // Codes outside 1 to 3 become 0.
        parking->pushback = spot.pushback >= 1 && spot.pushback <= 3 ? spot.pushback : 0;
        parking->parkingHeading = spot.heading;
        parking->radius = spot.radius;
        parking->number = spot.number;
        parking->elevation = spot.altitude * kFeetPerMetre;
        parking->type = kNavParking;
        MergeByIdent(&airport->parkings, parking);
    }
}

bool Gleanix::Extract(std::string folder, NavigationDatabase* database) {
    return ExtractCancellable(std::move(folder), database, nullptr);
}

bool Gleanix::Stopped() const {
    // Both flags are only polled, hence the relaxed loads.
    return unloading.load(std::memory_order_relaxed) || (callerCancel && callerCancel->load(std::memory_order_relaxed));
}

bool Gleanix::ExtractCancellable(std::string folder, NavigationDatabase* database, const std::atomic<bool>* cancel) {
    // The lock allows one extraction at a time over the shared callerCancel, blocks, fileBuffer
    // and pending.
    std::lock_guard<std::mutex> busy(extracting);
    callerCancel = cancel;
    Log(kLogInfo, kModule, "Beginning data extraction of - %s", folder.c_str());
    std::vector<ListedFile> files;
    // The configured folder ends with a separator; the listing adds its own. Only names that
    // end in ".bgl" count: a disabled copy ("airport.bgl.off") would double every runway.
    std::string listed = folder;
    while (listed.size() > 1 && listed.back() == '/') listed.pop_back();
    // ListTree gets the folder without trailing slashes, though "/" itself is kept whole.
    if (!database || !ListTree(listed, IsSceneryFileName, &files, cancel)) {
        Log(kLogError, kModule, "Failed to load folder for data extraction.");
        return false;
    }
    Log(kLogInfo, kModule, "Found %u files for extraction.", static_cast<unsigned>(files.size()));
    for (const ListedFile& file : files) {
        // Stopping is checked between files here; the reader checks the same flags within a file.
        if (Stopped()) break;
        std::string upper = Upper(file.path);
        // Linux names are case-sensitive: the file is opened by its real name.
        if (!ReadFile(file.path, upper, database) && !Stopped()) {
            Log(kLogWarning, kModule, "Failed to extract data from - %s", upper.c_str());
        }
    }
    // What the load laid out stays with its objects; the rest goes now.
    blocks.Finish();
    // The buffer reused for whole-file reads is freed once the folder is done.
    fileBuffer.Release();
    // After a stop, the delete records gathered so far are dropped unapplied. Airports already
    // converted from finished files stay in the database.
    if (Stopped()) {
        pending.clear();
        Log(kLogWarning, kModule, "Data extraction cancelled.");
        return false;
    }
    // Delete records are applied only after every file is read, so they act on airports from all
    // files, whatever the listing order.
    ApplyPending(database);
    Log(kLogInfo, kModule, "Data extraction finished. Loaded %u records.",
        static_cast<unsigned>(database->GetObjects().size()));
    return true;
}

bool Gleanix::ReadFile(const std::string& path, const std::string& displayPath, NavigationDatabase* database) {
    BglReader reader(path, displayPath);
    // A null callerCancel leaves an entry that the reader does not check.
    reader.cancel[0] = &unloading;
    reader.cancel[1] = callerCancel;
    // A file that fails to load contributes nothing, not even the airports read before the fault.
    if (!reader.Load(&fileBuffer)) return false;
    ConvertAirports(reader, database);
    return true;
}

void Gleanix::ConvertAirports(const BglReader& reader, NavigationDatabase* database) {
    IlsIndex navaids(reader.navaids);
    for (const BglAirportEntry& entry : reader.airports) {
        // index is the object count before this entry. It is used only when the airport is new.
        uint32_t index = static_cast<uint32_t>(database->GetObjects().size());
        if (!entry.hasDelete) {
            // The lookup uses the same 4-character cut that ConvertAirport stores.
            Airport* existing = database->FindAirport(entry.ident.substr(0, kMaxIdentLength).c_str());
            if (existing) {
                ConvertAirport(entry, navaids, index, existing, &blocks);
            } else {
                Airport* airport = blocks.New<Airport>();
                ConvertAirport(entry, navaids, index, airport, &blocks);
                database->AddObject(airport);
            }
            continue;
        }
        // An entry with delete records is converted into an airport of its own even when one
        // exists. Its merge waits for ApplyPending.
        PendingEntry record;
        record.airport.reset(blocks.New<Airport>());
        ConvertAirport(entry, navaids, index, record.airport.get(), &blocks);
        record.hasDelete = true;
        record.deleteBits = entry.deleteBits;
        record.deletedStarts = entry.deletedStarts;
        pending.push_back(std::move(record));
    }
}

void Gleanix::ApplyPending(NavigationDatabase* database) {
    for (PendingEntry& record : pending) {
        Airport* incoming = record.airport.get();
        Airport* existing = database->FindAirport(incoming->ident.c_str());
        // With nothing to delete from, the incoming airport is added whole, and the record gives
        // it up through release.
        if (!existing) {
            database->AddObject(record.airport.release());
            continue;
        }
        // Either bit drops every existing runway.
        if (record.deleteBits & 0x60) {  // bit 5 all runways, bit 6 all starts
            for (Runway* runway : existing->runways) delete runway;
            existing->runways.clear();
        }
        // Each deleted start removes at most the first runway with that ident.
        for (const std::string& designator : record.deletedStarts) {
            for (auto it = existing->runways.begin(); it != existing->runways.end(); ++it) {
                if ((*it)->ident == designator) {
                    delete *it;
                    existing->runways.erase(it);
                    break;
                }
            }
        }
        // Incoming runways are appended as they stand, not through MergeByIdent. Clearing the
        // incoming list leaves the pending airport holding none of them when pending is cleared.
        existing->runways.insert(existing->runways.end(), incoming->runways.begin(), incoming->runways.end());
        incoming->runways.clear();
        if (record.deleteBits & 0x80) {
            for (Parking* parking : existing->parkings) delete parking;
            existing->parkings.clear();
        }
        existing->parkings.insert(existing->parkings.end(), incoming->parkings.begin(), incoming->parkings.end());
        incoming->parkings.clear();
        // The existing airport keeps its ident, index and type. Position, elevation, name and
        // magnetic variation take the incoming values.
        existing->elevation = incoming->elevation;
        existing->longitude = incoming->longitude;
        existing->latitude = incoming->latitude;
        existing->name = incoming->name;
        existing->sceneryValue = incoming->sceneryValue;
    }
    // pending is cleared so that a second call does nothing.
    pending.clear();
}
