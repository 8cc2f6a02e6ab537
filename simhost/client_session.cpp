// Requests of one client: decoding each message, checking it against this client's own state,
// answering at once or on later frames, and exceptions for requests that cannot be served.
#include "simhost/client_session.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shared/debug/debug.h"
#include "simhost/sim_variables.h"
#include "simconnect/simconnect.h"

namespace SimHost {

using SimProtocol::Reader;
using SimProtocol::Writer;

namespace {

// Stamped as the object id of every data reply, and accepted alongside SIMCONNECT_OBJECT_ID_USER
// wherever a request names an object.
constexpr uint32_t kUserObjectId = 1;
// A real client (the cockpit's link) registers a few hundred variables in one definition and
// many small write definitions; these bounds leave it ample room and keep a client's tables
// near a megabyte.
constexpr size_t kMaxDefinitionEntries = 512;
// Counts distinct definition ids. An id that already exists can keep growing up to
// kMaxDefinitionEntries even when this limit is reached.
constexpr size_t kMaxDefinitions = 4096;
// Counts entries across all definitions. AddToDefinition raises totalEntries by one per entry, and
// ClearDataDefinition lowers it by the cleared definition's size, so only live entries count.
constexpr size_t kMaxTotalEntries = 16384;
// Counts distinct request ids. Re-sending an existing id replaces that request even at the limit.
constexpr size_t kMaxRequests = 4096;
// Limits distinct mapped event ids. Remapping an already mapped id is allowed at the limit.
constexpr size_t kMaxEvents = 4096;

// Relies on the fixed-size string types lying between STRING8 and STRING260 in the SimConnect
// enumeration; other types, numeric or not, give false.
bool IsText(uint32_t type) {
    return type >= SIMCONNECT_DATATYPE_STRING8 && type <= SIMCONNECT_DATATYPE_STRING260;
}

}  // namespace

// Gives 0 for any type not listed. AddToDefinition rejects such types, so every stored entry has a
// nonzero size, which WriteValue's size - 1 depends on.
size_t DataTypeSize(uint32_t type) {
    switch (type) {
    case SIMCONNECT_DATATYPE_INT32:
    case SIMCONNECT_DATATYPE_FLOAT32: return 4;
    case SIMCONNECT_DATATYPE_INT64:
    case SIMCONNECT_DATATYPE_FLOAT64:
    case SIMCONNECT_DATATYPE_STRING8: return 8;
    case SIMCONNECT_DATATYPE_STRING32: return 32;
    case SIMCONNECT_DATATYPE_STRING64: return 64;
    case SIMCONNECT_DATATYPE_STRING128: return 128;
    case SIMCONNECT_DATATYPE_STRING256: return 256;
    case SIMCONNECT_DATATYPE_STRING260: return 260;
    default: return 0;
    }
}

ClientSession::ClientSession(uint32_t clientId, Simulation& simulation, double fps, bool verbose)
    : id(clientId), sim(simulation), framesPerSecond(fps), verbose(verbose) {}

// The writer's finished frame is appended to the outbox, so replies leave in the order they were
// queued.
void ClientSession::Queue(Writer& writer) {
    const std::vector<uint8_t>& bytes = writer.Finish();
    outbox.insert(outbox.end(), bytes.begin(), bytes.end());
}

// The sendId is the client's own id for the failing request. In the calls below, index is the
// position of the offending argument counted after the handle, e.g. 4 for the datum type of
// AddToDataDefinition.
void ClientSession::Exception(uint32_t code, uint32_t sendId, uint32_t index) {
    Writer w(SimProtocol::kRecvException);
    w.U32(code);
    w.U32(sendId);
    w.U32(index);
    Queue(w);
}

void ClientSession::SendQuit() {
    Writer w(SimProtocol::kRecvQuit);
    Queue(w);
}

// Swapping hands over every event recorded so far and leaves the member empty, so each transmitted
// event is returned exactly once.
std::vector<std::pair<std::string, uint32_t>> ClientSession::TakeTransmitted() {
    std::vector<std::pair<std::string, uint32_t>> out;
    out.swap(transmitted);
    return out;
}

// A false result means the conversation itself is broken, with error set. Problems with one
// request become exceptions queued for the client while Handle still returns true. Handlers return
// without acting when a read failed, leaving the malformed-message report to the check after the
// switch.
bool ClientSession::Handle(const SimProtocol::Frame& frame, std::string& error) {
    Reader in(frame.payload);
    uint32_t sendId = frame.sendId;
    // Every kind, including close, is refused until an open has been accepted.
    if (!opened && frame.kind != SimProtocol::kOpen) {
        error = "first message is not an open request";
        return false;
    }
    bool ok = true;
    switch (frame.kind) {
    case SimProtocol::kOpen: {
        // The name is read before the duplicate check so a second open is refused whatever it
        // carries.
        name = in.Text();
        if (opened) {
            error = "second open request";
            return false;
        }
        opened = true;
        Log(kLogInfo, "simhost", "Client %u opened as \"%s\"", id, name.c_str());
        Writer w(SimProtocol::kRecvOpen);
        w.Text("Varnel simhost");
        for (uint32_t v : {3u, 4u, 22u, 0u, 3u, 4u, 0u, 0u}) w.U32(v);
        Queue(w);
        break;
    }
    case SimProtocol::kClose:
        // Only a flag is set; no reply is queued for a close.
        closing = true;
        break;
    case SimProtocol::kAddToDataDefinition: ok = AddToDefinition(in, sendId); break;
    case SimProtocol::kClearDataDefinition: {
        uint32_t def = in.U32();
        auto cleared = definitions.find(def);
        if (cleared != definitions.end()) {
            totalEntries -= cleared->second.size();
            definitions.erase(cleared);
        } else if (!in.Failed()) {
            Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 1);
        }
        break;
    }
    case SimProtocol::kRequestDataOnSimObject: ok = RequestData(in, sendId); break;
    case SimProtocol::kRequestDataOnSimObjectType: ok = RequestByType(in, sendId); break;
    case SimProtocol::kSetDataOnSimObject: ok = SetData(in, sendId); break;
    case SimProtocol::kMapClientEventToSimEvent: {
        uint32_t event = in.U32();
        std::string simEvent = in.Text();
        if (in.Failed()) break;
        if (eventNames.size() >= kMaxEvents && !eventNames.count(event)) {
            Exception(SIMCONNECT_EXCEPTION_TOO_MANY_REQUESTS, sendId, 1);
            break;
        }
        // Stored names are upper case, so PerformEvent receives upper-case names and
        // EventPerformed matches only an upper-case simEvent.
        for (char& c : simEvent) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        eventNames[event] = simEvent;
        if (verbose) Log(kLogInfo, "simhost", "Client %u maps event %u to %s", id, event, simEvent.c_str());
        break;
    }
    case SimProtocol::kTransmitClientEvent: ok = Transmit(in, sendId); break;
    case SimProtocol::kAddClientEventToNotificationGroup: {
        uint32_t group = in.U32();
        uint32_t event = in.U32();
        // The maskable flag is read to consume the frame and then dropped.
        in.U32();
        if (in.Failed()) break;
        if (!eventNames.count(event)) {
            Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 2);
            break;
        }
        // An event belongs to at most one group; adding it again moves it to the new group.
        eventGroups[event] = group;
        Log(kLogInfo, "simhost", "Client %u listens to %s in group %u", id, eventNames[event].c_str(), group);
        break;
    }
    case SimProtocol::kSetNotificationGroupPriority:
        in.U32();
        in.U32();
        break;
    case SimProtocol::kSubscribeToSystemEvent: ok = Subscribe(in, sendId); break;
    case SimProtocol::kUnsubscribeFromSystemEvent: {
        uint32_t event = in.U32();
        // Erasing an id that was never subscribed does nothing and raises no exception.
        if (!in.Failed()) subscriptions.erase(event);
        break;
    }
    case SimProtocol::kRequestSystemState: ok = SystemState(in, sendId); break;
    case SimProtocol::kWeatherRequestInterpolatedObservation: {
        uint32_t request = in.U32();
        float lat = in.F32(), lon = in.F32(), alt = in.F32();
        if (in.Failed()) break;
        Writer w(SimProtocol::kRecvWeatherObservation);
        w.U32(request);
        w.Text(sim.GetWeather().ObservationText(lat, lon, alt));
        Queue(w);
        break;
    }
    case SimProtocol::kWeatherRequestCloudState: ok = CloudState(in, sendId); break;
    case SimProtocol::kWeatherSetModeGlobal:
        sim.GetWeather().SetGlobalMode();
        break;
    case SimProtocol::kWeatherSetModeTheme: {
        std::string theme = in.Text();
        if (in.Failed()) break;
        if (sim.GetWeather().SetTheme(theme)) {
            Log(kLogInfo, "simhost", "Client %u set the weather theme \"%s\"", id, theme.c_str());
        } else {
            Log(kLogWarning, "simhost", "Client %u asked for an unknown weather theme \"%s\"", id, theme.c_str());
            Exception(SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED, sendId, 1);
        }
        break;
    }
    case SimProtocol::kWeatherSetObservation: {
        in.U32();
        std::string text = in.Text();
        if (in.Failed()) break;
        if (sim.GetWeather().SetObservation(text)) {
            Log(kLogInfo, "simhost", "Client %u set the weather \"%s\"", id, text.c_str());
        } else {
            Log(kLogWarning, "simhost", "Client %u sent an unreadable observation \"%s\"", id, text.c_str());
            Exception(SIMCONNECT_EXCEPTION_DATA_ERROR, sendId, 2);
        }
        break;
    }
    case SimProtocol::kRequestGroundInfo: ok = GroundInfo(in, sendId); break;
    case SimProtocol::kSetTrafficDensity: {
        uint32_t percent[5];
        for (uint32_t& p : percent) p = in.U32();
        uint32_t level = in.U32();
        in.U32();
        if (in.Failed()) break;
        sim.GetTraffic().SetDensity(percent, level);
        Log(kLogInfo, "simhost", "Client %u set traffic density %u %u %u %u %u level %u", id, percent[0], percent[1],
            percent[2], percent[3], percent[4], level);
        break;
    }
    case SimProtocol::kRequestTrafficDensity: {
        uint32_t request = in.U32();
        if (in.Failed()) break;
        Writer w(SimProtocol::kRecvTrafficDensity);
        w.U32(request);
        w.U32(6);
        for (int i = 0; i < 5; ++i) w.U32(sim.GetTraffic().Density()[i]);
        w.U32(sim.GetTraffic().AirportLevel());
        Queue(w);
        break;
    }
    default:
        error = "unexpected message kind " + std::to_string(frame.kind);
        return false;
    }
    // A handler can leave ok true and still have read too little; either way an error text is set
    // here unless the handler already set one.
    if (!ok || !in.Complete()) {
        if (error.empty()) error = "malformed message of kind " + std::to_string(frame.kind);
        return false;
    }
    return true;
}

