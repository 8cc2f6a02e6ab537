// Lays out header, section table, subsection tables and records of a BGL file.
#include "tools/bgl_writer/bgl_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Bgl {
namespace {

// Grows a byte buffer in little-endian order whatever the host order; F32 copies the float's bits
// unchanged.
class Bytes {
public:
    std::vector<uint8_t> data;
    void U8(uint8_t v) { data.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Append(const std::vector<uint8_t>& other) { data.insert(data.end(), other.begin(), other.end()); }
    // Overwrites four bytes already written; at + 4 must not pass Size().
    void Patch32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = uint8_t(v >> (8 * i));
    }
    size_t Size() const { return data.size(); }
};

// NaN, zero and negatives give 0, values at or above the top of the range give 0xffffffff, and the
// rest round to nearest: 110.3 MHz times a million becomes 110300000.
uint32_t Clamp32(double value) {
    if (!(value > 0.0)) return 0;
    if (value >= 4294967295.0) return 0xffffffffu;
    return static_cast<uint32_t>(std::llround(value));
}

// Metres times 1000, rounded: 12.3456 m gives 12346.
int32_t Altitude(float metres) {
    return static_cast<int32_t>(std::lround(metres * 1000.0));
}

// Always 12 bytes: longitude, then latitude, then altitude.
void Position(Bytes& b, double latitude, double longitude, float altitudeM) {
    b.U32(EncodeLongitude(longitude));
    b.U32(EncodeLatitude(latitude));
    b.I32(Altitude(altitudeM));
}

/// Sub-record with its 6-byte head; the size is patched in after the body.
template <typename BodyFn>
void SubRecord(Bytes& b, uint16_t id, BodyFn&& body) {
    // The patched size counts the 6-byte head too: a name sub-record for "ABC" gets size 9. Calls
    // can nest, since each patch uses its own start.
    size_t start = b.Size();
    b.U16(id);
    b.U32(0);
    body();
    b.Patch32(start + 2, static_cast<uint32_t>(b.Size() - start));
}

std::vector<uint8_t> AirportBytes(const AirportRecord& airport) {
    Bytes b;
    // The record's size at offset 2 is patched last, so it covers every sub-record appended below.
    b.U16(airport.recordId);
    b.U32(0);  // size, patched below
    // The runway count is cast to one byte, so only its low 8 bits are stored.
    b.U8(static_cast<uint8_t>(airport.runways.size()));
    for (int i = 0; i < 5; ++i) b.U8(0);
    Position(b, airport.latitude, airport.longitude, airport.altitudeM);
    Position(b, airport.latitude, airport.longitude, airport.altitudeM);  // tower
    b.F32(airport.magneticVariation);
    b.U32(PackIdent(airport.ident, true));
    b.U32(0);
    b.U32(0);
    // Record ids 60 and 0xAB carry four more bytes of zeros, and 0xAB a further zero count.
    if (airport.recordId == 60 || airport.recordId == 0xAB) {
        b.U8(0);
        b.U8(0);
        b.U16(0);
    }
    if (airport.recordId == 0xAB) b.U32(0);  // approach sub-record count
    // The name is written byte for byte with no terminator or length field; its length comes only
    // from the sub-record size.
    if (!airport.name.empty()) {
        SubRecord(b, 0x19, [&] {
            for (char c : airport.name) b.U8(static_cast<uint8_t>(c));
        });
    }
    // Delete sub-record: flags, runway and start counts, two zero bytes, then 4 bytes per runway
    // and 4 per start.
    if (airport.hasDelete) {
        SubRecord(b, 0x33, [&] {
            b.U16(airport.deletes.flags);
            b.U8(static_cast<uint8_t>(airport.deletes.runways.size()));
            b.U8(static_cast<uint8_t>(airport.deletes.starts.size()));
            b.U8(0);
            b.U8(0);
            for (const auto& runway : airport.deletes.runways) {
                b.U8(runway.surface);
                b.U8(runway.primaryNumber);
                b.U8(runway.secondaryNumber);
                b.U8(runway.designators);
            }
            for (const auto& start : airport.deletes.starts) {
                b.U8(start.number);
                b.U8(start.designator);
                b.U8(start.kind);
                b.U8(0);
            }
        });
    }
    for (const RunwayRecord& runway : airport.runways) {
        SubRecord(b, runway.recordId, [&] {
            b.U16(runway.surface);
            b.U8(runway.primaryNumber);
            b.U8(runway.primaryDesignator);
            b.U8(runway.secondaryNumber);
            b.U8(runway.secondaryDesignator);
            b.U32(PackIdent(runway.primaryIls, false));
            b.U32(PackIdent(runway.secondaryIls, false));
            Position(b, runway.latitude, runway.longitude, runway.altitudeM);
            b.F32(runway.lengthM);
            b.F32(runway.widthM);
            b.F32(runway.headingDeg);
            b.F32(0.0f);
            b.U16(0);
            b.U8(0);
            b.U8(0);
            // Runway records with id 0x3E carry 16 extra zero bytes before their children.
            if (runway.recordId == 0x3E) {
                for (int i = 0; i < 4; ++i) b.U32(0);
            }
            // Child sub-records nest inside the runway's, so its patched size includes them.
            for (const RawSubRecord& child : runway.children) {
                SubRecord(b, child.id, [&] { b.Append(child.body); });
            }
        });
    }
    for (const StartRecord& start : airport.starts) {
        SubRecord(b, 0x11, [&] {
            b.U8(start.number);
            // The designator keeps its low 4 bits and kindCode fills the high ones: designator 2
            // with kind 1 gives 0x12.
            b.U8(static_cast<uint8_t>((start.designator & 0x0f) | (start.kindCode << 4)));
            Position(b, start.latitude, start.longitude, start.altitudeM);
            b.F32(start.headingDeg);
        });
    }
    if (!airport.parkings.empty()) {
        // Any parking id other than 0x1B adds 16 bytes of zero floats per spot, and 0xAD also adds
        // an altitude.
        const bool extended = airport.parkingRecordId != 0x1B;
        SubRecord(b, airport.parkingRecordId, [&] {
            b.U16(static_cast<uint16_t>(airport.parkings.size()));
            for (const ParkingSpot& spot : airport.parkings) {
                // Pushback bit 1 becomes 0x80 and bit 0 becomes 0x40, above the 6-bit name code.
                uint8_t pushBits = static_cast<uint8_t>(((spot.pushback & 2) ? 0x80 : 0) | ((spot.pushback & 1) ? 0x40 : 0));
                b.U8(static_cast<uint8_t>((spot.nameCode & 0x3f) | pushBits));
                // Type in the low 4 bits, spot number in the high 12: type 3 with number 25 gives
                // 0x193.
                b.U16(static_cast<uint16_t>((spot.typeCode & 0x0f) | ((spot.number & 0x0fff) << 4)));
                b.U8(static_cast<uint8_t>(spot.airlines.size()));
                b.F32(spot.radiusM);
                b.F32(spot.headingDeg);
                if (extended) {
                    for (int i = 0; i < 4; ++i) b.F32(0.0f);
                }
                b.U32(EncodeLongitude(spot.longitude));
                b.U32(EncodeLatitude(spot.latitude));
                if (airport.parkingRecordId == 0xAD) b.I32(Altitude(spot.altitudeM));
                for (const std::string& airline : spot.airlines) {
                    // Each airline code takes exactly 4 bytes, cut short or padded with zeros.
                    for (size_t i = 0; i < 4; ++i) b.U8(i < airline.size() ? static_cast<uint8_t>(airline[i]) : 0);
                }
            }
        });
    }
    // Extra raw sub-records are copied as given, after everything else.
    for (const RawSubRecord& raw : airport.extra) {
        SubRecord(b, raw.id, [&] { b.Append(raw.body); });
    }
    b.Patch32(2, static_cast<uint32_t>(b.Size()));
    return b.data;
}

std::vector<uint8_t> NavaidBytes(const NavaidRecord& navaid) {
    Bytes b;
    // Navaid records always use id 19, with the size patched at offset 2 as in the airport record.
    b.U16(19);
    b.U32(0);
    b.U8(4);  // ILS
    b.U8(0);
    Position(b, navaid.latitude, navaid.longitude, navaid.altitudeM);
    b.U32(Clamp32(navaid.frequencyMHz * 1000000.0));
    b.F32(18.0f);
    b.F32(navaid.magneticVariation);
    // The airport form shifts the ident left by 5, leaving the low bits free for the 2 ORed in.
    b.U32(PackIdent(navaid.ident, true) | 2u);
    b.U32(0);
    if (navaid.hasLocalizer) {
        SubRecord(b, 20, [&] {
            b.U8(navaid.runwayNumber);
            b.U8(navaid.runwayDesignator);
            b.F32(navaid.localizerHeadingDeg);
            b.F32(5.0f);
        });
    }
    for (const RawSubRecord& raw : navaid.extra) {
        SubRecord(b, raw.id, [&] { b.Append(raw.body); });
    }
    b.Patch32(2, static_cast<uint32_t>(b.Size()));
    return b.data;
}

}  // namespace

