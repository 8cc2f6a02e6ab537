// Header, section and subsection tables of a BGL file, and the walk over their records.
#include "plugins/gleanix/bgl_reader.h"

#include <algorithm>

#include "plugins/gleanix/bgl_text.h"
#include "shared/debug/debug.h"

namespace {

constexpr const char* kModule = "BGLEXT";

// Sections of these types are skipped by ReadRecords without a warning. Any other type except 3
// and 19 gets a single warning.
bool IgnoredSection(uint32_t type) {
    switch (type) {
        case 1: case 2: case 23: case 24: case 32: case 34: case 35: case 37:
        case 101: case 160: case 161: case 170: case 10000: case 10001:
            return true;
        default:
            break;
    }
    return (type >= 39 && type <= 44) || type == 46 || type == 47 || (type >= 103 && type <= 106) ||
           (type >= 108 && type <= 111) || (type >= 120 && type <= 131) || (type >= 140 && type <= 152);
}

}  // namespace

// path is what gets opened. displayPath is used only in log messages.
BglReader::BglReader(std::string pathValue, std::string displayPathValue)
    : path(std::move(pathValue)), displayPath(std::move(displayPathValue)) {}

bool BglReader::Load(FileBuffer* buffer) {
    if (!stream.Open(path, buffer)) {
        Log(kLogError, kModule, "Unable to open file: %s", displayPath.c_str());
        return false;
    }
    return ReadAll();
}

bool BglReader::LoadMemory(const uint8_t* data, uint64_t size) {
    // The result of OpenMemory is not checked; a short buffer fails later in ReadHeader.
    stream.OpenMemory(data, size);
    return ReadAll();
}

bool BglReader::ReadAll() {
    // Short-circuit order matters: the sections need sectionCount from the header, and the records
    // need the subsection tables.
    return ReadHeader() && ReadSections() && ReadRecords();
}

bool BglReader::ReadHeader() {
    uint32_t unused[8];
    // The first word must equal a fixed value, or the file is refused.
    if (!stream.Get(&magic) || magic != 0x19920201u) {
        Log(kLogError, kModule, "Unknown file format - %s", displayPath.c_str());
        return false;
    }
    if (!stream.Get(&headerSize) || headerSize != 56) {
        Log(kLogError, kModule, "Unknown file header - %s", displayPath.c_str());
        return false;
    }
    // The fields read here add up to 4 + 4 + 8 + 4 + 4 + 32 = 56 bytes, the header size required
    // above, so the section headers follow directly.
    if (!stream.Read(unused, 8) || !stream.Get(&magic2) || magic2 != 0x08051803u) {
        Log(kLogError, kModule, "Unknown file format 2 - %s", displayPath.c_str());
        return false;
    }
    if (!stream.Get(&sectionCount) || !stream.Read(unused, 32)) {
        Log(kLogError, kModule, "Unknown file header - %s", displayPath.c_str());
        return false;
    }
    return true;
}

bool BglReader::ReadSections() {
    // Each section header takes 20 bytes, which bounds a corrupt count by the file size.
    if (sectionCount > (stream.Size() - stream.Tell()) / 20) {
        Log(kLogError, kModule, "Unknown file header - %s", displayPath.c_str());
        return false;
    }
    for (uint32_t i = 0; i < sectionCount; ++i) {
        BglSection section;
        uint32_t flags = 0;
        if (!stream.Get(&section.type) || !stream.Get(&flags) || !stream.Get(&section.subsectionCount) ||
            !stream.Get(&section.tableOffset) || !stream.Get(&section.tableSize)) {
            Log(kLogError, kModule, "Unknown file header - %s", displayPath.c_str());
            return false;
        }
        // Flag bit 0x10000 selects 20-byte subsection entries, which carry id2; without it,
        // entries are 16 bytes.
        section.subsectionSize = (flags & 0x10000u) ? 20 : 16;
        // These two types are dropped before the size check, so a bad table in one of them does
        // not fail the file.
        if (section.type == 32 || section.type == 35) {
            Log(kLogWarning, kModule, "Unsupported section type - %s", displayPath.c_str());
            continue;
        }
        // The product is taken in 64 bits, so a huge count cannot wrap into a matching tableSize.
        if (uint64_t(section.subsectionCount) * section.subsectionSize != section.tableSize) {
            Log(kLogError, kModule, "Subsection size is incorrect - %s", displayPath.c_str());
            return false;
        }
        sections.push_back(section);
    }
    // All section headers are read first, then each table is reached by Seek.
    for (BglSection& section : sections) {
        // The whole table must lie inside the file, not just its start.
        if (!stream.Seek(section.tableOffset) || uint64_t(section.tableOffset) + section.tableSize > stream.Size()) {
            Log(kLogError, kModule, "Subsection not found - %s", displayPath.c_str());
            return false;
        }
        section.subsections.resize(section.subsectionCount);
        for (BglSubsection& sub : section.subsections) {
            // id2 is read only for 20-byte entries. Each subsection's data range must also end
            // inside the file.
            bool ok = stream.Get(&sub.id) && (section.subsectionSize != 20 || stream.Get(&sub.id2)) &&
                      stream.Get(&sub.recordCount) && stream.Get(&sub.fileOffset) && stream.Get(&sub.size) &&
                      uint64_t(sub.fileOffset) + sub.size <= stream.Size();
            if (!ok) {
                Log(kLogError, kModule, "Subsection not found - %s", displayPath.c_str());
                return false;
            }
        }
    }
    return true;
}

