// The records of the airport (3) and ILS/VOR (19) sections and the airport sub-records.
#include <algorithm>

#include "plugins/gleanix/bgl_reader.h"
#include "plugins/gleanix/bgl_text.h"
#include "shared/debug/debug.h"

namespace {

// Each module name tags the log lines and SizeFault reports of its reader: the first for airport
// records, the second for ILS/VOR records.
constexpr const char* kAirportModule = "BGLEXT APT";
constexpr const char* kNavaidModule = "BGLEXT ILS VOR";
// Applied after the name is cut at its first NUL, so a longer text keeps only its first 254
// characters.
constexpr size_t kMaxNameLength = 254;

// Ids listed here are passed over without a warning. The caller's Seek to the sub-record end does
// the actual skipping, so adding an id here only silences the log.
bool SkippedAirportRecord(uint16_t id) {
    switch (id) {
        case 0x12: case 0x1A: case 0x1C: case 0x1D: case 0x22: case 0x24: case 0x26: case 0x30:
        case 0x31: case 0x37: case 0x38: case 0x39: case 0x3A: case 0x3B: case 0x40: case 0x41:
        case 0x66: case 0xFE30:
        // the newer airport's taxiways, aprons, library objects and approaches
        case 0xAC: case 0xAE: case 0xAF: case 0xB0: case 0xB5: case 0xB6:
            return true;
        default:
            return false;
    }
}

/// Fixed part of an airport record by its id; 0 for ids this reader does not know.
uint64_t AirportHeaderLength(uint16_t id) {
    // ReadAirport seeks to start plus this length after the common fields, so any extra fixed
    // bytes of a variant are skipped by this number alone.
    switch (id) {
        case 0x03: return 52;
        case 0x3C: return 56;
        case 0xAB: return 60;  // the 0x3C part and a count of approach sub-records
        default: return 0;
    }
}

}  // namespace

bool BglReader::ReadAirport() {
    // start is the offset of the record's 2-byte id. The size counts from there, so the record
    // spans start to start + size.
    uint64_t start = stream.Tell();
    uint16_t id = 0;
    uint32_t size = 0;
    if (!stream.Get(&id) || !stream.Get(&size)) return SizeFault(kAirportModule);
    uint64_t headerLength = AirportHeaderLength(id);
    if (headerLength == 0) {
        // A record of another kind still says how long it is; the next starts after it.
        Log(kLogWarning, kAirportModule, "Unknown airport id - %s", displayPath.c_str());
        // A size under 6 would not cover the id and size fields, and a size of 0 would leave the
        // next read at the same offset. This check keeps every skip moving forward.
        if (size < 6 || start + size > stream.Size() || !stream.Seek(start + size)) return SizeFault(kAirportModule);
        return true;
    }
    // The declared size must cover the fixed part and stay inside the file. For example, an 0xAB
    // record claiming 58 bytes fails here.
    if (size < headerLength || start + size > stream.Size()) return SizeFault(kAirportModule);
    uint64_t end = start + size;

    BglAirportEntry airport;
    uint8_t counts[6];
    uint32_t unused[3];
    uint32_t packedIdent = 0;
    // The fixed part is read in this order: six count bytes, the position, 12 bytes not kept, the
    // magnetic variation and the packed ident. The final Seek lands on the first sub-record
    // whatever the variant's length.
    bool ok = stream.Read(counts, 6) && ReadPosition(&airport.latitude, &airport.longitude, &airport.altitude) &&
              stream.Read(unused, 12) && stream.Get(&airport.magneticVariation) && stream.Get(&packedIdent) &&
              stream.Seek(start + headerLength);
    if (!ok) return SizeFault(kAirportModule);
    airport.ident = BglText::UnpackAirportIdent(packedIdent);
    // The header counts the runways and starts that follow: room for them up front, no more
    // than the record's bytes can hold.
    uint64_t rest = end - stream.Tell();
    // counts[0] counts runways and counts[2] counts starts. With 100 bytes left and a count of
    // 255, only 1 runway slot is reserved (100 / 52), so a bogus count cannot force a large
    // allocation.
    airport.runways.reserve(std::min<uint64_t>(counts[0], rest / 52));
    airport.starts.reserve(std::min<uint64_t>(counts[2], rest / 24));

    // Fewer than 6 trailing bytes cannot hold a sub-record header. They are left for the Seek(end)
    // after the loop.
    while (stream.Tell() + 6 <= end) {
        uint64_t subStart = stream.Tell();
        uint16_t subId = 0;
        uint32_t subSize = 0;
        // A bad sub-record size fails the whole file, unlike an unknown id, which is only skipped.
        if (!stream.Get(&subId) || !stream.Get(&subSize) || subSize < 6 || subStart + subSize > end) {
            return SizeFault(kAirportModule);
        }
        uint64_t subEnd = subStart + subSize;
        // A false here has already been reported through SizeFault inside ReadAirportSubRecord, so
        // it is passed up as is.
        if (!ReadAirportSubRecord(subId, subEnd, &airport)) return false;
        // Whatever the parser consumed, the next sub-record starts at the recorded end.
        if (!stream.Seek(subEnd)) return SizeFault(kAirportModule);
    }
    if (!stream.Seek(end)) return SizeFault(kAirportModule);
    // Every fault returns before this point, so no partly read airport is stored.
    airports.push_back(std::move(airport));
    return true;
}

