// ClientSession's answers about the world around the aircraft: objects of a type within a
// radius (the user aircraft first, then traffic), the ground elevation grid and the cloud grid.
#include <cctype>
#include <cmath>

#include "simhost/client_session.h"
#include "simhost/radios.h"
#include "shared/debug/debug.h"
#include "simconnect/simconnect.h"

namespace SimHost {

using SimProtocol::Reader;
using SimProtocol::Writer;

namespace {

// Object id reported for the user aircraft in by-type replies; traffic aircraft report their own
// objectId instead.
constexpr uint32_t kUserObjectId = 1;
// Caps width, height and their product alike: 64 x 64 = 4096 passes, while 65 x 64 = 4160 is
// refused.
constexpr uint32_t kMaxGroundSamples = 4096;
// Cloud replies are always this many cells per side (4096 bytes in all), whatever area is asked
// for.
constexpr uint32_t kCloudGrid = 64;

// Every type numbered from STRING8 through STRING260 counts as text; such entries take their value
// from Text, not Number.
bool IsText(uint32_t type) {
    return type >= SIMCONNECT_DATATYPE_STRING8 && type <= SIMCONNECT_DATATYPE_STRING260;
}

}  // namespace

// Matches the datum name case-insensitively through an uppercase copy; angles leave in radians
// (heading 90 degrees gives about 1.5708), and both ground velocity and true airspeed answer with
// the traffic's ground speed.
double ClientSession::TrafficValue(const std::string& datum, const TrafficAircraft& t) {
    std::string n;
    for (char c : datum) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (n == "PLANE ALTITUDE") return t.altitudeFt;
    if (n == "PLANE LATITUDE") return t.latitudeDeg * 3.14159265358979 / 180.0;
    if (n == "PLANE LONGITUDE") return t.longitudeDeg * 3.14159265358979 / 180.0;
    if (n == "VERTICAL SPEED") return t.verticalSpeedFps;
    if (n == "SIM ON GROUND") return t.onGround ? 1.0 : 0.0;
    if (n == "PLANE HEADING DEGREES TRUE") return t.headingTrueDeg * 3.14159265358979 / 180.0;
    if (n == "GROUND VELOCITY" || n == "AIRSPEED TRUE") return t.groundSpeedKt;
    return 0.0;
}

bool ClientSession::RequestByType(Reader& in, uint32_t sendId) {
    uint32_t request = in.U32(), defineId = in.U32(), radius = in.U32(), type = in.U32();
    // A truncated frame gets no reply and no exception.
    if (in.Failed()) return true;
    auto def = definitions.find(defineId);
    if (def == definitions.end()) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 2);
        return true;
    }
    if (verbose) Log(kLogInfo, "simhost", "Client %u requests objects of type %u within %u m", id, type, radius);
    double userLat = sim.LatitudeDeg(), userLon = sim.LongitudeDeg();
    std::vector<const TrafficAircraft*> found;
    // For any other object type only the user aircraft answers.
    bool aircraftWanted = type == SIMCONNECT_SIMOBJECT_TYPE_ALL || type == SIMCONNECT_SIMOBJECT_TYPE_AIRCRAFT;
    if (aircraftWanted) {
        for (const TrafficAircraft& t : sim.GetTraffic().Aircraft()) {
            // Radius is in metres, so nautical miles are scaled by 1852 before comparing.
            if (DistanceNm(userLat, userLon, t.latitudeDeg, t.longitudeDeg) * 1852.0 <= radius) found.push_back(&t);
        }
    }
    // The user aircraft answers first; it is always in range of itself.
    uint32_t total = static_cast<uint32_t>(found.size()) + 1;
    for (uint32_t entry = 1; entry <= total; ++entry) {
        // Entry 1 is the user aircraft, entry k from 2 up is found[k - 2]; two traffic aircraft in
        // range give total 3 and three separate messages.
        const TrafficAircraft* t = entry == 1 ? nullptr : found[entry - 2];
        Writer w(SimProtocol::kRecvSimObjectDataByType);
        // Header order: request id, object id, define id, flags 0, this entry's 1-based number,
        // the total, then the entry count.
        for (uint32_t v : {request, t == nullptr ? kUserObjectId : t->objectId, defineId, 0u, entry, total,
                           static_cast<uint32_t>(def->second.size())}) {
            w.U32(v);
        }
        for (const Entry& e : def->second) {
            bool text = IsText(e.type);
            // Text fields are filled only for the user aircraft; traffic sends empty text, and
            // text entries pass 0 as their number.
            WriteValue(w, e, text ? 0.0 : Number(e, t), text ? (t == nullptr ? Text(e) : std::string()) : std::string());
        }
        Queue(w);
    }
    return true;
}

