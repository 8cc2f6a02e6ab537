// Traffic and traffic-density requests and their replies.
#include "plugins/zel/traffic_data_request.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "plugins/zel/reply_layout.h"
#include "shared/debug/debug.h"

namespace Zel {

namespace {

// Update sends the traffic and density requests at most once per this many clock seconds. Because
// lastRequest starts at -1e9, the first eligible Update sends them at once.
constexpr double kPeriod = 1.0;
// The radius for the by-type aircraft request, in meters: 200000 m is 200 km.
constexpr DWORD kRadiusMeters = 200000;
// The number of doubles in each entry. It matches the five fields Register adds, in the same
// order. ReceiveTraffic drops an entry with fewer than 5 x 8 = 40 bytes after the header.
constexpr int kTrafficValues = 5;

// NaN, and any magnitude below 1e-10, becomes exactly 0. For example, 3e-12 reads as 0 rather than
// as a tiny nonzero climb rate. Other values are returned as NarrowToFloat gives them.
float CleanVerticalSpeed(double value) {
    float v = NarrowToFloat(value);
    if (std::isnan(v) || std::fabs(v) < 1e-10f) return 0.0f;
    return v;
}

}  // namespace

// Entries of one reply arrive numbered 1 to total. For example, with total 3 and the user as entry
// 2, entries 1 and 3 are stored, and the list is published with count 2 when entry 3 arrives.
void TrafficCollector::Add(const TrafficReplyEntry& entry, int32_t userObjectId) {
    if (entry.total == 0) {
        // Nothing in range is a picture too: readers must stop showing the aircraft that left.
        list.Back().count = 0;
        // Publish marks the cache valid, unlike Clear, so readers copy an empty list rather than
        // getting false.
        list.Publish();
        roundDone = true;
        return;
    }
    // An impossible entry number is dropped without touching the list or roundDone.
    if (entry.entryNumber == 0 || entry.entryNumber > entry.total) {
        Log(kLogWarning, "ZEL", "ZEL ignored traffic entry %u of %u", static_cast<unsigned>(entry.entryNumber),
            static_cast<unsigned>(entry.total));
        return;
    }
    TrafficList& back = list.Back();
    // Each reply starts afresh, so an entry lost from an earlier one cannot pile onto this one.
    if (entry.entryNumber == 1) {
        back.count = 0;
        roundDone = false;
    }
    // Once a reply is published, later entries of it are ignored until the next entry 1 arrives.
    // So are the entries of a reply whose entry 1 was lost.
    if (roundDone) return;
    // The user's own aircraft is matched by object id and never stored, though the reply's total
    // counts it.
    bool user = static_cast<int32_t>(entry.objectId) == userObjectId;
    // Past kMaxEntries, further aircraft are not stored; the warning below reports this when the
    // last entry arrives.
    if (!user && back.count < TrafficList::kMaxEntries) {
        TrafficEntry& e = back.entries[back.count++];
        e.longitude = entry.longitude;
        e.latitude = entry.latitude;
        e.altitude = NarrowToFloat(entry.altitude);
        e.verticalSpeed = CleanVerticalSpeed(entry.verticalSpeed);
        e.onGround = entry.onGround != 0.0 ? 1 : 0;
        e.objectId = entry.objectId;
    }
    // The reply's last entry completes the picture, even when it is the user alone: an empty
    // list then replaces the aircraft of the previous one.
    if (entry.entryNumber == entry.total) {
        // total is at least 1 here, because a total of 0 returned earlier, so total - 1 cannot
        // wrap. It counts the aircraft other than the user.
        if (entry.total - 1 > static_cast<DWORD>(TrafficList::kMaxEntries)) {
            // The list holds so many; the rest of a larger crowd is left out rather than overrun it.
            Log(kLogWarning, "ZEL", "ZEL keeps the first %d of %u aircraft in range", TrafficList::kMaxEntries,
                static_cast<unsigned>(entry.total - 1));
        }
        // Swaps the filled back list to the front and empties the new back list for the next
        // reply.
        list.Publish();
        roundDone = true;
    }
}

// The collector writes into the shared traffic list of caches.
TrafficDataRequest::TrafficDataRequest(HANDLE handle, const FlightDataRecord& record, WorldCaches& caches,
                                       RequestClock clock)
    : DataRequest(handle), record(record), caches(caches), clock(std::move(clock)), collector(caches.traffic) {}

// Must run before Update sends anything, since it assigns the ids used there. ReceiveTraffic reads
// values[0..4] in the order the fields are added here: altitude, latitude, longitude, vertical
// speed, on ground.
void TrafficDataRequest::Register() {
    definition = NextDefinitionId();
    trafficRequest = NextRequestId();
    densityRequest = NextRequestId();
    SimConnect_AddToDataDefinition(handle, definition, "Plane Altitude", "feet", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, definition, "Plane Latitude", "degrees", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, definition, "Plane Longitude", "degrees", SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, definition, "Vertical Speed", "Feet per second",
                                   SIMCONNECT_DATATYPE_FLOAT64);
    SimConnect_AddToDataDefinition(handle, definition, "SIM ON GROUND", "Bool", SIMCONNECT_DATATYPE_FLOAT64);
}

// Nothing is asked for while the request is inactive or before the user object id is known (-1).
// Both requests share one timer.
void TrafficDataRequest::Update() {
    if (!active) return;
    if (record.userObjectId.load(std::memory_order_relaxed) == -1) return;
    double now = clock();
    // With a period of 1.0, a request sent at clock 10.0 blocks further requests until the clock
    // reaches 11.0.
    if (now - lastRequest < kPeriod) return;
    lastRequest = now;
    SimConnect_RequestDataOnSimObjectType(handle, trafficRequest, definition, kRadiusMeters,
                                          SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT);
    SimConnect_RequestTrafficDensity(handle, densityRequest);
}

void TrafficDataRequest::Receive(const SIMCONNECT_RECV* message, DWORD size) {
    // Each handler also checks the request id, because other requests can produce the same message
    // type.
    if (message->dwID == SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE) ReceiveTraffic(message, size);
    if (message->dwID == SIMCONNECT_RECV_ID_TRAFFIC_DENSITY) ReceiveDensity(message, size);
}

void TrafficDataRequest::ReceiveTraffic(const SIMCONNECT_RECV* message, DWORD size) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_SIMOBJECT_DATA::dwData);
    // The size is checked before any reply field past the base header is read.
    if (size < header) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_SIMOBJECT_DATA*>(message);
    // Only replies to this object's traffic request are taken.
    if (reply->dwRequestID != trafficRequest) return;
    TrafficReplyEntry entry;
    entry.objectId = reply->dwObjectID;
    entry.entryNumber = reply->dwentrynumber;
    entry.total = reply->dwoutof;
    // A reply with total 0 carries no values; Add treats it as an empty picture.
    if (entry.total != 0) {
        // size is at least header here, so the subtraction cannot wrap.
        if (size - header < kTrafficValues * sizeof(double)) {
            Log(kLogWarning, "ZEL", "ZEL ignored a traffic entry of %u bytes", static_cast<unsigned>(size));
            return;
        }
        double values[kTrafficValues];
        // The bytes are copied out instead of being read through a double pointer into the message
        // buffer.
        std::memcpy(values, reinterpret_cast<const uint8_t*>(message) + header, sizeof(values));
        entry.altitude = values[0];
        entry.latitude = values[1];
        entry.longitude = values[2];
        entry.verticalSpeed = values[3];
        entry.onGround = values[4];
    }
    // The user object id is read when each entry arrives, so it must be known by then to be
    // excluded.
    collector.Add(entry, record.userObjectId.load(std::memory_order_relaxed));
}

void TrafficDataRequest::ReceiveDensity(const SIMCONNECT_RECV* message, DWORD size) {
    const size_t header = ReplyOffset(&SIMCONNECT_RECV_TRAFFIC_DENSITY::rgdwDensity);
    if (size < header) return;
    const auto* reply = static_cast<const SIMCONNECT_RECV_TRAFFIC_DENSITY*>(message);
    if (reply->dwRequestID != densityRequest) return;
    // Four counts and their 16 bytes are required. For example, a reply with dwCount 3 is dropped,
    // and the cached densities keep their previous values.
    if (reply->dwCount < 4 || size - header < 4 * sizeof(DWORD)) {
        Log(kLogWarning, "ZEL", "ZEL ignored a traffic density reply of %u values",
            static_cast<unsigned>(reply->dwCount));
        return;
    }
    float fractions[4];
    for (int i = 0; i < 4; ++i) {
        DWORD percent;
        std::memcpy(&percent, reinterpret_cast<const uint8_t*>(message) + header + i * sizeof(DWORD), sizeof(percent));
        // The reply gives percents: 25 becomes 0.25.
        fractions[i] = static_cast<float>(percent) / 100.0f;
    }
    caches.StoreDensities(fractions);
}

}  // namespace Zel