// end is the sub-record's end offset. Each parser starts just after the 6-byte header and may stop
// short of end.
bool BglReader::ReadAirportSubRecord(uint16_t id, uint64_t end, BglAirportEntry* airport) {
    bool ok = true;
    switch (id) {
        case 0x04:
        // Both ids share the fields ReadRunway reads; the rest of an 0x3E sub-record is left to
        // the caller's Seek.
        case 0x3E: ok = ReadRunway(airport); break;  // 0x3E adds 16 bytes before its children
        case 0x11: ok = ReadStart(airport); break;
        case 0x1B:
        case 0x3D:
        // The three parking list variants differ only in the layout of each spot, which
        // ReadParking chooses from the id.
        case 0xAD: ok = ReadParking(airport, id); break;
        case 0x33: ok = ReadDelete(airport); break;
        case 0x19: {
            // The name fills the rest of the sub-record. A 16-byte sub-record leaves 10 bytes once
            // the header is read. find gives npos when there is no NUL, and the min then keeps the
            // full length.
            std::string name(static_cast<size_t>(end - stream.Tell()), '\0');
            ok = stream.Read(name.data(), name.size());
            name.resize(std::min({name.find('\0'), name.size(), kMaxNameLength}));
            airport->name = name;
            break;
        }
        default:
            if (!SkippedAirportRecord(id)) {
                Log(kLogWarning, kAirportModule, "Unknown airport record id (%d) in %s", id, displayPath.c_str());
            }
            break;
    }
    // A parser that ran past end has read into the next sub-record's bytes, which counts as a
    // structural fault.
    if (ok && stream.Tell() > end) ok = false;  // a sub-record that claims more than its size
    if (!ok) return SizeFault(kAirportModule);
    return true;
}

bool BglReader::ReadRunway(BglAirportEntry* airport) {
    BglRunwayEntry runway;
    uint16_t surface = 0, markings = 0;
    uint8_t numbers[4], flags[2];
    uint32_t primaryIls = 0, secondaryIls = 0;
    float altitude = 0.0f, width = 0.0f, patternAltitude = 0.0f;
    // Only the numbers, ILS idents, centre position, length and heading are kept. Surface,
    // altitude, width, pattern altitude, markings and flags are read only to step over them.
    bool ok = stream.Get(&surface) && stream.Read(numbers, 4) && stream.Get(&primaryIls) &&
              stream.Get(&secondaryIls) && ReadPosition(&runway.latitude, &runway.longitude, &altitude) &&
              stream.Get(&runway.length) && stream.Get(&width) && stream.Get(&runway.heading) &&
              stream.Get(&patternAltitude) && stream.Get(&markings) && stream.Read(flags, 2);
    if (!ok) return false;
    // numbers holds, in order, the primary number, primary designator, secondary number and
    // secondary designator. ConvertAirport matches starts against these pairs.
    runway.primaryNumber = numbers[0];
    runway.primaryDesignator = numbers[1];
    runway.secondaryNumber = numbers[2];
    runway.secondaryDesignator = numbers[3];
    // These idents are unpacked without the 5-bit shift used for airport and navaid idents. A
    // stored 0 gives "", which IlsIndex::Find never matches.
    runway.primaryIls = BglText::UnpackIdent(primaryIls);
    runway.secondaryIls = BglText::UnpackIdent(secondaryIls);
    airport->runways.push_back(std::move(runway));
    return true;
}

