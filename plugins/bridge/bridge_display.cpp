/*
 * Runs the display side of the bridge. A receiver thread collects blocks from the link and keeps
 * only the newest message per block ID under incomingLock, decoding acknowledgements apart. Step,
 * called by the owner, swaps those messages out, judges from the last-heard time whether the
 * source counts as alive, applies or drops the blocks in per-ID slots that GetData serves, trims
 * acknowledged writes and calls SendWrites. SetData queues writes with this run's origin and a
 * rising sequence, and SendWrites publishes them in order until they are acknowledged. Fixes,
 * procedures and databases rebuilt for readers are kept, so objects already handed out are not
 * freed when newer ones arrive.
 */
#include "plugins/bridge/bridge_display.h"

#include <cstring>
#include <functional>
#include <random>
#include <string_view>

#include "plugins/bridge/database_codec.h"
#include "shared/debug/debug.h"
#include "varnel/airport.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_routes.h"
#include "varnel/runway.h"
#include "varnel/waypoint.h"

namespace Bridge {

namespace {
// Writes kept for a source that is away; beyond it the oldest goes (logged).
constexpr size_t kWriteLimit = 4096;

// Two random 32-bit draws are mixed with the clock, so two displays, or two runs of one, are
// unlikely to share an origin. A zero result is mapped to 1, so the origin is never zero.
uint64_t NewOrigin() {
    std::random_device device;
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return value ? value : 1;
}

// Any ID other than the captain's screen maps to index 1.
int ScreenIndex(int32_t id) {
    return id == kDataPEXScreenCaptain ? 0 : 1;
}
}  // namespace

BridgeDisplay::~BridgeDisplay() {
    Stop();
}

// Sets each configured slot's format. IDs outside 0 to kDataIdCount - 1 are skipped, and
// unconfigured IDs keep kind kNone, so GetData refuses them.
bool BridgeDisplay::Start(const BridgeSettings& configured) {
    settings = configured;
    for (int32_t id : settings.blocks) {
        if (id < 0 || id >= kDataIdCount) continue;
        Slot& slot = slots[id];
        slot.format = FormatOf(id);
        // Plain buffers are zeroed uint64_t words, giving 8-byte alignment. Example: layoutSize 20
        // gives (20 + 7) / 8 = 3 words, 24 bytes, of which 20 are used.
        if (slot.format.kind == BlockKind::kPlain) slot.plain.reset(new uint64_t[(slot.format.layoutSize + 7) / 8]());
    }
    origin = NewOrigin();
    lostSince = std::chrono::steady_clock::now();
    // If the link fails to open, no receiver thread starts and false is returned, with the slots
    // and origin already set.
    if (!link.Open(settings, false)) return false;
    receiver = std::thread([this] { Receive(); });
    Log(kLogInfo, "Bridge", "Display on DDS domain %d, %zu blocks", settings.domain, settings.blocks.size());
    return true;
}

void BridgeDisplay::Stop() {
    link.Stop();
    // The receiver is joined before the link is closed, so that thread never uses a closed link.
    if (receiver.joinable()) receiver.join();
    link.Close();
}

void BridgeDisplay::SetArrivalHook(void (*hook)(const BlockMessage&, void*), void* context) {
    std::lock_guard<std::mutex> guard(incomingLock);
    arrivalHook = hook;
    arrivalContext = context;
}

void BridgeDisplay::Receive() {
    std::vector<BlockMessage> taken;
    while (link.Wait(100)) {
        taken.clear();
        link.TakeBlocks(taken);
        std::lock_guard<std::mutex> guard(incomingLock);
        // lastHeard moves only when something arrived; Step measures the source's liveness from
        // it.
        if (!taken.empty()) lastHeard = std::chrono::steady_clock::now();
        for (BlockMessage& message : taken) {
            // The hook sees every message, acknowledgements included, while incomingLock is held,
            // so it must not call SetArrivalHook, which takes the same lock.
            if (arrivalHook) arrivalHook(message, arrivalContext);
            if (message.id == kAckBlockId) {
                WriteAck ack;
                // An acknowledgement that fails to decode is dropped; a valid one replaces any
                // that Step has not yet taken.
                if (DecodeAck(message.payload.data(), message.payload.size(), &ack)) {
                    latestAck = std::move(ack);
                    ackArrived = true;
                }
                continue;
            }
            // Keyed by ID, so a newer sample replaces one Step has not yet applied.
            incoming[message.id] = std::move(message);
        }
    }
}

void BridgeDisplay::Apply(BlockMessage& message) {
    if (message.id < 0 || message.id >= kDataIdCount) return;
    Slot& slot = slots[message.id];
    if (slot.format.kind == BlockKind::kNone) return;
    // An empty payload withdraws the block: GetData then refuses it until a full payload arrives.
    if (message.payload.empty()) {
        slot.provided = false;
        return;
    }
    if (message.version != slot.format.version || message.layoutSize != slot.format.layoutSize) {
        Log(kLogWarning, "Bridge", "Block %d in layout %u/%u, this build reads %u/%u; ignored", message.id,
            message.layoutSize, message.version, slot.format.layoutSize, slot.format.version);
        slot.provided = false;
        return;
    }
    switch (slot.format.kind) {
        case BlockKind::kPlain:
            // A size mismatch returns without touching provided or the bytes already held.
            if (message.payload.size() != slot.format.layoutSize) return;
            // GetData hands out slot.plain itself, so this copy changes in place what readers
            // already point at.
            std::memcpy(slot.plain.get(), message.payload.data(), slot.format.layoutSize);
            slot.provided = true;
            break;
        case BlockKind::kScreen: {
            DataPEX screen;
            uint32_t result = 0;
            if (!DecodeScreen(message.payload.data(), message.payload.size(), &screen, &result)) return;
            // contentLock guards screens, screenResults and routes against GetData, which takes
            // the same lock to copy them.
            std::lock_guard<std::mutex> guard(contentLock);
            screens[ScreenIndex(message.id)] = std::move(screen);
            screenResults[ScreenIndex(message.id)] = result;
            slot.provided = true;
            break;
        }
        case BlockKind::kRoutes: {
            RemoteRoutes decoded;
            if (!DecodeRoutes(message.payload.data(), message.payload.size(), &decoded)) return;
            std::lock_guard<std::mutex> guard(contentLock);
            routes = std::move(decoded);
            slot.provided = true;
            break;
        }
        case BlockKind::kContent:
            // A refused content payload leaves provided as it was.
            if (!content.Apply(message.id, message.payload.data(), message.payload.size())) {
                Log(kLogWarning, "Bridge", "Block %d refused: damaged or beyond its limits", message.id);
                return;
            }
            slot.provided = true;
            break;
        case BlockKind::kDatabase: ApplyDatabase(message); break;
        case BlockKind::kNone: break;
    }
}

void BridgeDisplay::ApplyDatabase(const BlockMessage& message) {
    Slot& slot = slots[kDataNavDatabase];
    // A source that starts again sends the same database: keep the one readers already have.
    const size_t hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(message.payload.data()), message.payload.size()));
    // Example: the same payload arriving twice skips DecodeDatabase the second time. A matching
    // hash with no database loaded still decodes.
    if (database.load() && hash == databaseHash) {
        slot.provided = true;
        return;
    }
    std::unique_ptr<RemoteDatabase> decoded = DecodeDatabase(message.payload.data(), message.payload.size());
    if (!decoded) {
        Log(kLogWarning, "Bridge", "Navigation database of %zu bytes refused", message.payload.size());
        return;
    }
    Log(kLogInfo, "Bridge", "Navigation database %s with %zu objects", decoded->databaseId.c_str(),
        decoded->GetObjects().size());
    databaseHash = hash;
    // The atomic lets GetData load the current database without taking a lock.
    database = decoded.get();
    content.SetDatabase(decoded.get());
    // The database readers had stays: they may hold its objects.
    databases.push_back(std::move(decoded));
    slot.provided = true;
}