// Every refusal here is an exception with a true result. The checks run in order: type, then table
// limits, then variable name, so a request with both a bad type and an unknown name reports only
// the type.
bool ClientSession::AddToDefinition(Reader& in, uint32_t sendId) {
    uint32_t def = in.U32();
    Entry e;
    e.datumName = in.Text();
    std::string unit = in.Text();
    e.type = in.U32();
    e.epsilon = in.F32();
    e.datumId = in.U32();
    if (in.Failed()) return true;  // reported as malformed by the caller
    auto it = definitions.find(def);
    // The entry's position if it were added: 0 for a new definition, else its current length. For
    // example, a definition already holding 512 entries gives 512 and is refused below.
    size_t index = it == definitions.end() ? 0 : it->second.size();
    if (DataTypeSize(e.type) == 0) {
        Exception(SIMCONNECT_EXCEPTION_INVALID_DATA_TYPE, sendId, 4);
        return true;
    }
    // A new definition needs room among the definition ids, an existing one room for another
    // entry, and both need room in the overall total.
    if ((it == definitions.end() && definitions.size() >= kMaxDefinitions) || index >= kMaxDefinitionEntries ||
        totalEntries >= kMaxTotalEntries) {
        Exception(SIMCONNECT_EXCEPTION_TOO_MANY_REQUESTS, sendId, 1);
        return true;
    }
    e.variable = FindVariable(e.datumName);
    if (e.variable == nullptr) {
        Log(kLogWarning, "simhost", "Client %u: unknown variable \"%s\"", id, e.datumName.c_str());
        Exception(SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED, sendId, 2);
        return true;
    }
    bool known = true;
    // Text variables keep no conversion. For a unit ConvertUnits does not know, the entry is still
    // added and a warning names the variable's own unit.
    if (!e.variable->text) e.conversion = ConvertUnits(e.variable->unit, unit, &known);
    if (!known && !e.variable->text) {
        Log(kLogWarning, "simhost", "Client %u: unit \"%s\" of \"%s\" taken as \"%s\"", id, unit.c_str(),
            e.datumName.c_str(), e.variable->unit.c_str());
    }
    // Indexing creates the definition on its first entry.
    definitions[def].push_back(e);
    ++totalEntries;
    if (verbose) Log(kLogInfo, "simhost", "Client %u definition %u += %s", id, def, e.datumName.c_str());
    return true;
}