bool BglReader::ReadRecords() {
    std::vector<uint32_t> warnedTypes;
    for (const BglSection& section : sections) {
        // Only types 3 and 19 yield records.
        bool airports = section.type == 3;
        bool navaids = section.type == 19;
        if (!airports && !navaids) {
            // Current editors write sections nobody has documented; their tables were checked
            // above, so the rest of the file is still good. One warning per type is enough.
            if (!IgnoredSection(section.type) &&
                std::find(warnedTypes.begin(), warnedTypes.end(), section.type) == warnedTypes.end()) {
                warnedTypes.push_back(section.type);
                Log(kLogWarning, kModule, "Unknown section type 0x%X - %s", section.type, displayPath.c_str());
            }
            continue;
        }
        // Room for the section's records up front (an entry moved on every growth is costly),
        // as many as each subsection's bytes can hold at the least size of a record.
        const uint64_t smallest = airports ? 52 : 40;
        uint64_t records = 0;
        // A damaged recordCount cannot reserve huge memory. A count of 1,000,000 with 5,200
        // airport bytes reserves only 5200 / 52 = 100.
        for (const BglSubsection& sub : section.subsections) records += std::min<uint64_t>(sub.recordCount, sub.size / smallest);
        if (airports)
            this->airports.reserve(this->airports.size() + static_cast<size_t>(records));
        else
            this->navaids.reserve(this->navaids.size() + static_cast<size_t>(records));
        for (const BglSubsection& sub : section.subsections) {
            // Cancellation is checked before each subsection and after every 64th record, when r
            // is 63, 127 and so on.
            if (Cancelled()) return false;
            // The record readers read sequentially from this offset.
            if (!stream.Seek(sub.fileOffset)) {
                Log(kLogError, kModule, "Subsection not found - %s", displayPath.c_str());
                return false;
            }
            for (uint32_t r = 0; r < sub.recordCount; ++r) {
                // One bad record ends the whole load with false.
                if (!(airports ? ReadAirport() : ReadNavaid())) return false;
                if ((r & 63) == 63 && Cancelled()) return false;
            }
        }
    }
    return true;
}

bool BglReader::Cancelled() const {
    // Null entries are skipped, and any set flag cancels. A relaxed load suffices because only the
    // flag itself is read.
    for (const std::atomic<bool>* flag : cancel) {
        if (flag && flag->load(std::memory_order_relaxed)) return true;
    }
    return false;
}

bool BglReader::ReadPosition(double* latitude, double* longitude, float* altitude) {
    uint32_t lon = 0, lat = 0;
    int32_t alt = 0;
    // Longitude comes before latitude in the file.
    if (!stream.Get(&lon) || !stream.Get(&lat) || !stream.Get(&alt)) return false;
    *longitude = BglText::Longitude(lon);
    *latitude = BglText::Latitude(lat);
    // The stored integer is in thousandths: 123456 gives 123.456. A null altitude skips the
    // conversion, though its bytes are still consumed.
    if (altitude) *altitude = static_cast<float>(alt / 1000.0);
    return true;
}

// Logs under the caller's module name and always returns false, so a record reader can return its
// result directly.
bool BglReader::SizeFault(const char* module) {
    Log(kLogError, module, "Record size is incorrect - %s", displayPath.c_str());
    return false;
}