void BridgeDisplay::DropAll() {
    for (Slot& slot : slots) slot.provided = false;
}

void BridgeDisplay::Step() {
    // arrived, alive and the acknowledgement are all taken in one locked section, so the liveness
    // test and the blocks applied belong to the same moment.
    std::map<int32_t, BlockMessage> arrived;
    bool alive;
    WriteAck ack;
    bool newAck;
    {
        std::lock_guard<std::mutex> guard(incomingLock);
        // The swap empties incoming at once, so the receiver keeps filling it while the blocks are
        // applied without the lock.
        arrived.swap(incoming);
        // A source never heard, with lastHeard still at its default, is not alive. Otherwise alive
        // means heard within timeoutSeconds: with 2.0 seconds, a last sample 2.5 seconds old
        // counts as lost.
        alive = lastHeard != std::chrono::steady_clock::time_point() &&
                std::chrono::steady_clock::now() - lastHeard < std::chrono::duration<double>(settings.timeoutSeconds);
        newAck = ackArrived;
        ackArrived = false;
        if (newAck) ack = latestAck;
    }
    if (alive) {
        if (!sourceAlive) Log(kLogInfo, "Bridge", "Source present");
        sourceAlive = true;
        for (auto& entry : arrived) Apply(entry.second);
    } else if (sourceAlive) {
        // Nothing heard for the time-out: the source's values are stale.
        Log(kLogWarning, "Bridge", "Source lost; its blocks are no longer provided");
        sourceAlive = false;
        DropAll();
    } else if (!arrived.empty()) {
        // Samples can come before the writer counts as alive: keep them for then.
        std::lock_guard<std::mutex> guard(incomingLock);
        // emplace keeps any entry the receiver stored meanwhile, so a newer sample for the same ID
        // is not replaced by this older one.
        for (auto& entry : arrived) incoming.emplace(entry.first, std::move(entry.second));
    }
    if (newAck) {
        std::lock_guard<std::mutex> guard(writeLock);
        if (ack.incarnation != sourceIncarnation) {
            // Another run of the source: what it never acknowledged goes again.
            sourceIncarnation = ack.incarnation;
            sent = 0;
        }
        // Only the count for this display's own origin matters; an acknowledgement without it
        // removes nothing.
        auto applied = ack.applied.find(origin);
        while (applied != ack.applied.end() && !unacknowledged.empty() &&
               unacknowledged.front().sequence <= applied->second) {
            unacknowledged.pop_front();
            // sent counts writes from the front of the queue, so removing a front write that had
            // gone out lowers it by one.
            if (sent > 0) --sent;
            ackProgress = std::chrono::steady_clock::now();
        }
    }
    // Runs on every Step, not only after an acknowledgement, so queued writes and resends go out
    // as soon as the source can take them.
    SendWrites();
}

