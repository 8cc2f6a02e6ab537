#include "plugins/bridge/bridge_display.h"

#include <cstring>
#include <random>

#include "shared/debug/debug.h"
#include "varnel/airport.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_routes.h"
#include "varnel/waypoint.h"

namespace Bridge {

namespace {
// Writes kept for a source that is away; beyond it the oldest goes (logged).
constexpr size_t kWriteLimit = 4096;

uint64_t NewOrigin() {
    std::random_device device;
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return value ? value : 1;
}

int ScreenIndex(int32_t id) {
    return id == kDataPEXScreenCaptain ? 0 : 1;
}
}  // namespace

BridgeDisplay::~BridgeDisplay() {
    Stop();
}

bool BridgeDisplay::Start(const BridgeSettings& configured) {
    settings = configured;
    for (int32_t id : settings.blocks) {
        if (id < 0 || id >= kDataIdCount) continue;
        Slot& slot = slots[id];
        slot.format = FormatOf(id);
        if (slot.format.kind == BlockKind::kPlain) slot.plain.reset(new uint64_t[(slot.format.layoutSize + 7) / 8]());
    }
    origin = NewOrigin();
    lostSince = std::chrono::steady_clock::now();
    if (!link.Open(settings, false)) return false;
    receiver = std::thread([this] { Receive(); });
    Log(kLogInfo, "Bridge", "Display on DDS domain %d, %zu blocks", settings.domain, settings.blocks.size());
    return true;
}

void BridgeDisplay::Stop() {
    link.Stop();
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
        if (!taken.empty()) lastHeard = std::chrono::steady_clock::now();
        for (BlockMessage& message : taken) {
            if (arrivalHook) arrivalHook(message, arrivalContext);
            if (message.id == kAckBlockId) {
                WriteAck ack;
                if (DecodeAck(message.payload.data(), message.payload.size(), &ack)) {
                    latestAck = std::move(ack);
                    ackArrived = true;
                }
                continue;
            }
            incoming[message.id] = std::move(message);
        }
    }
}

void BridgeDisplay::Apply(BlockMessage& message) {
    if (message.id < 0 || message.id >= kDataIdCount) return;
    Slot& slot = slots[message.id];
    if (slot.format.kind == BlockKind::kNone) return;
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
            if (message.payload.size() != slot.format.layoutSize) return;
            std::memcpy(slot.plain.get(), message.payload.data(), slot.format.layoutSize);
            slot.provided = true;
            break;
        case BlockKind::kScreen: {
            DataPEX screen;
            uint32_t result = 0;
            if (!DecodeScreen(message.payload.data(), message.payload.size(), &screen, &result)) return;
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
        case BlockKind::kNone: break;
    }
}

void BridgeDisplay::DropAll() {
    for (Slot& slot : slots) slot.provided = false;
}

void BridgeDisplay::Step() {
    std::map<int32_t, BlockMessage> arrived;
    bool alive;
    WriteAck ack;
    bool newAck;
    {
        std::lock_guard<std::mutex> guard(incomingLock);
        arrived.swap(incoming);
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
        for (auto& entry : arrived) incoming.emplace(entry.first, std::move(entry.second));
    }
    if (newAck) {
        std::lock_guard<std::mutex> guard(writeLock);
        if (ack.incarnation != sourceIncarnation) {
            // Another run of the source: what it never acknowledged goes again.
            sourceIncarnation = ack.incarnation;
            sent = 0;
        }
        auto applied = ack.applied.find(origin);
        while (applied != ack.applied.end() && !unacknowledged.empty() &&
               unacknowledged.front().sequence <= applied->second) {
            unacknowledged.pop_front();
            if (sent > 0) --sent;
        }
    }
    SendWrites();
}

void BridgeDisplay::SendWrites() {
    std::lock_guard<std::mutex> guard(writeLock);
    // Nothing goes before a source can take it: a write to nobody would be lost.
    if (!sourceAlive || link.WriteReaders() == 0 || sourceIncarnation == 0) return;
    while (sent < unacknowledged.size()) {
        if (!link.PublishWrite(unacknowledged[sent])) break;
        ++sent;
    }
}

size_t BridgeDisplay::UnacknowledgedWrites() {
    std::lock_guard<std::mutex> guard(writeLock);
    return unacknowledged.size();
}

bool BridgeDisplay::SetData(int32_t id, const void* payload) {
    uint32_t size = WriteSizeOf(id);
    if (size == 0 || !payload) return false;
    WriteMessage message;
    message.id = id;
    const uint8_t* bytes = static_cast<const uint8_t*>(payload);
    message.payload.assign(bytes, bytes + size);
    std::lock_guard<std::mutex> guard(writeLock);
    message.origin = origin;
    message.sequence = nextSequence++;
    if (unacknowledged.size() >= kWriteLimit) {
        Log(kLogWarning, "Bridge", "Write queue full; write %d dropped", unacknowledged.front().id);
        unacknowledged.pop_front();
        if (sent > 0) --sent;
    }
    unacknowledged.push_back(std::move(message));
    return true;
}

NavObject* BridgeDisplay::FixFor(const RemoteFix& fix, bool airport) {
    if (!fix.present) return nullptr;
    auto key = std::make_tuple(fix.ident, fix.type, fix.latitude, fix.longitude);
    auto found = fixes.find(key);
    if (found != fixes.end()) return found->second.get();
    std::unique_ptr<NavObject> object;
    if (airport)
        object = std::make_unique<Airport>();
    else
        object = std::make_unique<Waypoint>();
    object->ident = fix.ident;
    object->type = fix.type;
    object->latitude = fix.latitude;
    object->longitude = fix.longitude;
    object->elevation = fix.elevation;
    NavObject* result = object.get();
    fixes.emplace(key, std::move(object));
    return result;
}

void BridgeDisplay::FillRoute(const RemoteRoute& remote, RouteImage* image) {
    if (!image) return;
    *image = RouteImage();
    image->departure.airport = static_cast<Airport*>(FixFor(remote.departure, true));
    image->arrival.airport = static_cast<Airport*>(FixFor(remote.arrival, true));
    image->flightNumber = remote.flightNumber;
    image->companyRoute = remote.companyRoute;
    image->status = remote.status;
    image->activeLegIndex = remote.activeLegIndex;
    for (const RemoteLeg& leg : remote.legs) {
        RouteLeg out;
        out.fix = FixFor(leg.fix, leg.fix.type == kNavAirport);
        out.speedConstraint = leg.speedConstraint;
        out.speedConstraintSource = leg.speedConstraintSource;
        out.altitudeConstraint = leg.altitudeConstraint;
        out.altitudeConstraintSource = leg.altitudeConstraintSource;
        out.distance = leg.distance;
        out.course = leg.course;
        image->legs.push_back(out);
    }
}

bool BridgeDisplay::GetData(int32_t id, void** out) {
    if (id < 0 || id >= kDataIdCount) return false;
    Slot& slot = slots[id];
    if (slot.format.kind == BlockKind::kNone) return false;
    if (!out) return true;  // the capability question
    if (!slot.provided) return false;
    switch (slot.format.kind) {
        case BlockKind::kPlain: *out = slot.plain.get(); return true;
        case BlockKind::kScreen: {
            auto* request = reinterpret_cast<DataPEXScreenRequest*>(out);
            std::lock_guard<std::mutex> guard(contentLock);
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
        case BlockKind::kNone: break;
    }
    return false;
}

}  // namespace Bridge
