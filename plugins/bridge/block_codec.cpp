/*
 * Decides how each bridged bus block crosses the link, and encodes the blocks that cannot travel
 * byte for byte. FormatOf maps a block ID to a BlockFormat whose kind, layout size and version a
 * receiver compares before reading; WriteSizeOf gives the payload size of each write a display may
 * send back. ByteWriter appends raw host bytes and length-prefixed texts to a buffer, and
 * ByteReader reads them back with every read checked against the end. Each encoder walks its
 * structure in one fixed order, and the matching decoder must read exactly that order.
 * DecodeScreen and DecodeRoutes build into a local value and hand the screen or routes over only
 * when the whole payload parsed with nothing left over.
 */
#include "plugins/bridge/block_codec.h"

#include <cstring>
#include <type_traits>

#include "varnel/airport.h"
#include "varnel/data_airspeed.h"
#include "varnel/data_altitude.h"
#include "varnel/data_attitude.h"
#include "varnel/data_display_select.h"
#include "varnel/data_engines.h"
#include "varnel/data_flaps.h"
#include "varnel/data_flight_controls.h"
#include "varnel/data_flight_director.h"
#include "varnel/data_fuel.h"
#include "varnel/data_gps_position.h"
#include "varnel/data_heading.h"
#include "varnel/data_hydraulics.h"
#include "varnel/data_ids.h"
#include "varnel/data_irs_position.h"
#include "varnel/data_landing_gear.h"
#include "varnel/data_mcp.h"
#include "varnel/data_mcp_command.h"
#include "varnel/data_position.h"
#include "varnel/data_radio_nav.h"
#include "varnel/data_routes.h"
#include "varnel/data_sim_commands.h"
#include "varnel/data_standby_panel.h"
#include "varnel/data_traffic.h"
#include "varnel/data_traffic_density.h"
#include "varnel/data_yad.h"
#include "varnel/data_yad_command.h"
#include "varnel/nav_object.h"
#include "varnel/pex_key.h"
#include "varnel/procedures.h"
#include "varnel/runway.h"