void BridgeDisplay::SendWrites() {
    std::lock_guard<std::mutex> guard(writeLock);
    // Nothing goes before a source can take it: a write to nobody would be lost.
    if (!sourceAlive || link.WriteReaders() == 0 || sourceIncarnation == 0) return;
    // A reader matched just after a write went out never gets it (volatile), and the source
    // keeps what follows waiting for it: without progress, everything goes again.
    const auto now = std::chrono::steady_clock::now();
    // Example: with timeoutSeconds 4, if 2 seconds pass with writes out and no front write
    // acknowledged, sent returns to 0 and everything is published again.
    if (sent > 0 && now - ackProgress > std::chrono::duration<double>(settings.timeoutSeconds / 2.0)) sent = 0;
    // The progress clock restarts whenever nothing is out, so the wait is measured from the first
    // send of a round.
    if (sent == 0) ackProgress = now;
    while (sent < unacknowledged.size()) {
        WriteMessage& message = unacknowledged[sent];
        // Each message carries the sequence of the oldest write this display still holds.
        message.floor = unacknowledged.front().sequence;
        // A failed publish ends the round there; the rest go out in order on a later call, so no
        // write is sent past an unsent one.
        if (!link.PublishWrite(message)) break;
        ++sent;
    }
}

size_t BridgeDisplay::UnacknowledgedWrites() {
    std::lock_guard<std::mutex> guard(writeLock);
    return unacknowledged.size();
}