bool ClientSession::RequestData(Reader& in, uint32_t sendId) {
    Request r;
    r.requestId = in.U32();
    r.defineId = in.U32();
    r.objectId = in.U32();
    r.period = in.U32();
    r.flags = in.U32();
    in.U32();  // origin
    r.interval = in.U32();
    r.limit = in.U32();
    if (in.Failed()) return true;
    // Cancelling needs neither a known definition nor a known request id and is never reported.
    if (r.period == SIMCONNECT_PERIOD_NEVER) {
        requests.erase(r.requestId);
        return true;
    }
    if (!definitions.count(r.defineId)) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 2);
        return true;
    }
    if (r.objectId != SIMCONNECT_OBJECT_ID_USER && r.objectId != kUserObjectId) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 3);
        return true;
    }
    if (requests.size() >= kMaxRequests && !requests.count(r.requestId)) {
        Exception(SIMCONNECT_EXCEPTION_TOO_MANY_REQUESTS, sendId, 1);
        return true;
    }
    Log(kLogInfo, "simhost", "Client %u requests definition %u (%zu fields) as request %u, period %u, flags %u", id,
        r.defineId, definitions[r.defineId].size(), r.requestId, r.period, r.flags);
    // A fresh Request replaces any earlier one with the same id, so its frame count, sent count
    // and last values start again from their defaults.
    requests[r.requestId] = r;
    return true;
}