bool BglReader::ReadStart(BglAirportEntry* airport) {
    BglStartEntry start;
    uint8_t number = 0, packed = 0;
    bool ok = stream.Get(&number) && stream.Get(&packed) &&
              ReadPosition(&start.latitude, &start.longitude, &start.altitude) && stream.Get(&start.heading);
    if (!ok) return false;
    start.number = number;
    // The low nibble holds the designator and the high nibble the kind. For example, packed 0x12
    // gives file kind 1, stored as 0 (runway), and designator 2.
    start.designator = packed & 0x0f;
    uint32_t kind = packed >> 4;
    // File kind 2 is stored as 1 (water); kinds 0 and 3 to 15 all become 2.
    start.kind = kind == 1 ? 0 : kind == 2 ? 1 : 2;
    start.designatorText = BglText::RunwayDesignator(start.number, start.designator);
    airport->starts.push_back(std::move(start));
    return true;
}

bool BglReader::ReadParking(BglAirportEntry* airport, uint16_t id) {
    // 0x3D adds four floats to each spot of 0x1B, 0xAD an altitude after the position.
    bool extended = id != 0x1B;
    bool withAltitude = id == 0xAD;
    uint16_t count = 0;
    if (!stream.Get(&count)) return false;
    // A spot takes at least 20 bytes: no more room than the file can fill.
    airport->parkings.reserve(airport->parkings.size() +
                              std::min<uint64_t>(count, (stream.Size() - stream.Tell()) / 20));
    // Each spot holds a name/pushback byte, a type/number word, an airline count, radius, heading,
    // 16 optional bytes, longitude, latitude and an optional altitude, followed by 4 bytes per
    // airline that the Seek steps over.
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t namePush = 0, airlines = 0;
        uint16_t word = 0;
        float unused[4];
        uint32_t lon = 0, lat = 0;
        int32_t altitude = 0;
        BglParkingEntry parking;
        bool ok = stream.Get(&namePush) && stream.Get(&word) && stream.Get(&airlines) && stream.Get(&parking.radius) &&
                  stream.Get(&parking.heading) && (!extended || stream.Read(unused, 16)) && stream.Get(&lon) &&
                  stream.Get(&lat) && (!withAltitude || stream.Get(&altitude)) &&
                  stream.Seek(stream.Tell() + 4u * airlines);
        if (!ok) return false;
        // The altitude is stored in thousandths of a metre, so 12345 becomes 12.345 m. Lists
        // without an altitude leave it at 0.
        parking.altitude = static_cast<float>(altitude / 1000.0);
        bool left = namePush & 0x40, right = namePush & 0x80;
        // Bit 0x40 alone gives 1, bit 0x80 alone gives 2, and both give 3.
        parking.pushback = left && right ? 3 : right ? 2 : left ? 1 : 0;
        // For example, word 0x0125 gives number 18 and type code 5, "RAMP CARGO". The name code is
        // the low 6 bits of namePush.
        parking.number = word >> 4;
        parking.name = BglText::ParkingName(namePush & 0x3f, parking.number);
        parking.type = BglText::ParkingType(word & 0x0f);
        // Raw 0 maps to latitude 90 and longitude -180.
        parking.latitude = BglText::Latitude(lat);
        parking.longitude = BglText::Longitude(lon);
        airport->parkings.push_back(std::move(parking));
    }
    return true;
}

