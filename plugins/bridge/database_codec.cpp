/*
 * Turns a navigation database into bytes and back into a separate RemoteDatabase. Only waypoints,
 * navaids and airports are carried, written in the database's own order with a kind byte before
 * each. Airway segments name their ends by position among the carried objects, and the decoder
 * rebuilds the objects in that order, so those positions resolve against its own object list.
 * Counts are checked against fixed limits and against the payload size, and any short, trailing or
 * out-of-range input makes the decoder return null.
 */
#include "plugins/bridge/database_codec.h"

#include <unordered_map>

#include "varnel/airport.h"
#include "varnel/airway.h"
#include "varnel/navaid.h"
#include "varnel/navigation_database.h"
#include "varnel/waypoint.h"

namespace Bridge {

namespace {

// 8 << 20 is 8,388,608 objects; the encoder stops indexing there and the decoder refuses larger
// counts.
constexpr uint32_t kObjectLimit = 8u << 20;
constexpr uint32_t kPartLimit = 4096;  // runways, parking spots or segments of one object
constexpr size_t kNameLimit = 255;
// Written for a segment end that is not among the carried objects; it decodes back to a null end.
constexpr uint32_t kNoObject = 0xffffffffu;

// These values are the kind byte on the wire; any other byte makes the decoder fail.
enum class Carried : uint8_t { kWaypoint = 0, kNavaid = 1, kAirport = 2 };

bool IsCarried(const NavObject* object) {
    return object &&
           (object->objectClass == NavObjectClass::kWaypoint || object->objectClass == NavObjectClass::kNavaid ||
            object->objectClass == NavObjectClass::kAirport);
}

// Field order here must match DecodeCommon exactly, since nothing in the bytes marks where a field
// ends.
void EncodeCommon(const NavObject& object, ByteWriter& writer) {
    writer.Text(object.ident);
    writer.Text(object.name);
    writer.F64(object.latitude);
    writer.F64(object.longitude);
    writer.F32(object.elevation);
    writer.U32(object.type);
}

// Stops at the first field that fails, leaving the rest of the object as it was.
bool DecodeCommon(ByteReader& reader, NavObject* object) {
    return reader.Text(&object->ident, kNameLimit) && reader.Text(&object->name, kNameLimit) &&
           reader.F64(&object->latitude) && reader.F64(&object->longitude) && reader.F32(&object->elevation) &&
           reader.U32(&object->type);
}

void EncodeAirport(const Airport& airport, ByteWriter& writer) {
    writer.F32(airport.sceneryValue);
    writer.U32(static_cast<uint32_t>(airport.runways.size()));
    for (const Runway* runway : airport.runways) {
        EncodeCommon(*runway, writer);
        writer.F32(runway->length);
        writer.F32(runway->heading);
        writer.F32(runway->ilsFrequency);
        writer.F32(runway->localizerHeading);
        writer.F64(runway->ilsLatitude);
        writer.F64(runway->ilsLongitude);
    }
    writer.U32(static_cast<uint32_t>(airport.parkings.size()));
    for (const Parking* parking : airport.parkings) {
        EncodeCommon(*parking, writer);
        writer.U32(parking->pushback);
        writer.F32(parking->parkingHeading);
        writer.F32(parking->radius);
        writer.U32(parking->number);
    }
}

// Each part is held by a unique_ptr until fully read, so a part that fails is freed; parts already
// pushed stay with the airport.
bool DecodeAirport(ByteReader& reader, Airport* airport) {
    uint32_t count = 0;
    // The count is checked before the loop, so a damaged count of, say, four billion fails at once
    // instead of allocating.
    if (!reader.F32(&airport->sceneryValue) || !reader.U32(&count) || count > kPartLimit) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto runway = std::make_unique<Runway>();
        if (!DecodeCommon(reader, runway.get()) || !reader.F32(&runway->length) || !reader.F32(&runway->heading) ||
            !reader.F32(&runway->ilsFrequency) || !reader.F32(&runway->localizerHeading) ||
            !reader.F64(&runway->ilsLatitude) || !reader.F64(&runway->ilsLongitude))
            return false;
        airport->runways.push_back(runway.release());
    }
    if (!reader.U32(&count) || count > kPartLimit) return false;
    for (uint32_t i = 0; i < count; ++i) {
        auto parking = std::make_unique<Parking>();
        if (!DecodeCommon(reader, parking.get()) || !reader.U32(&parking->pushback) ||
            !reader.F32(&parking->parkingHeading) || !reader.F32(&parking->radius) || !reader.U32(&parking->number))
            return false;
        airport->parkings.push_back(parking.release());
    }
    return true;
}

}  // namespace

// Counts objects from index first to the end of the list that pass the same class test as the
// encoder.
size_t CarriedObjects(NavigationDatabase& database, size_t first) {
    const std::vector<NavObject*>& objects = database.GetObjects();
    size_t count = 0;
    for (size_t i = first; i < objects.size(); ++i) count += IsCarried(objects[i]) ? 1 : 0;
    return count;
}