// Text variables read as 0. The same entry conversion is applied whether the value comes from the
// user aircraft or from traffic.
double ClientSession::Number(const Entry& e, const TrafficAircraft* traffic) const {
    if (e.variable->text) return 0.0;
    // Traffic values come in the variables' own units too, so both convert alike.
    double raw = traffic != nullptr ? TrafficValue(e.datumName, *traffic) : e.variable->get(sim);
    return e.conversion.Apply(raw);
}

// Numeric variables are formatted with %g after conversion, so a text field can still carry a
// number.
std::string ClientSession::Text(const Entry& e) const {
    if (e.variable->text) return e.variable->getText(sim);
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%g", e.conversion.Apply(e.variable->get(sim)));
    return buffer;
}

// Out-of-range numbers are clamped and NaN or infinity become 0. For example, 3e9 as INT32 is
// written as 2147483647. INT64 values are written as two 32-bit words, low word first.
void ClientSession::WriteValue(Writer& w, const Entry& e, double number, const std::string& text) const {
    switch (e.type) {
    case SIMCONNECT_DATATYPE_INT32: {
        double v = std::isfinite(number) ? std::clamp(number, -2147483648.0, 2147483647.0) : 0.0;
        w.I32(static_cast<int32_t>(v));
        break;
    }
    case SIMCONNECT_DATATYPE_INT64: {
        double v = std::isfinite(number) ? std::clamp(number, -9.2e18, 9.2e18) : 0.0;
        int64_t i = static_cast<int64_t>(v);
        w.U32(static_cast<uint32_t>(i));
        w.U32(static_cast<uint32_t>(static_cast<uint64_t>(i) >> 32));
        break;
    }
    case SIMCONNECT_DATATYPE_FLOAT32: w.F32(static_cast<float>(number)); break;
    case SIMCONNECT_DATATYPE_FLOAT64: w.F64(number); break;
    default: {
        // Text is cut to size - 1 bytes and zero-padded, so the field always ends in a zero byte.
        // For example, "ABCDEFGHIJ" in a STRING8 field is sent as "ABCDEFG" plus a zero.
        size_t size = DataTypeSize(e.type);
        std::vector<uint8_t> field(size, 0);
        std::memcpy(field.data(), text.data(), std::min(text.size(), size - 1));
        w.Bytes(field.data(), size);
        break;
    }
    }
}