bool BglReader::ReadDelete(BglAirportEntry* airport) {
    uint16_t flags = 0;
    uint8_t counts[4];
    if (!stream.Get(&flags) || !stream.Read(counts, 4)) return false;
    // This flag routes the airport to the pending list in ConvertAirports instead of an immediate
    // merge.
    airport->hasDelete = true;
    // Only the low byte of flags is kept; ApplyPending tests bits 0x60 and 0x80 in it.
    airport->deleteBits = static_cast<uint8_t>(flags & 0xff);
    // counts[0] runway entries of 4 bytes each are kept raw. Then counts[1] start entries of 4
    // bytes each follow. counts[2] and counts[3] are not read here, and the caller's Seek steps
    // over anything after.
    for (uint8_t i = 0; i < counts[0]; ++i) {
        uint32_t runway = 0;
        if (!stream.Get(&runway)) return false;
        airport->deletedRunways.push_back(runway);
    }
    for (uint8_t i = 0; i < counts[1]; ++i) {
        uint8_t start[4];
        if (!stream.Read(start, 4)) return false;
        // Of each 4-byte entry, only the first two bytes are used, as number and designator. For
        // example, bytes 9 and 1 give "09L".
        airport->deletedStarts.push_back(BglText::RunwayDesignator(start[0], start[1]));
    }
    return true;
}

bool BglReader::ReadNavaid() {
    uint64_t start = stream.Tell();
    uint16_t id = 0;
    // Only id 19 is read. Any other id, or too few bytes left for the id, fails the file rather
    // than being skipped by size.
    if (!stream.Get(&id) || id != 19) {
        Log(kLogError, kNavaidModule, "Unknown ILS VOR id - %s", displayPath.c_str());
        return false;
    }
    uint32_t size = 0;
    // 40 bytes must at least cover the fixed fields read below.
    if (!stream.Get(&size) || size < 40 || start + size > stream.Size()) return SizeFault(kNavaidModule);
    uint64_t end = start + size;
    BglNavaidEntry navaid;
    uint8_t typeFlags[2];
    uint32_t frequency = 0, packedIdent = 0, region = 0;
    float range = 0.0f;
    bool ok = stream.Read(typeFlags, 2) && ReadPosition(&navaid.latitude, &navaid.longitude, &navaid.altitude) &&
              stream.Get(&frequency) && stream.Get(&range) && stream.Get(&navaid.magneticVariation) &&
              stream.Get(&packedIdent) && stream.Get(&region);
    if (!ok) return SizeFault(kNavaidModule);
    // The frequency is stored as an integer in Hz, so 110300000 becomes 110.3 MHz.
    navaid.frequency = static_cast<float>(frequency / 1000000.0);
    // Stored shifted like the airport ident; the runway's ILS fields hold the whole value.
    navaid.ident = BglText::UnpackIdent(packedIdent >> 5);

    // This is the same bounded sub-record walk as in ReadAirport. Only sub-record 20, the
    // localizer, contributes data.
    while (stream.Tell() + 6 <= end) {
        uint64_t subStart = stream.Tell();
        uint16_t subId = 0;
        uint32_t subSize = 0;
        if (!stream.Get(&subId) || !stream.Get(&subSize) || subSize < 6 || subStart + subSize > end) {
            return SizeFault(kNavaidModule);
        }
        if (subId == 20) {
            uint8_t runway[2];
            float width = 0.0f;
            // 16 bytes are the 6 header bytes, 2 runway bytes, the heading and the width. Only the
            // heading is kept.
            if (subSize < 16 || !stream.Read(runway, 2) || !stream.Get(&navaid.localizerHeading) || !stream.Get(&width)) {
                return SizeFault(kNavaidModule);
            }
        } else if (subId != 21 && subId != 22 && subId != 25 && subId != 37) {
            Log(kLogError, kNavaidModule, "Unknown ILS/VOR record id (%d) in %s", subId, displayPath.c_str());
        }
        // This realigns to the sub-record end whatever the branch above consumed.
        if (!stream.Seek(subStart + subSize)) return SizeFault(kNavaidModule);
    }
    if (!stream.Seek(end)) return SizeFault(kNavaidModule);
    navaids.push_back(std::move(navaid));
    return true;
}