void EncodeDatabase(NavigationDatabase& database, Bytes& out) {
    ByteWriter writer(out);
    writer.Text(database.databaseId);
    writer.Text(database.dateRange);
    std::unordered_map<const NavObject*, uint32_t> indexes;
    uint32_t count = 0;
    // First pass: carried objects get indexes 0, 1, 2... in database order; with objects waypoint
    // A, an uncarried object, airport B, A gets 0 and B gets 1.
    for (const NavObject* object : database.GetObjects())
        if (IsCarried(object) && count < kObjectLimit) indexes.emplace(object, count++);
    // At most kObjectLimit, so objects after the limit are neither written nor indexed.
    writer.U32(count);
    uint32_t written = 0;
    for (const NavObject* object : database.GetObjects()) {
        // Walks the same order as the first pass and stops after count objects, so the nth object
        // written is the one given index n.
        if (!IsCarried(object) || written == count) continue;
        ++written;
        switch (object->objectClass) {
            case NavObjectClass::kWaypoint:
                writer.U8(static_cast<uint8_t>(Carried::kWaypoint));
                EncodeCommon(*object, writer);
                break;
            case NavObjectClass::kNavaid: {
                const auto* navaid = static_cast<const Navaid*>(object);
                writer.U8(static_cast<uint8_t>(Carried::kNavaid));
                EncodeCommon(*navaid, writer);
                writer.F32(navaid->frequency);
                writer.F32(navaid->textField6);
                writer.U8(navaid->flag);
                break;
            }
            // IsCarried lets through only three classes, so whatever reaches the default case is
            // an airport.
            default: {
                const auto* airport = static_cast<const Airport*>(object);
                writer.U8(static_cast<uint8_t>(Carried::kAirport));
                EncodeCommon(*airport, writer);
                EncodeAirport(*airport, writer);
                break;
            }
        }
    }
    const std::vector<Airway*>& airways = database.GetAirways();
    writer.U32(static_cast<uint32_t>(airways.size()));
    for (const Airway* airway : airways) {
        writer.Text(airway->name);
        uint32_t segments =
            airway->segments.size() < kPartLimit ? static_cast<uint32_t>(airway->segments.size()) : kPartLimit;
        writer.U32(segments);
        for (uint32_t i = 0; i < segments; ++i) {
            const AirwaySegment* segment = airway->segments[i];
            auto from = indexes.find(segment->from);
            auto to = indexes.find(segment->to);
            // An end that is uncarried or past the object limit has no index and goes out as
            // kNoObject.
            writer.U32(from == indexes.end() ? kNoObject : from->second);
            writer.U32(to == indexes.end() ? kNoObject : to->second);
            writer.I32(segment->value1);
            writer.I32(segment->value2);
            writer.I32(segment->value3);
        }
    }
}

// Returns null on any failure, and the partly built database is freed with it.
std::unique_ptr<RemoteDatabase> DecodeDatabase(const uint8_t* data, size_t size) {
    ByteReader reader(data, size);
    auto database = std::make_unique<RemoteDatabase>();
    uint32_t count = 0;
    // Every object takes more than 8 bytes: a count beyond that cannot be in what came.
    if (!reader.Text(&database->databaseId, kNameLimit) || !reader.Text(&database->dateRange, kNameLimit) ||
        !reader.U32(&count) || count > kObjectLimit || count > size / 8)
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        if (!reader.U8(&kind)) return nullptr;
        std::unique_ptr<NavObject> object;
        switch (static_cast<Carried>(kind)) {
            case Carried::kWaypoint: {
                auto waypoint = std::make_unique<Waypoint>();
                if (!DecodeCommon(reader, waypoint.get())) return nullptr;
                object = std::move(waypoint);
                break;
            }
            case Carried::kNavaid: {
                auto navaid = std::make_unique<Navaid>();
                if (!DecodeCommon(reader, navaid.get()) || !reader.F32(&navaid->frequency) ||
                    !reader.F32(&navaid->textField6) || !reader.U8(&navaid->flag))
                    return nullptr;
                object = std::move(navaid);
                break;
            }
            case Carried::kAirport: {
                auto airport = std::make_unique<Airport>();
                if (!DecodeCommon(reader, airport.get()) || !DecodeAirport(reader, airport.get())) return nullptr;
                object = std::move(airport);
                break;
            }
            default: return nullptr;
        }
        // The same position the encoder used as the object's index, so segment indexes read later
        // point at the right object.
        object->index = i;
        database->AddObject(object.release());
    }
    // Taken after every object is added, so segment indexes are checked against the full list.
    const std::vector<NavObject*>& objects = database->GetObjects();
    uint32_t airways = 0;
    if (!reader.U32(&airways) || airways > size / 8) return nullptr;
    for (uint32_t i = 0; i < airways; ++i) {
        auto airway = std::make_unique<Airway>();
        uint32_t segments = 0;
        if (!reader.Text(&airway->name, kNameLimit) || !reader.U32(&segments) || segments > kPartLimit) return nullptr;
        for (uint32_t s = 0; s < segments; ++s) {
            uint32_t from = 0, to = 0;
            auto segment = std::make_unique<AirwaySegment>();
            if (!reader.U32(&from) || !reader.U32(&to) || !reader.I32(&segment->value1) ||
                !reader.I32(&segment->value2) || !reader.I32(&segment->value3))
                return nullptr;
            // Each index is checked before it is used to look up an object; kNoObject is allowed
            // through and becomes a null end.
            if ((from != kNoObject && from >= objects.size()) || (to != kNoObject && to >= objects.size()))
                return nullptr;
            segment->from = from == kNoObject ? nullptr : objects[from];
            segment->to = to == kNoObject ? nullptr : objects[to];
            airway->segments.push_back(segment.release());
        }
        database->AddAirway(airway.release());
    }
    // Trailing bytes mean the payload does not match this layout, so the whole database is
    // refused.
    if (!reader.AtEnd()) return nullptr;
    return database;
}

}  // namespace Bridge