// Returns whether a frame was queued. force sends even under the changed-only flag; it is used for
// one-shot requests.
bool ClientSession::SendObjectData(Request& r, bool force) {
    auto def = definitions.find(r.defineId);
    if (def == definitions.end()) return false;
    const std::vector<Entry>& entries = def->second;
    bool tagged = (r.flags & SIMCONNECT_DATA_REQUEST_FLAG_TAGGED) != 0;
    bool changedOnly = (r.flags & SIMCONNECT_DATA_REQUEST_FLAG_CHANGED) != 0 && !force;
    // When the definition has grown or shrunk since the last send, the remembered values are reset
    // and every field counts as changed once more.
    if (r.lastNumbers.size() != entries.size()) {
        r.lastNumbers.assign(entries.size(), 0.0);
        r.lastTexts.assign(entries.size(), std::string());
        r.sentOnce = false;
    }
    Writer w(SimProtocol::kRecvSimObjectData);
    // Reply header words: request, object, definition, flags, two zero words, then a count
    // placeholder that is filled in after the fields are written.
    for (uint32_t v : {r.requestId, kUserObjectId, r.defineId, r.flags, 0u, 0u}) w.U32(v);
    size_t countAt = w.PayloadSize();
    w.U32(0);
    uint32_t count = 0;
    bool anyChanged = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        bool text = IsText(e.type);
        double number = text ? 0.0 : Number(e, nullptr);
        // FLOAT32 values are rounded to float before comparing, so differences the client could
        // never see do not count as changes.
        if (!text && e.type == SIMCONNECT_DATATYPE_FLOAT32) number = static_cast<float>(number);
        std::string textValue = text ? Text(e) : std::string();
        // A number changes when it moves by more than the entry's epsilon or when it goes to or
        // from NaN. For example, with epsilon 0.5, a value going from 100 to 100.4 is unchanged
        // and 100.6 is changed.
        bool changed = !r.sentOnce ||
                       (text ? textValue != r.lastTexts[i]
                             : (std::isnan(number) != std::isnan(r.lastNumbers[i]) ||
                                std::fabs(number - r.lastNumbers[i]) > e.epsilon));
        if (changed) {
            anyChanged = true;
            r.lastNumbers[i] = number;
            r.lastTexts[i] = textValue;
        }
        // Only tagged replies drop unchanged fields; an untagged changed-only reply still sends
        // every field whenever any one of them changed.
        if (tagged && changedOnly && !changed) continue;
        if (tagged) w.U32(e.datumId);
        WriteValue(w, e, number, textValue);
        ++count;
    }
    // The baseline counts as sent even when the frame is suppressed below, so later sends compare
    // against these values.
    r.sentOnce = true;
    if (changedOnly && !anyChanged) return false;
    if (tagged && count == 0) return false;
    // The entry count lives inside the payload; patch it in place.
    std::vector<uint8_t> bytes = w.Finish();
    // The count sits at the header size plus its offset in the payload, written low byte first
    // like the other words.
    size_t at = SimProtocol::kHeaderSize + countAt;
    bytes[at] = static_cast<uint8_t>(count);
    bytes[at + 1] = static_cast<uint8_t>(count >> 8);
    bytes[at + 2] = static_cast<uint8_t>(count >> 16);
    bytes[at + 3] = static_cast<uint8_t>(count >> 24);
    outbox.insert(outbox.end(), bytes.begin(), bytes.end());
    // Only frames actually queued count toward the request's limit.
    ++r.sent;
    return true;
}