// Copies exactly WriteSizeOf(id) bytes, so the caller's buffer must hold at least that many.
bool BridgeDisplay::SetData(int32_t id, const void* payload) {
    uint32_t size = WriteSizeOf(id);
    if (size == 0 || !payload) return false;
    WriteMessage message;
    message.id = id;
    const uint8_t* bytes = static_cast<const uint8_t*>(payload);
    message.payload.assign(bytes, bytes + size);
    std::lock_guard<std::mutex> guard(writeLock);
    message.origin = origin;
    // Sequences are taken under writeLock, so they rise by one per write in queue order.
    message.sequence = nextSequence++;
    // At 4096 waiting writes the oldest is dropped even if it was sent, and sent is lowered
    // because it counted that entry.
    if (unacknowledged.size() >= kWriteLimit) {
        Log(kLogWarning, "Bridge", "Write queue full; write %d dropped", unacknowledged.front().id);
        unacknowledged.pop_front();
        if (sent > 0) --sent;
    }
    unacknowledged.push_back(std::move(message));
    return true;
}

// Fixes are shared by ident, type and exact position, so a place named in several legs yields the
// same object each time.
NavObject* BridgeDisplay::FixFor(const RemoteFix& fix, NavObjectClass kind) {
    if (!fix.present) return nullptr;
    auto key = std::make_tuple(fix.ident, fix.type, fix.latitude, fix.longitude);
    auto found = fixes.find(key);
    // A cached object is reused only when its class matches the kind asked for; otherwise a new
    // object of that kind takes the key.
    if (found != fixes.end() && found->second->objectClass == kind) return found->second.get();
    std::unique_ptr<NavObject> object;
    if (kind == NavObjectClass::kAirport)
        object = std::make_unique<Airport>();
    else if (kind == NavObjectClass::kRunway)
        object = std::make_unique<Runway>();
    else
        object = std::make_unique<Waypoint>();
    object->ident = fix.ident;
    object->type = fix.type;
    object->latitude = fix.latitude;
    object->longitude = fix.longitude;
    object->elevation = fix.elevation;
    NavObject* result = object.get();
    if (found != fixes.end()) {
        // Same place, other kind: the object handed out before stays with its readers.
        retired.push_back(std::move(found->second));
        found->second = std::move(object);
    } else {
        fixes.emplace(key, std::move(object));
    }
    return result;
}

// The key includes the transition's name and runway, so one procedure with two different
// transitions becomes two objects, each holding only its own transition.
Procedure* BridgeDisplay::ProcedureFor(const RemoteProcedure& remote, const RemoteProcedure* transition) {
    if (!remote.present) return nullptr;
    const bool withTransition = transition && transition->present;
    auto key = std::make_tuple(remote.name, remote.runway, withTransition ? transition->name : std::string(),
                               withTransition ? transition->runway : std::string());
    auto found = procedures.find(key);
    if (found == procedures.end()) {
        // Names only: the legs stay with the source's flight management.
        auto procedure = std::make_unique<Procedure>();
        procedure->name = remote.name;
        procedure->runway = remote.runway;
        if (withTransition) {
            Procedure leg;
            leg.name = transition->name;
            leg.runway = transition->runway;
            procedure->transitions.push_back(std::move(leg));
        }
        // Nothing here erases entries, so the returned pointer, and a pointer to its
        // transitions[0], keep naming the same object on later calls.
        found = procedures.emplace(key, std::move(procedure)).first;
    }
    return found->second.get();
}

