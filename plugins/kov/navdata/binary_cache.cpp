// Reader and writer of bin.nd. Float fields the format types as u32 are carried as their four
// bytes, so a round trip is bit-exact. The file starts with what it was built from (folders,
// source files with size and time). A read maps the file, lays the objects out in large blocks, and hands them to the database only when the whole file was good, so a failed
// read leaves no half-filled entries.
#include "plugins/kov/navdata/binary_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "plugins/kov/navdata/navigation_database_impl.h"
#include "plugins/kov/navdata/object_arena.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace BinaryCache {
namespace {

constexpr const char* kModule = "KOV DB";
constexpr uint8_t kKey[16] = {0x5a, 0xc3, 0x17, 0x8e, 0x2d, 0xf0, 0x64, 0x9b,
                              0x31, 0xa7, 0x4e, 0xd2, 0x08, 0x7c, 0xb5, 0x69};
enum Kind : uint32_t { kKindNavaid = 1, kKindAirport = 2, kKindWaypoint = 3 };
// Smallest encodings, used to reject counts the remaining bytes can not hold.
constexpr size_t kMinObject = 4 + 8 + 8 + 4 + 4 + 4 + 4;
constexpr size_t kMinRunway = 8 + 8 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 8 + 4;
constexpr size_t kMinParking = 8 + 8 + 4 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
constexpr size_t kMinAirway = 4 + 4;
constexpr size_t kSegment = 5 * 4;

class Writer {
public:
    explicit Writer(std::vector<uint8_t>* out) : bytes(out) {}
    void Raw(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size);
    }
    void U32(uint32_t value) {
        uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
        Raw(b, 4);
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U8(uint8_t value) { Raw(&value, 1); }
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void F64(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        U32(static_cast<uint32_t>(bits));
        U32(static_cast<uint32_t>(bits >> 32));
    }
    void F64Bits(uint64_t bits) {
        U32(static_cast<uint32_t>(bits));
        U32(static_cast<uint32_t>(bits >> 32));
    }
    void String(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        Raw(text.data(), text.size());
    }

private:
    std::vector<uint8_t>* bytes;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the cache reader takes words as they lie");

/// The key over and over, so the key bytes of any run of up to kLongestRun bytes can be taken
/// from one place whatever its offset.
constexpr size_t kLongestRun = 64;
struct RepeatedKey {
    uint8_t bytes[16 + kLongestRun];
    constexpr RepeatedKey() : bytes() {
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = kKey[i % 16];
    }
};
constexpr RepeatedKey kRepeatedKey;

constexpr size_t kShortText = 16;

/// Builds a string of N characters in the storage of a destroyed one.
template <size_t N>
void BuildText(std::string* storage, const char* characters) {
    new (storage) std::string(characters, N);
}
using TextBuilder = void (*)(std::string*, const char*);
template <size_t... N>
constexpr std::array<TextBuilder, sizeof...(N)> TextBuilders(std::index_sequence<N...>) {
    return {&BuildText<N>...};
}
constexpr std::array<TextBuilder, kShortText> kShortTextBuilders = TextBuilders(std::make_index_sequence<kShortText>());

const uint8_t kZeros[kLongestRun] = {};

/// Fixed fields of a record in the image with the key bytes that lie over them.
struct Fields {
    const uint8_t* bytes;
    const uint8_t* key;

    template <typename T>
    T At(size_t offset) const {
        using Bits = typename std::conditional<sizeof(T) == 8, uint64_t,
                                               typename std::conditional<sizeof(T) == 4, uint32_t, uint8_t>::type>::type;
        static_assert(sizeof(T) == sizeof(Bits), "fields of one, four or eight bytes");
        Bits word, mask;
        std::memcpy(&word, bytes + offset, sizeof word);
        std::memcpy(&mask, key + offset, sizeof mask);
        word ^= mask;
        T value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
};

/// Reads the scrambled image as it is (a mapped file, never copied), unscrambling what it
/// takes word by word.
class Reader {
public:
    Reader(const uint8_t* dataValue, size_t sizeValue) : data(dataValue), size(sizeValue) {}
    bool ok = true;
    size_t Remaining() const { return size - pos; }
    bool Take(void* out, size_t count) {
        if (!ok || Remaining() < count) return ok = false;
        uint8_t* bytes = static_cast<uint8_t*>(out);
        std::memcpy(bytes, data + pos, count);
        Unscramble(bytes, count, pos);
        pos += count;
        return true;
    }
    /// count bytes of text into the string, or false (and the read failed).
    bool Text(uint32_t count, std::string* text) {
        if (!ok || Remaining() < count) return ok = false;
        if (count < kShortText && Remaining() >= kShortText) {
            // Most texts are idents: sixteen bytes taken and unscrambled as two words, and
            // the string built in place with its length known to the compiler, where the
            // library's assign would copy through two calls of unknown length.
            uint64_t words[2], key[2];
            std::memcpy(words, data + pos, kShortText);
            std::memcpy(key, kRepeatedKey.bytes + (pos & 15), kShortText);
            words[0] ^= key[0];
            words[1] ^= key[1];
            text->~basic_string();
            kShortTextBuilders[count](text, reinterpret_cast<const char*>(words));
            pos += count;
            return true;
        }
        text->assign(reinterpret_cast<const char*>(data + pos), count);
        Unscramble(reinterpret_cast<uint8_t*>(text->data()), count, pos);
        pos += count;
        return true;
    }
    static void Unscramble(uint8_t* bytes, size_t count, size_t offset) {
        size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            uint64_t word, key;
            std::memcpy(&word, bytes + i, 8);
            std::memcpy(&key, kRepeatedKey.bytes + ((offset + i) & 15), 8);
            word ^= key;
            std::memcpy(bytes + i, &word, 8);
        }
        for (; i < count; ++i) bytes[i] ^= kKey[(offset + i) & 15];
    }
    /// The next N bytes, a record of fixed fields, to be taken out at their offsets: one bounds
    /// check for the lot, and each field unscrambled as it is loaded. Zeros when short.
    template <size_t N>
    Fields Block() {
        static_assert(N <= kLongestRun, "the repeated key covers the run");
        if (!ok || Remaining() < N) {
            ok = false;
            return Fields{kZeros, kZeros};
        }
        Fields fields{data + pos, kRepeatedKey.bytes + (pos & 15)};
        pos += N;
        return fields;
    }
    uint32_t U32() {
        if (!ok || Remaining() < 4) {
            ok = false;
            return 0;
        }
        uint32_t word, key;
        std::memcpy(&word, data + pos, 4);
        std::memcpy(&key, kRepeatedKey.bytes + (pos & 15), 4);
        pos += 4;
        return word ^ key;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    uint8_t U8() {
        uint8_t b = 0;
        Take(&b, 1);
        return b;
    }
    float F32() {
        uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    double F64() {
        uint64_t low = U32();
        uint64_t bits = low | uint64_t(U32()) << 32;
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    uint64_t U64() {
        uint64_t low = U32();
        return low | uint64_t(U32()) << 32;
    }
    /// False (and the read failed) when count records of at least minSize can not fit.
    bool Fits(uint32_t count, size_t minSize) {
        if (ok && count > Remaining() / minSize) ok = false;
        return ok;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

void WriteRunway(Writer& w, const Runway& runway) {
    w.F64(runway.latitude);
    w.F64(runway.longitude);
    w.F32(runway.elevation);
    w.String(runway.ident);
    w.F32(runway.length);
    w.F32(runway.heading);
    w.F32(runway.ilsFrequency);
    w.F32(runway.localizerHeading);
    w.F64(runway.ilsLatitude);
    w.F64(runway.ilsLongitude);
    w.U32(runway.type);
}

void WriteParking(Writer& w, const Parking& parking) {
    w.F64(parking.latitude);
    w.F64(parking.longitude);
    w.F32(parking.elevation);
    w.String(parking.ident);
    w.String(parking.name);
    w.F32(parking.parkingHeading);
    w.F32(parking.radius);
    w.U32(parking.number);
    w.U32(parking.type);
    w.U32(parking.pushback);
}

bool WriteObject(Writer& w, NavObject* object) {
    if (Navaid* navaid = AsNavaid(object)) {
        w.U32(kKindNavaid);
        w.F64(navaid->latitude);
        w.F64(navaid->longitude);
        w.F32(navaid->elevation);
        w.String(navaid->ident);
        w.String(navaid->name);
        w.F32(navaid->frequency);
        w.U8(navaid->flag);
        w.U32(navaid->type);
        w.U32(navaid->index);
    } else if (Airport* airport = AsAirport(object)) {
        w.U32(kKindAirport);
        w.F64(airport->latitude);
        w.F64(airport->longitude);
        w.F32(airport->elevation);
        w.String(airport->ident);
        w.String(airport->name);
        w.F32(airport->sceneryValue);
        w.U32(airport->type);
        w.U32(airport->index);
        w.U32(static_cast<uint32_t>(airport->runways.size()));
        for (const Runway* runway : airport->runways) WriteRunway(w, *runway);
        w.U32(static_cast<uint32_t>(airport->parkings.size()));
        for (const Parking* parking : airport->parkings) WriteParking(w, *parking);
    } else if (Waypoint* waypoint = AsWaypoint(object)) {
        w.U32(kKindWaypoint);
        w.F64(waypoint->latitude);
        w.F64(waypoint->longitude);
        w.String(waypoint->ident);
        w.String(waypoint->name);
        w.U32(waypoint->type);
        w.U32(waypoint->index);
    } else {
        Log(kLogError, kModule, "Incorrect nav object type");
        return false;
    }
    return true;
}

void ReadString(Reader& r, std::string* text) {
    uint32_t length = r.U32();
    r.Text(length, text);
}

/// Position and elevation (20 bytes), then the ident: the start of every record but a
/// waypoint's.
void ReadPlace(Reader& r, NavObject& object) {
    const Fields b = r.Block<20>();
    object.latitude = b.At<double>(0);
    object.longitude = b.At<double>(8);
    object.elevation = b.At<float>(16);
    ReadString(r, &object.ident);
}

/// One object of the list, laid out in the arena; null (and r failed) on a bad image. The
/// caller destroys what it got when a later part of the image turns out bad.
NavObject* ReadObject(Reader& r, ObjectArena& arena) {
    uint32_t kind = r.U32();
    if (kind == kKindNavaid) {
        Navaid* navaid = arena.New<Navaid>();
        ReadPlace(r, *navaid);
        ReadString(r, &navaid->name);
        const Fields b = r.Block<13>();
        navaid->frequency = b.At<float>(0);
        navaid->flag = b.At<uint8_t>(4);
        navaid->type = b.At<uint32_t>(5);
        navaid->index = b.At<uint32_t>(9);
        return navaid;
    }
    if (kind == kKindAirport) {
        Airport* airport = arena.New<Airport>();
        ReadPlace(r, *airport);
        ReadString(r, &airport->name);
        const Fields b = r.Block<16>();
        airport->sceneryValue = b.At<float>(0);
        airport->type = b.At<uint32_t>(4);
        airport->index = b.At<uint32_t>(8);
        uint32_t runways = b.At<uint32_t>(12);
        if (r.Fits(runways, kMinRunway)) {
            airport->runways.reserve(runways);
            for (uint32_t i = 0; i < runways && r.ok; ++i) {
                Runway* runway = arena.New<Runway>();
                airport->runways.push_back(runway);  // destroyed with the airport from here on
                ReadPlace(r, *runway);
                const Fields e = r.Block<36>();
                runway->length = e.At<float>(0);
                runway->heading = e.At<float>(4);
                runway->ilsFrequency = e.At<float>(8);
                runway->localizerHeading = e.At<float>(12);
                runway->ilsLatitude = e.At<double>(16);
                runway->ilsLongitude = e.At<double>(24);
                runway->type = e.At<uint32_t>(32);
            }
        }
        uint32_t parkings = r.U32();
        if (r.Fits(parkings, kMinParking)) {
            airport->parkings.reserve(parkings);
            for (uint32_t i = 0; i < parkings && r.ok; ++i) {
                Parking* parking = arena.New<Parking>();
                airport->parkings.push_back(parking);
                ReadPlace(r, *parking);
                ReadString(r, &parking->name);
                const Fields e = r.Block<20>();
                parking->parkingHeading = e.At<float>(0);
                parking->radius = e.At<float>(4);
                parking->number = e.At<uint32_t>(8);
                parking->type = e.At<uint32_t>(12);
                parking->pushback = e.At<uint32_t>(16);
            }
        }
        return airport;
    }
    if (kind == kKindWaypoint) {
        Waypoint* waypoint = arena.New<Waypoint>();
        const Fields b = r.Block<16>();
        waypoint->latitude = b.At<double>(0);
        waypoint->longitude = b.At<double>(8);
        ReadString(r, &waypoint->ident);
        ReadString(r, &waypoint->name);
        const Fields e = r.Block<8>();
        waypoint->type = e.At<uint32_t>(0);
        waypoint->index = e.At<uint32_t>(4);
        return waypoint;
    }
    r.ok = false;
    return nullptr;
}

void WriteSources(Writer& w, const CacheSources& sources) {
    w.String(sources.primaryPath);
    w.String(sources.textPath);
    w.U32(static_cast<uint32_t>(sources.files.size()));
    for (const ListedFile& file : sources.files) {
        w.String(file.path);
        w.F64Bits(file.sizeBytes);
        w.F64Bits(static_cast<uint64_t>(file.modifiedNs));
    }
}

bool ReadSources(Reader& r, CacheSources* sources) {
    ReadString(r, &sources->primaryPath);
    ReadString(r, &sources->textPath);
    uint32_t count = r.U32();
    if (!r.Fits(count, 4 + 8 + 8)) return false;
    sources->files.resize(count);
    for (ListedFile& file : sources->files) {
        ReadString(r, &file.path);
        file.sizeBytes = r.U64();
        file.modifiedNs = static_cast<int64_t>(r.U64());
    }
    return r.ok;
}

}  // namespace

void Scramble(uint8_t* data, size_t size) {
    size_t i = 0;
    uint64_t key[2];
    std::memcpy(key, kKey, sizeof key);
    for (; i + 16 <= size; i += 16) {  // whole key periods, eight bytes at a time
        uint64_t block[2];
        std::memcpy(block, data + i, 16);
        block[0] ^= key[0];
        block[1] ^= key[1];
        std::memcpy(data + i, block, 16);
    }
    for (; i < size; ++i) data[i] ^= kKey[i % 16];
}

bool Serialize(NavigationDatabaseImpl* database, const CacheSources& sources, std::vector<uint8_t>* bytes) {
    bytes->clear();
    Writer w(bytes);
    std::vector<NavObject*>& objects = database->GetObjects();
    std::vector<Airway*>& airways = database->GetAirways();
    // A rough size up front saves copying a growing image several times over.
    bytes->reserve(objects.size() * 96 + airways.size() * 200);
    w.U32(database->binaryVersion);
    WriteSources(w, sources);
    w.String(database->databaseId);
    w.String(database->dateRange);
    w.U32(static_cast<uint32_t>(objects.size()));
    w.U32(static_cast<uint32_t>(airways.size()));
    for (NavObject* object : objects) {
        if (!object || !WriteObject(w, object)) return false;
    }
    // Segment ends are written as list positions. An object's index names its position unless
    // the scenery reader renumbered it, so the position is looked up when they disagree.
    std::unordered_map<const NavObject*, uint32_t> positions;
    auto position = [&](const NavObject* object) -> int64_t {
        if (object && object->index < objects.size() && objects[object->index] == object) return object->index;
        if (positions.empty()) {
            for (size_t i = 0; i < objects.size(); ++i) positions.emplace(objects[i], static_cast<uint32_t>(i));
        }
        auto found = positions.find(object);
        return found == positions.end() ? -1 : found->second;
    };
    for (const Airway* airway : airways) {
        w.String(airway->name);
        w.U32(static_cast<uint32_t>(airway->segments.size()));
        for (const AirwaySegment* segment : airway->segments) {
            int64_t from = position(segment->from);
            int64_t to = position(segment->to);
            if (from < 0 || to < 0) {
                Log(kLogError, kModule, "Incorrect nav object type");
                return false;
            }
            w.U32(static_cast<uint32_t>(from));
            w.U32(static_cast<uint32_t>(to));
            w.I32(segment->value1);
            w.I32(segment->value2);
            w.I32(segment->value3);
        }
    }
    Scramble(bytes->data(), bytes->size());
    return true;
}

bool Serialize(NavigationDatabaseImpl* database, std::vector<uint8_t>* bytes) {
    return Serialize(database, CacheSources{}, bytes);
}

namespace {

/// Objects and airways read so far, destroyed in place when the image turns out bad.
struct PartialLoad {
    ObjectArena arena;
    std::vector<NavObject*> objects;
    std::vector<Airport*> airports;
    std::vector<Airway*> airways;
    bool handedOver = false;
    ~PartialLoad() {
        if (handedOver) return;
        for (NavObject* object : objects) NavigationDatabaseImpl::DestroyInArena(object);
        for (Airway* airway : airways) NavigationDatabaseImpl::DestroyInArena(airway);
    }
};

}  // namespace

bool Deserialize(NavigationDatabaseImpl* database, const uint8_t* data, size_t size, const CacheSources* expected) {
    Reader r(data, size);
    uint32_t version = r.U32();
    if (!r.ok) return false;
    if (version != database->binaryVersion) {
        Log(kLogWarning, kModule, "Unsupported binary version detected.");
        return false;
    }
    CacheSources built;
    if (!ReadSources(r, &built)) return false;
    if (expected && built != *expected) {
        Log(kLogInfo, kModule, "Binary version is out of date.");
        return false;
    }
    std::string databaseId, dateRange;
    ReadString(r, &databaseId);
    ReadString(r, &dateRange);
    uint32_t objectCount = r.U32();
    uint32_t airwayCount = r.U32();
    if (!r.Fits(objectCount, kMinObject)) return false;

    PartialLoad load;
    load.objects.reserve(objectCount);
    for (uint32_t i = 0; i < objectCount; ++i) {
        NavObject* object = ReadObject(r, load.arena);
        if (object) load.objects.push_back(object);
        if (object && object->objectClass == NavObjectClass::kAirport) load.airports.push_back(static_cast<Airport*>(object));
        if (!object || !r.ok) return false;
    }
    if (!r.Fits(airwayCount, kMinAirway)) return false;
    load.airways.reserve(airwayCount);
    for (uint32_t i = 0; i < airwayCount; ++i) {
        Airway* airway = load.arena.New<Airway>();
        load.airways.push_back(airway);
        ReadString(r, &airway->name);
        uint32_t segments = r.U32();
        if (!r.Fits(segments, kSegment)) return false;
        airway->segments.reserve(segments);
        for (uint32_t s = 0; s < segments; ++s) {
            const Fields b = r.Block<kSegment>();
            uint32_t from = b.At<uint32_t>(0);
            uint32_t to = b.At<uint32_t>(4);
            int32_t value1 = b.At<int32_t>(8);
            int32_t value2 = b.At<int32_t>(12);
            int32_t value3 = b.At<int32_t>(16);
            if (!r.ok || from >= load.objects.size() || to >= load.objects.size()) return false;
            AirwaySegment* segment = load.arena.New<AirwaySegment>();
            segment->from = load.objects[from];
            segment->to = load.objects[to];
            segment->value1 = value1;
            segment->value2 = value2;
            segment->value3 = value3;
            airway->segments.push_back(segment);
        }
    }

    // Complete: hand everything over. The indexes are rebuilt too, without which every
    // procedure fix would become a duplicate point.
    database->databaseId = std::move(databaseId);
    database->dateRange = std::move(dateRange);
    load.handedOver = true;
    database->AdoptArenaLoad(std::move(load.arena), std::move(load.objects), load.airports, std::move(load.airways));
    return true;
}

bool Write(NavigationDatabaseImpl* database, const std::string& path, const CacheSources& sources) {
    std::vector<uint8_t> bytes;
    if (!Serialize(database, sources, &bytes)) return false;
    // Beside the target first: a start that finds a half-written cache would load a torn one.
    std::string temporary = path + ".tmp";
    if (!WriteWholeFile(temporary, bytes)) return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool Read(NavigationDatabaseImpl* database, const std::string& path, const CacheSources* expected) {
    // Mapped rather than copied: the objects are built straight from the page cache, and the
    // file's pages are never held as a second copy of the database beside it.
    int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<uint64_t>(info.st_size) > (uint64_t(1) << 32)) {
        close(handle);
        return false;
    }
    size_t size = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, handle, 0);
    close(handle);
    if (mapped == MAP_FAILED) return false;
    madvise(mapped, size, MADV_SEQUENTIAL);
    bool ok = Deserialize(database, static_cast<const uint8_t*>(mapped), size, expected);
    munmap(mapped, size);
    return ok;
}

}  // namespace BinaryCache