// Counts one frame per call. A request is due after interval + 1 frames, or, per second, after
// max(1, fps) × (interval + 1) frames. For example, at 30 fps with interval 2 it sends every 90
// frames.
void ClientSession::AfterFrame() {
    for (auto it = requests.begin(); it != requests.end();) {
        Request& r = it->second;
        ++r.framesWaited;
        // The 64-bit arithmetic keeps interval + 1 from wrapping when the interval is the largest
        // DWORD.
        uint64_t every = r.period == SIMCONNECT_PERIOD_SECOND
                             ? static_cast<uint64_t>(std::max(1.0, framesPerSecond)) * (r.interval + 1ull)
                             : r.interval + 1ull;
        bool due = r.period == SIMCONNECT_PERIOD_ONCE || r.framesWaited >= every;
        if (due) {
            r.framesWaited = 0;
            SendObjectData(r, r.period == SIMCONNECT_PERIOD_ONCE);
        }
        // One-shot requests are removed after their single forced send, and limited ones once sent
        // reaches limit; a limit of 0 never ends. A request whose definition was cleared stays and
        // sends nothing.
        bool done = r.period == SIMCONNECT_PERIOD_ONCE || (r.limit > 0 && r.sent >= r.limit);
        it = done ? requests.erase(it) : std::next(it);
    }
}