namespace Bridge {

namespace {

// Raise when an encoding changes in a way its layout size does not show.
constexpr uint32_t kPlainVersion = 1;
constexpr uint32_t kScreenVersion = 1;
// 2: the runways and procedures chosen at either end, and each leg's altitude window.
constexpr uint32_t kRoutesVersion = 2;
constexpr uint32_t kContentVersion = 1;
constexpr uint32_t kDatabaseVersion = 1;

// Longest text carried: ByteWriter::Text cuts longer texts to this many bytes, and the screen
// decoders refuse a prefix above it.
constexpr size_t kTextLimit = 4096;
// Most legs a route carries: EncodeRoute sends only the first 4096, and DecodeRoute refuses a
// larger count.
constexpr uint32_t kLegLimit = 4096;

template <typename T>
constexpr BlockFormat Plain() {
    // The assertion stops a type holding std::string or pointers from being declared plain, since
    // its raw bytes could not be rebuilt on the other side.
    static_assert(std::is_trivially_copyable<T>::value, "a block sent byte for byte holds no texts or pointers");
    // The layout size is sizeof(T), so a receiver whose struct has a different size sees a
    // mismatch even while kPlainVersion is the same.
    return BlockFormat{BlockKind::kPlain, static_cast<uint32_t>(sizeof(T)), kPlainVersion};
}

}  // namespace

// Any ID not listed falls to the default BlockFormat of kind kNone, which IsBridgedBlock reports
// as not bridged.
BlockFormat FormatOf(int32_t id) {
    switch (id) {
        case kDataPosition: return Plain<DataPosition>();
        case kDataAttitude: return Plain<DataAttitude>();
        case kDataAirspeed: return Plain<DataAirspeed>();
        // Routes, screens, content and the database get layoutSize 0, because their payload length
        // varies; only kind and version describe them.
        case kDataRoutes: return BlockFormat{BlockKind::kRoutes, 0, kRoutesVersion};
        case kDataPEXScreenCaptain:
        case kDataPEXScreenFirstOfficer: return BlockFormat{BlockKind::kScreen, 0, kScreenVersion};
        // kDataSimAutopilot falls through, so it shares DataMcp's plain layout and format.
        case kDataSimAutopilot:
        case kDataMcp: return Plain<DataMcp>();
        case kDataFlightDirector: return Plain<DataFlightDirector>();
        case kDataAltitude: return Plain<DataAltitude>();
        case kDataRadioAltitude: return Plain<DataRadioAltitude>();
        case kDataYADCaptain:
        case kDataYADFirstOfficer: return Plain<DataYAD>();
        case kDataStandbyUnprovided: return Plain<DataStandbyPanel>();
        case kDataTraffic: return Plain<DataTraffic>();
        case kDataVerticalSpeed: return Plain<DataVerticalSpeed>();
        case kDataAngleOfAttack: return Plain<DataAngleOfAttack>();
        case kDataHeading: return Plain<DataHeading>();
        case kDataFlightPath: return Plain<DataFlightPath>();
        case kDataEngines: return Plain<DataEngines>();
        case kDataFlaps: return Plain<DataFlaps>();
        case kDataFlightControls: return Plain<DataFlightControls>();
        case kDataHydraulics: return Plain<DataHydraulics>();
        case kDataFuel: return Plain<DataFuel>();
        case kDataLandingGear: return Plain<DataLandingGear>();
        case kDataGpsPosition: return Plain<DataGpsPosition>();
        case kDataTrafficDensity: return Plain<DataTrafficDensity>();
        // Despite sharing a header with the receiver block, these two hold no text.
        case kDataRadioNav: return Plain<DataRadioNav>();
        case kDataTransponder: return Plain<DataTransponder>();
        // Written through its pointer by the flight management, which runs on the source only:
        // a display has no writer of its own for it.
        case kDataIrsPosition: return Plain<DataIrsPosition>();
        // These seven IDs share one content format and differ only by ID; the payload's own
        // decoder judges its length.
        case kDataFlightIdent:
        case kDataFma:
        case kDataAirData:
        case kDataPayload:
        case kDataNavReceiver:
        case kDataFailures:
        case kDataFlightManagement: return BlockFormat{BlockKind::kContent, 0, kContentVersion};
        case kDataNavDatabase: return BlockFormat{BlockKind::kDatabase, 0, kDatabaseVersion};
        default: return BlockFormat{};
    }
}

bool IsBridgedBlock(int32_t id) {
    return FormatOf(id).kind != BlockKind::kNone;
}

// A 0 result marks an ID as not writable; SetData refuses such IDs.
uint32_t WriteSizeOf(int32_t id) {
    switch (id) {
        case kDataPEXKeyCaptain:
        case kDataPEXKeyFirstOfficer: return sizeof(DataPEXKey);
        case kDataMcpCommand: return sizeof(DataMcpCommand);
        case kDataYADCommandCaptain:
        case kDataYADCommandFirstOfficer: return sizeof(DataYADCommand);
        case kDataBaroSet:
            // The assertion guarantees that DataBaroSet's bytes can be copied as they are, as
            // SetData does with every write.
            static_assert(std::is_trivially_copyable<DataBaroSet>::value, "write 19 travels byte for byte");
            return sizeof(DataBaroSet);
        case kDataDisplaySelect: return sizeof(DataDisplaySelect);
        default: return 0;
    }
}

// Copies the bytes as they lie in memory, so every scalar goes out in the host's byte order.
void ByteWriter::Raw(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void ByteWriter::Text(const std::string& text) {
    // Example: a 5000-character text writes the prefix 4096 and then its first 4096 bytes; the
    // last 904 characters are lost.
    size_t size = text.size() < kTextLimit ? text.size() : kTextLimit;
    U32(static_cast<uint32_t>(size));
    Raw(text.data(), size);
}

bool ByteReader::Raw(void* target, size_t count) {
    // The test is written as count > size - offset: offset never exceeds size, so the subtraction
    // cannot wrap. Example: size 10, offset 8, count 4 gives 4 > 2, so the read fails and offset
    // stays 8.
    if (count > size - offset) return false;
    std::memcpy(target, data + offset, count);
    offset += count;
    return true;
}

bool ByteReader::Text(std::string* text, size_t limit) {
    uint32_t length = 0;
    // Fails if the prefix cannot be read, exceeds limit or runs past the end. The text is only
    // assigned after all three checks pass.
    if (!U32(&length) || length > limit || length > size - offset) return false;
    text->assign(reinterpret_cast<const char*>(data + offset), length);
    offset += length;
    return true;
}

namespace {

// A line is three fixed arrays copied whole, then label and text as length-prefixed texts;
// DecodeLine reads the same five fields in the same order.
void EncodeLine(const DataPEXLine& line, ByteWriter& writer) {
    writer.Raw(line.smallFont, sizeof line.smallFont);
    writer.Raw(line.textColour, sizeof line.textColour);
    writer.Raw(line.backColour, sizeof line.backColour);
    writer.Text(line.label);
    writer.Text(line.text);
}

bool DecodeLine(ByteReader& reader, DataPEXLine* line) {
    return reader.Raw(line->smallFont, sizeof line->smallFont) &&
           reader.Raw(line->textColour, sizeof line->textColour) &&
           reader.Raw(line->backColour, sizeof line->backColour) && reader.Text(&line->label, kTextLimit) &&
           reader.Text(&line->text, kTextLimit);
}

}  // namespace

// Layout: result, every entry of screen.lines, the title line, the scratchpad, the page number and
// page count as unsigned 32-bit values, then one byte each for the exec and message lights.
void EncodeScreen(const DataPEX& screen, uint32_t result, Bytes& out) {
    ByteWriter writer(out);
    writer.U32(result);
    for (const DataPEXLine& line : screen.lines) EncodeLine(line, writer);
    EncodeLine(screen.titleLine, writer);
    writer.Text(screen.scratchpad);
    writer.U32(static_cast<uint32_t>(screen.pageNumber));
    writer.U32(static_cast<uint32_t>(screen.pageCount));
    writer.Raw(&screen.execLight, 1);
    writer.Raw(&screen.messageLight, 1);
}

// *result is written as soon as it is read, so a payload that fails later can still change it;
// *screen is only assigned once the whole payload parsed.
bool DecodeScreen(const uint8_t* data, size_t size, DataPEX* screen, uint32_t* result) {
    ByteReader reader(data, size);
    DataPEX decoded;
    uint32_t page = 0, count = 0;
    if (!reader.U32(result)) return false;
    for (DataPEXLine& line : decoded.lines)
        if (!DecodeLine(reader, &line)) return false;
    // AtEnd turns trailing bytes into a failure, so a payload longer than this layout expects is
    // refused rather than read in part.
    if (!DecodeLine(reader, &decoded.titleLine) || !reader.Text(&decoded.scratchpad, kTextLimit) ||
        !reader.U32(&page) || !reader.U32(&count) || !reader.Raw(&decoded.execLight, 1) ||
        !reader.Raw(&decoded.messageLight, 1) || !reader.AtEnd())
        return false;
    // Page number and count crossed as unsigned 32-bit values and are cast back to int32_t here.
    decoded.pageNumber = static_cast<int32_t>(page);
    decoded.pageCount = static_cast<int32_t>(count);
    *screen = std::move(decoded);
    return true;
}

namespace {

// A fix is a 32-bit presence flag of 0 or 1, followed, only when present, by ident, type, latitude
// and longitude as doubles, and the elevation in its own raw size.
void EncodeFix(const NavObject* fix, ByteWriter& writer) {
    uint32_t present = fix ? 1 : 0;
    writer.U32(present);
    if (!fix) return;
    writer.Text(fix->ident);
    writer.U32(fix->type);
    writer.F64(fix->latitude);
    writer.F64(fix->longitude);
    writer.Raw(&fix->elevation, sizeof fix->elevation);
}

bool DecodeFix(ByteReader& reader, RemoteFix* fix) {
    uint32_t present = 0;
    // A flag above 1 fails the decode. A present fix's ident is accepted only up to 64 characters.
    if (!reader.U32(&present) || present > 1) return false;
    fix->present = present == 1;
    // An absent fix leaves the remaining fields of *fix as they were.
    if (!fix->present) return true;
    return reader.Text(&fix->ident, 64) && reader.U32(&fix->type) && reader.F64(&fix->latitude) &&
           reader.F64(&fix->longitude) && reader.Raw(&fix->elevation, sizeof fix->elevation);
}

// Unlike a fix, a procedure's presence flag is a single byte; DecodeProcedure reads the same
// width.
void EncodeProcedure(const Procedure* procedure, ByteWriter& writer) {
    writer.U8(procedure ? 1 : 0);
    if (!procedure) return;
    writer.Text(procedure->name);
    writer.Text(procedure->runway);
}

bool DecodeProcedure(ByteReader& reader, RemoteProcedure* procedure) {
    uint8_t present = 0;
    if (!reader.U8(&present) || present > 1) return false;
    procedure->present = present == 1;
    return !procedure->present || (reader.Text(&procedure->name, 64) && reader.Text(&procedure->runway, 64));
}

// Fixed order: airport, departure runway, arrival runway, then the six procedure slots. A null
// pointer in any slot writes an absent marker.
void EncodeTerminal(const TerminalSelection& terminal, ByteWriter& writer) {
    EncodeFix(terminal.airport, writer);
    EncodeFix(terminal.departureRunway, writer);
    EncodeFix(terminal.arrivalRunway, writer);
    // The initializer list fixes the order sid, sidTransition, star, starTransition, approach,
    // approachTransition, which DecodeTerminal repeats.
    for (const Procedure* procedure : {terminal.sid, terminal.sidTransition, terminal.star, terminal.starTransition,
                                       terminal.approach, terminal.approachTransition})
        EncodeProcedure(procedure, writer);
}

bool DecodeTerminal(ByteReader& reader, RemoteTerminal* terminal) {
    if (!DecodeFix(reader, &terminal->airport) || !DecodeFix(reader, &terminal->departureRunway) ||
        !DecodeFix(reader, &terminal->arrivalRunway))
        return false;
    for (RemoteProcedure* procedure : {&terminal->sid, &terminal->sidTransition, &terminal->star,
                                       &terminal->starTransition, &terminal->approach, &terminal->approachTransition})
        if (!DecodeProcedure(reader, procedure)) return false;
    return true;
}

void EncodeRoute(const RouteImage& route, ByteWriter& writer) {
    EncodeTerminal(route.departure, writer);
    EncodeTerminal(route.arrival, writer);
    writer.Text(route.flightNumber);
    writer.Text(route.companyRoute);
    writer.U32(route.status);
    writer.U32(route.activeLegIndex);
    // Example: a route of 5000 legs writes the count 4096 and only the first 4096 legs.
    uint32_t count = route.legs.size() < kLegLimit ? static_cast<uint32_t>(route.legs.size()) : kLegLimit;
    writer.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const RouteLeg& leg = route.legs[i];
        EncodeFix(leg.fix, writer);
        writer.F32(leg.speedConstraint);
        writer.I32(leg.speedConstraintSource);
        writer.F32(leg.altitudeConstraint);
        writer.I32(leg.altitudeConstraintSource);
        writer.F32(leg.distance);
        writer.F32(leg.course);
        writer.I32(leg.altitudeRestriction);
        writer.F32(leg.altitudeLower);
        writer.F32(leg.altitudeUpper);
    }
}

bool DecodeRoute(ByteReader& reader, RemoteRoute* route) {
    uint32_t count = 0;
    // All header fields and the leg count are checked before any leg is read, so a count of 5000
    // fails before anything is appended.
    if (!DecodeTerminal(reader, &route->departure) || !DecodeTerminal(reader, &route->arrival) ||
        !reader.Text(&route->flightNumber, 64) || !reader.Text(&route->companyRoute, 64) ||
        !reader.U32(&route->status) || !reader.U32(&route->activeLegIndex) || !reader.U32(&count) || count > kLegLimit)
        return false;
    // Clearing first means decoding into a route that already holds legs does not append to them.
    route->legs.clear();
    for (uint32_t i = 0; i < count; ++i) {
        // A leg is built locally and pushed only once all ten of its fields read.
        RemoteLeg leg;
        if (!DecodeFix(reader, &leg.fix) || !reader.F32(&leg.speedConstraint) ||
            !reader.I32(&leg.speedConstraintSource) || !reader.F32(&leg.altitudeConstraint) ||
            !reader.I32(&leg.altitudeConstraintSource) || !reader.F32(&leg.distance) || !reader.F32(&leg.course) ||
            !reader.I32(&leg.altitudeRestriction) || !reader.F32(&leg.altitudeLower) || !reader.F32(&leg.altitudeUpper))
            return false;
        route->legs.push_back(std::move(leg));
    }
    return true;
}

}  // namespace

// Payload: result, then the modified route, then the active route, each written by EncodeRoute.
void EncodeRoutes(const RouteImage& modified, const RouteImage& active, uint32_t result, Bytes& out) {
    ByteWriter writer(out);
    writer.U32(result);
    EncodeRoute(modified, writer);
    EncodeRoute(active, writer);
}

bool DecodeRoutes(const uint8_t* data, size_t size, RemoteRoutes* routes) {
    ByteReader reader(data, size);
    RemoteRoutes decoded;
    // The result, both routes and AtEnd must all succeed before *routes is replaced.
    if (!reader.U32(&decoded.result) || !DecodeRoute(reader, &decoded.modified) ||
        !DecodeRoute(reader, &decoded.active) || !reader.AtEnd())
        return false;
    *routes = std::move(decoded);
    return true;
}

}  // namespace Bridge