bool ClientSession::GroundInfo(Reader& in, uint32_t sendId) {
    uint32_t request = in.U32();
    // Field order: request id, six doubles for the box, then width, height and flags.
    double minLat = in.F64(), minLon = in.F64(), minAlt = in.F64(), maxLat = in.F64(), maxLon = in.F64(), maxAlt = in.F64();
    uint32_t width = in.U32(), height = in.U32(), flags = in.U32();
    if (in.Failed()) return true;
    bool finite = std::isfinite(minLat) && std::isfinite(minLon) && std::isfinite(maxLat) && std::isfinite(maxLon) &&
                  std::isfinite(minAlt) && std::isfinite(maxAlt);
    // Rejected with exception index 8; the request id alone counts as field 1.
    if (width == 0 || height == 0 || width > kMaxGroundSamples || height > kMaxGroundSamples ||
        static_cast<uint64_t>(width) * height > kMaxGroundSamples || !finite) {
        Exception(SIMCONNECT_EXCEPTION_OUT_OF_BOUNDS, sendId, 8);
        return true;
    }
    bool radians = (flags & SIMCONNECT_GROUND_INFO_LATLON_RADIANS) != 0;
    bool meters = (flags & SIMCONNECT_GROUND_INFO_ALT_METERS) != 0;
    // With the radians flag the reply keeps the caller's units; only the terrain lookup is
    // converted to degrees.
    double toDeg = radians ? 180.0 / 3.14159265358979 : 1.0;
    Writer w(SimProtocol::kRecvGroundInfo);
    w.U32(request);
    w.U32(width);
    w.U32(height);
    w.U32(flags);
    for (uint32_t r = 0; r < height; ++r) {
        // Rows span both edges inclusively: height 3 from latitude 10 to 12 samples 10, 11 and 12;
        // a single row uses minLat.
        double lat = minLat + (height > 1 ? (maxLat - minLat) * r / (height - 1) : 0.0);
        for (uint32_t c = 0; c < width; ++c) {
            double lon = minLon + (width > 1 ? (maxLon - minLon) * c / (width - 1) : 0.0);
            double elevationFt = sim.GetTerrain().ElevationFt(lat * toDeg, lon * toDeg);
            double alt = meters ? elevationFt * 0.3048 : elevationFt;
            // Samples outside the altitude band (with 1e-6 slack) or beyond 90 degrees latitude
            // are still written, just flagged 0.
            bool valid = alt >= minAlt - 1e-6 && alt <= maxAlt + 1e-6 && std::fabs(lat * toDeg) <= 90.0;
            w.U32(valid ? 1 : 0);
            w.F64(lat);
            w.F64(lon);
            w.F64(alt);
        }
    }
    Queue(w);
    return true;
}

bool ClientSession::CloudState(Reader& in, uint32_t sendId) {
    uint32_t request = in.U32();
    float minLat = in.F32(), minLon = in.F32(), minAlt = in.F32(), maxLat = in.F32(), maxLon = in.F32(), maxAlt = in.F32();
    // The trailing field is read only so a truncated frame sets Failed; its value is not used.
    in.U32();
    if (in.Failed()) return true;
    if (!std::isfinite(minLat) || !std::isfinite(minLon) || !std::isfinite(maxLat) || !std::isfinite(maxLon) ||
        !std::isfinite(minAlt) || !std::isfinite(maxAlt)) {
        Exception(SIMCONNECT_EXCEPTION_OUT_OF_BOUNDS, sendId, 2);
        return true;
    }
    Writer w(SimProtocol::kRecvCloudState);
    w.U32(request);
    w.U32(kCloudGrid * kCloudGrid);
    std::vector<uint8_t> grid(kCloudGrid * kCloudGrid);
    for (uint32_t r = 0; r < kCloudGrid; ++r) {
        // Cell centres, not edges: row 0 sits 1/128 of the way from minLat.
        double lat = minLat + (maxLat - minLat) * (r + 0.5) / kCloudGrid;
        for (uint32_t c = 0; c < kCloudGrid; ++c) {
            double lon = minLon + (maxLon - minLon) * (c + 0.5) / kCloudGrid;
            grid[r * kCloudGrid + c] = sim.GetWeather().CloudDensity(lat, lon, minAlt, maxAlt);
        }
    }
    // Densities follow the cell count as raw bytes, row by row.
    w.Bytes(grid.data(), grid.size());
    Queue(w);
    return true;
}

}  // namespace SimHost
