#include "plugins/bridge/bridge_source.h"

#include <chrono>
#include <cstring>
#include <random>

#include "shared/debug/debug.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_routes.h"
#include "varnel/i_system.h"

namespace Bridge {

namespace {
// More than any pilot types between two steps; beyond it the oldest write goes.
constexpr size_t kInboxLimit = 4096;
// ID, layout size, version, serial and the payload's length, as serialised.
constexpr uint64_t kSampleFixedBytes = 4 + 4 + 4 + 8 + 4;

uint64_t NewIncarnation() {
    std::random_device device;
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device() ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return value ? value : 1;
}
}  // namespace

BridgeSource::~BridgeSource() {
    Stop();
}

bool BridgeSource::Start(ISystem* host, const BridgeSettings& configured) {
    system = host;
    settings = configured;
    if (!link.Open(settings, true)) return false;
    ack.incarnation = NewIncarnation();
    ackChanged = true;
    receiver = std::thread([this] { Receive(); });
    Log(kLogInfo, "Bridge", "Source on DDS domain %d, %zu blocks", settings.domain, settings.blocks.size());
    return true;
}

void BridgeSource::Stop() {
    link.Stop();
    if (receiver.joinable()) receiver.join();
    link.Close();
}

void BridgeSource::Receive() {
    std::vector<WriteMessage> taken;
    while (link.Wait(1000)) {
        taken.clear();
        link.TakeWrites(taken);
        if (taken.empty()) continue;
        std::lock_guard<std::mutex> guard(inboxLock);
        for (WriteMessage& message : taken) {
            // A display sends again what this run has not acknowledged; keep each write once.
            uint64_t& last = lastReceived[message.origin];
            if (message.sequence <= last) continue;
            last = message.sequence;
            if (inbox.size() >= kInboxLimit) {
                Log(kLogWarning, "Bridge", "Write queue full; write %d dropped", inbox.front().id);
                inbox.pop_front();
            }
            inbox.push_back(std::move(message));
        }
    }
}

size_t BridgeSource::PendingWrites() {
    std::lock_guard<std::mutex> guard(inboxLock);
    return inbox.size();
}

void BridgeSource::ApplyWrites() {
    // Order across IDs is kept: the first write whose ID already had one this step waits.
    std::vector<int32_t> appliedIds;
    for (;;) {
        WriteMessage message;
        {
            std::lock_guard<std::mutex> guard(inboxLock);
            if (inbox.empty()) break;
            int32_t id = inbox.front().id;
            bool again = false;
            for (int32_t applied : appliedIds) again = again || applied == id;
            if (again) break;
            message = std::move(inbox.front());
            inbox.pop_front();
        }
        appliedIds.push_back(message.id);
        uint32_t size = WriteSizeOf(message.id);
        if (size != 0 && message.payload.size() == size) {
            alignas(8) uint8_t payload[64];
            static_assert(sizeof payload >= 16, "room for every bridged write");
            std::memcpy(payload, message.payload.data(), size);
            system->SetData(message.id, payload);
        } else {
            Log(kLogWarning, "Bridge", "Write %d of %zu bytes refused", message.id, message.payload.size());
        }
        ack.applied[message.origin] = message.sequence;
        ackChanged = true;
    }
}

bool BridgeSource::Encode(int32_t id, Bytes& out) {
    BlockFormat format = FormatOf(id);
    switch (format.kind) {
        case BlockKind::kPlain: {
            void* block = nullptr;
            if (!system->GetData(id, &block) || !block) return false;
            const uint8_t* bytes = static_cast<const uint8_t*>(block);
            out.assign(bytes, bytes + format.layoutSize);
            return true;
        }
        case BlockKind::kScreen: {
            DataPEX screen;
            DataPEXScreenRequest request;
            request.screen = &screen;
            // The request record itself is what the reader passes.
            if (!system->GetData(id, reinterpret_cast<void**>(&request))) return false;
            EncodeScreen(screen, request.result, out);
            return true;
        }
        case BlockKind::kRoutes: {
            RouteImage modified, active;
            DataRoutes request;
            request.modified = &modified;
            request.active = &active;
            if (!system->GetData(id, reinterpret_cast<void**>(&request))) return false;
            EncodeRoutes(modified, active, request.result, out);
            return true;
        }
        case BlockKind::kNone: break;
    }
    return false;
}

bool BridgeSource::PublishIfChanged(int32_t id) {
    Bytes encoded;
    // A block nobody provides travels as an empty payload: the display then provides none.
    if (!Encode(id, encoded)) encoded.clear();
    auto last = lastSent.find(id);
    if (last != lastSent.end() && last->second == encoded) return false;
    if (last == lastSent.end() && encoded.empty()) {
        lastSent[id] = encoded;
        return false;
    }
    BlockFormat format = FormatOf(id);
    uint64_t sequence = ++sequences[id];
    if (!link.PublishBlock(id, format.layoutSize, format.version, sequence, encoded)) return false;
    ++samplesSent;
    bytesSent += kSampleFixedBytes + encoded.size();
    lastSent[id] = std::move(encoded);
    return true;
}

void BridgeSource::Step() {
    ApplyWrites();
    for (int32_t id : settings.blocks) PublishIfChanged(id);
    // The acknowledgement doubles as the heartbeat: a display that hears nothing for the time-out
    // knows the source is gone, also while no block changes.
    const auto now = std::chrono::steady_clock::now();
    const auto heartbeat = std::chrono::duration<double>(settings.timeoutSeconds / 4.0);
    if ((ackChanged || now - lastAck >= heartbeat) &&
        link.PublishBlock(kAckBlockId, 0, 1, ++ackSerial, EncodeAck(ack))) {
        ackChanged = false;
        lastAck = now;
    }
}

}  // namespace Bridge