bool ClientSession::SetData(Reader& in, uint32_t sendId) {
    uint32_t defineId = in.U32(), objectId = in.U32(), flags = in.U32(), arrayCount = in.U32(), unitSize = in.U32();
    if (in.Failed()) return true;
    // The record length is everything left in the frame; the declared array count and unit size
    // are not used.
    size_t bytes = in.Remaining();
    const uint8_t* data = in.Bytes(bytes);
    auto def = definitions.find(defineId);
    if (def == definitions.end()) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 1);
        return true;
    }
    if (objectId != SIMCONNECT_OBJECT_ID_USER && objectId != kUserObjectId) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 2);
        return true;
    }
    (void)arrayCount;
    (void)unitSize;
    Reader values(data, bytes);
    bool tagged = (flags & SIMCONNECT_DATA_SET_FLAG_TAGGED) != 0;
    const std::vector<Entry>& entries = def->second;
    // Decode everything first: a short or bad record changes nothing.
    std::vector<std::pair<const Entry*, std::pair<double, std::string>>> decoded;
    // Untagged data holds one value per entry, in definition order. Tagged data is a sequence of
    // datum id and value pairs; the byte count is only an upper bound, and the loop also ends when
    // the data runs out.
    size_t count = tagged ? bytes : entries.size();
    for (size_t i = 0; i < count && values.Remaining() > 0; ++i) {
        const Entry* e = nullptr;
        if (tagged) {
            uint32_t datum = values.U32();
            // If several entries share a datum id, the last one matching is used.
            for (const Entry& candidate : entries) {
                if (candidate.datumId == datum) e = &candidate;
            }
            // An unknown datum id aborts the whole set before any value is applied.
            if (e == nullptr) {
                Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 6);
                return true;
            }
        } else {
            e = &entries[i];
        }
        double number = 0.0;
        std::string text;
        switch (e->type) {
        case SIMCONNECT_DATATYPE_INT32: number = values.I32(); break;
        case SIMCONNECT_DATATYPE_INT64: {
            uint64_t low = values.U32(), high = values.U32();
            number = static_cast<double>(static_cast<int64_t>(low | (high << 32)));
            break;
        }
        case SIMCONNECT_DATATYPE_FLOAT32: number = values.F32(); break;
        case SIMCONNECT_DATATYPE_FLOAT64: number = values.F64(); break;
        default: {
            const uint8_t* field = values.Bytes(DataTypeSize(e->type));
            // The text ends at the first zero byte or at the field size, whichever comes first.
            if (field != nullptr) text.assign(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), DataTypeSize(e->type)));
            break;
        }
        }
        // A value cut short is not kept, and the check after the loop then reports a size error.
        if (values.Failed()) break;
        decoded.push_back({e, {number, text}});
    }
    // Untagged data with fewer values than entries is refused. Bytes beyond the last entry are
    // left unread and ignored.
    if (values.Failed() || (!tagged && decoded.size() < entries.size())) {
        Exception(SIMCONNECT_EXCEPTION_INVALID_DATA_SIZE, sendId, 6);
        return true;
    }
    for (const auto& item : decoded) {
        const Entry& e = *item.first;
        const SimVariable& v = *e.variable;
        if (v.text) {
            if (v.setText) v.setText(sim, item.second.second);
            continue;
        }
        // A read-only variable or a non-finite value raises its own exception, but the other
        // decoded values are still applied.
        if (!v.set || !std::isfinite(item.second.first)) {
            Exception(SIMCONNECT_EXCEPTION_DATA_ERROR, sendId, 6);
            continue;
        }
        // Back from the client's unit into the variable's own.
        double scale = e.conversion.scale != 0.0 ? e.conversion.scale : 1.0;
        v.set(sim, (item.second.first - e.conversion.offset) / scale);
    }
    if (verbose) Log(kLogInfo, "simhost", "Client %u set %zu values of definition %u", id, decoded.size(), defineId);
    return true;
}

bool ClientSession::Transmit(Reader& in, uint32_t sendId) {
    // The later group and flag words are read only to consume the frame.
    in.U32();  // object: always the user aircraft
    uint32_t event = in.U32(), data = in.U32();
    in.U32();
    in.U32();
    if (in.Failed()) return true;
    auto it = eventNames.find(event);
    if (it == eventNames.end()) {
        Exception(SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID, sendId, 2);
        return true;
    }
    if (!sim.PerformEvent(it->second, data) && verbose) {
        Log(kLogInfo, "simhost", "Client %u sent %s, which the aircraft ignores", id, it->second.c_str());
    }
    if (verbose) Log(kLogInfo, "simhost", "Client %u event %s %d", id, it->second.c_str(), static_cast<int32_t>(data));
    // The event is recorded whether or not the aircraft acted on it, for TakeTransmitted to hand
    // over.
    transmitted.emplace_back(it->second, data);
    return true;
}

// Queues one event message per event id in a group whose mapped name equals simEvent, carrying the
// group id, the event id and the data. An event that is mapped but in no group gets nothing.
void ClientSession::EventPerformed(const std::string& simEvent, uint32_t data) {
    for (const auto& group : eventGroups) {
        auto name = eventNames.find(group.first);
        if (name == eventNames.end() || name->second != simEvent) continue;
        Writer w(SimProtocol::kRecvEvent);
        w.U32(group.second);
        w.U32(group.first);
        w.U32(data);
        Queue(w);
    }
}