// Base 38: digits map to 2..11, letters of either case to 12..37 and any other character to 0.
// "KJ" gives 22*38+21 = 857, which the airport form shifts left by 5 to 27424. Only the low 32
// bits are returned.
uint32_t PackIdent(const std::string& ident, bool airport) {
    uint64_t value = 0;
    for (char c : ident) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = 2 + (c - '0');
        else if (c >= 'A' && c <= 'Z') digit = 12 + (c - 'A');
        else if (c >= 'a' && c <= 'z') digit = 12 + (c - 'a');
        value = value * 38 + digit;
    }
    return static_cast<uint32_t>(airport ? value << 5 : value);
}

// 90 degrees gives 0 and -90 gives 536870912, so values grow southwards; outside that range
// Clamp32 pins the result.
uint32_t EncodeLatitude(double degrees) {
    return Clamp32((90.0 - degrees) / 180.0 * 536870912.0);
}

// -180 degrees gives 0 and 180 gives 805306368, with Clamp32 pinning anything beyond.
uint32_t EncodeLongitude(double degrees) {
    return Clamp32((degrees + 180.0) / 360.0 * 805306368.0);
}

std::vector<uint8_t> Write(const File& file) {
    struct Section {
        uint32_t type;
        uint32_t count;
        std::vector<uint8_t> records;
    };
    std::vector<Section> sections;
    // Extra sections go first, then airports, then navaids; a kind with no records gets no
    // section.
    for (const RawSection& raw : file.extraSections) sections.push_back({raw.type, raw.count, raw.records});
    if (!file.airports.empty()) {
        Section airports{kSectionAirport, 0, {}};
        for (const AirportRecord& airport : file.airports) {
            std::vector<uint8_t> bytes = AirportBytes(airport);
            airports.records.insert(airports.records.end(), bytes.begin(), bytes.end());
            ++airports.count;
        }
        sections.push_back(std::move(airports));
    }
    if (!file.navaids.empty()) {
        Section navaids{kSectionNavaid, 0, {}};
        for (const NavaidRecord& navaid : file.navaids) {
            std::vector<uint8_t> bytes = NavaidBytes(navaid);
            navaids.records.insert(navaids.records.end(), bytes.begin(), bytes.end());
            ++navaids.count;
        }
        sections.push_back(std::move(navaids));
    }

    // Wide subsection entries carry one more zero word, 20 bytes instead of 16.
    const uint32_t entrySize = file.wideSubsections ? 20 : 16;
    Bytes b;
    b.U32(kMagic1);
    b.U32(kHeaderSize);
    b.U32(0);
    b.U32(0);
    b.U32(kMagic2);
    b.U32(static_cast<uint32_t>(sections.size()));
    // The offsets below assume the header written so far is kHeaderSize bytes long.
    for (int i = 0; i < 8; ++i) b.U32(0);
    // One subsection per section; tables follow the section headers, records the tables.
    uint32_t tables = kHeaderSize + 20 * static_cast<uint32_t>(sections.size());
    // With two narrow sections the tables start at kHeaderSize + 40 and the records at kHeaderSize
    // + 72.
    uint32_t records = tables + entrySize * static_cast<uint32_t>(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        b.U32(sections[i].type);
        // Each 20-byte section header names one subsection and the offset of its entry in the
        // tables.
        b.U32(file.wideSubsections ? 0x10001u : 0x1u);
        b.U32(1);
        b.U32(tables + entrySize * static_cast<uint32_t>(i));
        b.U32(entrySize);
    }
    for (const Section& section : sections) {
        b.U32(0x1234);
        if (file.wideSubsections) b.U32(0);
        b.U32(section.count);
        b.U32(records);
        b.U32(static_cast<uint32_t>(section.records.size()));
        // Record offsets accumulate, so each section's records follow the previous section's.
        records += static_cast<uint32_t>(section.records.size());
    }
    // Records are appended in the same order the entries counted them, which keeps those offsets
    // true.
    for (const Section& section : sections) b.Append(section.records);
    return b.data;
}

bool WriteFile(const File& file, const std::string& path) {
    std::vector<uint8_t> bytes = Write(file);
    FILE* out = std::fopen(path.c_str(), "wb");
    // Returns false if the file cannot be opened for writing.
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose is checked as well, so a failure flushing buffered bytes also returns false.
    return std::fclose(out) == 0 && ok;
}

}  // namespace Bgl