void BridgeDisplay::FillTerminal(const RemoteTerminal& remote, TerminalSelection* selection) {
    selection->airport = static_cast<Airport*>(FixFor(remote.airport, NavObjectClass::kAirport));
    selection->departureRunway = static_cast<Runway*>(FixFor(remote.departureRunway, NavObjectClass::kRunway));
    selection->arrivalRunway = static_cast<Runway*>(FixFor(remote.arrivalRunway, NavObjectClass::kRunway));
    // A transition points into its procedure's list, as on the source.
    selection->sid = ProcedureFor(remote.sid, &remote.sidTransition);
    // transitions[0] exists only when ProcedureFor was given a present transition, which is the
    // same flag tested here.
    selection->sidTransition =
        selection->sid && remote.sidTransition.present ? &selection->sid->transitions[0] : nullptr;
    selection->star = ProcedureFor(remote.star, &remote.starTransition);
    selection->starTransition =
        selection->star && remote.starTransition.present ? &selection->star->transitions[0] : nullptr;
    selection->approach = ProcedureFor(remote.approach, &remote.approachTransition);
    selection->approachTransition =
        selection->approach && remote.approachTransition.present ? &selection->approach->transitions[0] : nullptr;
}

void BridgeDisplay::FillRoute(const RemoteRoute& remote, RouteImage* image) {
    if (!image) return;
    *image = RouteImage();
    FillTerminal(remote.departure, &image->departure);
    FillTerminal(remote.arrival, &image->arrival);
    image->flightNumber = remote.flightNumber;
    image->companyRoute = remote.companyRoute;
    image->status = remote.status;
    image->activeLegIndex = remote.activeLegIndex;
    for (const RemoteLeg& leg : remote.legs) {
        RouteLeg out;
        // The kind follows the fix type, so a fix whose type changes at the same place makes
        // FixFor retire the old object.
        NavObjectClass kind = leg.fix.type == kNavAirport  ? NavObjectClass::kAirport
                              : leg.fix.type == kNavRunway ? NavObjectClass::kRunway
                                                           : NavObjectClass::kWaypoint;
        out.fix = FixFor(leg.fix, kind);
        out.speedConstraint = leg.speedConstraint;
        out.speedConstraintSource = leg.speedConstraintSource;
        out.altitudeConstraint = leg.altitudeConstraint;
        out.altitudeConstraintSource = leg.altitudeConstraintSource;
        out.distance = leg.distance;
        out.course = leg.course;
        out.altitudeRestriction = leg.altitudeRestriction;
        out.altitudeLower = leg.altitudeLower;
        out.altitudeUpper = leg.altitudeUpper;
        image->legs.push_back(out);
    }
}

bool BridgeDisplay::GetData(int32_t id, void** out) {
    if (id < 0 || id >= kDataIdCount) return false;
    Slot& slot = slots[id];
    if (slot.format.kind == BlockKind::kNone) return false;
    if (!out) return true;  // the capability question
    // A configured block that has not arrived, was withdrawn or was dropped on source loss answers
    // false.
    if (!slot.provided) return false;
    switch (slot.format.kind) {
        case BlockKind::kPlain: *out = slot.plain.get(); return true;
        case BlockKind::kScreen: {
            // For screens and routes the caller passes a request structure's address in place of
            // out; the answer is copied into it under contentLock rather than handed out as a
            // pointer.
            auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
            std::lock_guard<std::mutex> guard(contentLock);
            // A request with a null screen pointer receives only the result.
            if (request->screen) *request->screen = screens[ScreenIndex(id)];
            request->result = screenResults[ScreenIndex(id)];
            return true;
        }
        case BlockKind::kRoutes: {
            auto* request = reinterpret_cast<DataRoutes*>(out);
            std::lock_guard<std::mutex> guard(contentLock);
            FillRoute(routes.modified, request->modified);
            FillRoute(routes.active, request->active);
            request->result = routes.result;
            return true;
        }
        case BlockKind::kContent: {
            void* block = content.Block(id);
            // A content block can be provided yet have nothing to hand out, which also answers
            // false.
            if (!block) return false;
            *out = block;
            return true;
        }
        case BlockKind::kDatabase: {
            NavigationDatabase* current = database.load();
            if (!current) return false;
            *out = current;
            return true;
        }
        case BlockKind::kNone: break;
    }
    return false;
}

}  // namespace Bridge