bool ClientSession::Subscribe(Reader& in, uint32_t sendId) {
    uint32_t event = in.U32();
    std::string system = in.Text();
    if (in.Failed()) return true;
    static const char* const known[] = {"Pause", "Paused", "Unpaused", "AircraftLoaded", "Sim", "SimStart", "SimStop"};
    for (const char* k : known) {
        // The name is matched without regard to case but stored in the spelling listed here, so
        // Notify can compare names exactly. Subscribing the same event id again replaces its name.
        if (strcasecmp(system.c_str(), k) == 0) {
            subscriptions[event] = k;
            Log(kLogInfo, "simhost", "Client %u subscribes to \"%s\"", id, k);
            // As the simulator does, "Pause" answers at once with the current state, so a client
            // connecting to a running simulation need not wait for the next pause to know it.
            if (strcasecmp(k, "Pause") == 0) {
                Writer w(SimProtocol::kRecvEvent);
                w.U32(SIMCONNECT_UNUSED);
                w.U32(event);
                w.U32(sim.Paused() ? 1 : 0);
                Queue(w);
            }
            return true;
        }
    }
    Exception(SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED, sendId, 2);
    return true;
}

// Paused and Unpaused are derived from a Pause notice with data 1 or 0, and SimStart and SimStop
// likewise from Sim. For example, Pause with data 1 reaches subscribers of Pause and Paused but
// not Unpaused. AircraftLoaded uses the message kind that carries a file name.
void ClientSession::Notify(const SystemNotice& notice) {
    for (const auto& s : subscriptions) {
        const std::string& wanted = s.second;
        uint32_t data = notice.data;
        bool match = wanted == notice.name;
        if (notice.name == "Pause" && ((wanted == "Paused" && data == 1) || (wanted == "Unpaused" && data == 0))) match = true;
        if (notice.name == "Sim" && ((wanted == "SimStart" && data == 1) || (wanted == "SimStop" && data == 0))) match = true;
        if (!match) continue;
        if (notice.name == "AircraftLoaded") {
            Writer w(SimProtocol::kRecvEventFilename);
            w.U32(SIMCONNECT_UNUSED);
            w.U32(s.first);
            w.U32(data);
            w.Text(notice.fileName);
            Queue(w);
        } else {
            Writer w(SimProtocol::kRecvEvent);
            w.U32(SIMCONNECT_UNUSED);
            w.U32(s.first);
            w.U32(data);
            Queue(w);
        }
    }
}

bool ClientSession::SystemState(Reader& in, uint32_t sendId) {
    uint32_t request = in.U32();
    std::string state = in.Text();
    if (in.Failed()) return true;
    // The reply holds the request id, an integer, a float and a text field. Each known state fills
    // all three, and any other name queues no reply but raises an exception instead.
    Writer w(SimProtocol::kRecvSystemState);
    w.U32(request);
    if (strcasecmp(state.c_str(), "AircraftLoaded") == 0) {
        w.U32(0);
        w.F32(0);
        w.Text(sim.AircraftPath());
    } else if (strcasecmp(state.c_str(), "Sim") == 0) {
        w.U32(sim.Running() ? 1 : 0);
        w.F32(0);
        w.Text("");
    } else if (strcasecmp(state.c_str(), "DialogMode") == 0) {
        w.U32(0);
        w.F32(0);
        w.Text("");
    } else if (strcasecmp(state.c_str(), "FlightLoaded") == 0) {
        w.U32(0);
        w.F32(0);
        w.Text("Flights/Varnel.FLT");
    } else {
        Exception(SIMCONNECT_EXCEPTION_NAME_UNRECOGNIZED, sendId, 2);
        return true;
    }
    if (verbose) Log(kLogInfo, "simhost", "Client %u asks for the \"%s\" state", id, state.c_str());
    Queue(w);
    return true;
}

}  // namespace SimHost
