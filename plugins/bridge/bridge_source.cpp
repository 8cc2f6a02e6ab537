#include "plugins/bridge/bridge_source.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "plugins/bridge/content_codec.h"
#include "plugins/bridge/database_codec.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "varnel/data_ids.h"
#include "varnel/data_pex_screen_request.h"
#include "varnel/data_routes.h"
#include "varnel/i_system.h"
#include "varnel/navigation_database.h"
#include "varnel/navigation_database_lock.h"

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
    if (!settings.journal.empty()) {
        const size_t slash = settings.journal.find_last_of('/');
        if (slash != std::string::npos && slash > 0) CreateFolders(settings.journal.substr(0, slash));
    }
    journal = WriteJournal(settings.journal);
    journal.Load();
    // What an earlier run applied is acknowledged at once, and never applied again.
    ack.applied = journal.Applied();
    {
        std::lock_guard<std::mutex> guard(inboxLock);
        lastReceived = journal.Applied();
    }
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
            // A display sends again what this run has not acknowledged: keep each write once, and
            // only the next one. After a gap the missing write comes again, unless its display
            // no longer holds it (below its floor: applied by a run before, or given up).
            uint64_t& last = lastReceived[message.origin];
            if (message.sequence != std::max(last + 1, message.floor)) continue;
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
    std::vector<WriteMessage> batch;
    {
        std::lock_guard<std::mutex> guard(inboxLock);
        while (!inbox.empty()) {
            int32_t id = inbox.front().id;
            bool again = false;
            for (const WriteMessage& taken : batch) again = again || taken.id == id;
            if (again) break;
            batch.push_back(std::move(inbox.front()));
            inbox.pop_front();
        }
    }
    if (batch.empty()) return;
    for (const WriteMessage& message : batch) ack.applied[message.origin] = message.sequence;
    // Recorded before they are handed on: a source killed in between loses these writes rather
    // than applying them twice.
    journal.Save(ack.applied);
    ack.applied = journal.Applied();
    ackChanged = true;
    for (const WriteMessage& message : batch) {
        uint32_t size = WriteSizeOf(message.id);
        if (size != 0 && message.payload.size() == size) {
            alignas(8) uint8_t payload[64];
            static_assert(sizeof payload >= 16, "room for every bridged write");
            std::memcpy(payload, message.payload.data(), size);
            if (!system->SetData(message.id, payload))
                Log(kLogWarning, "Bridge", "Write %d taken by no plug-in here", message.id);
        } else {
            Log(kLogWarning, "Bridge", "Write %d of %zu bytes refused", message.id, message.payload.size());
        }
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
        case BlockKind::kContent: {
            void* block = nullptr;
            return system->GetData(id, &block) && block && EncodeContent(id, block, out);
        }
        case BlockKind::kDatabase:  // published on its own schedule
        case BlockKind::kNone: break;
    }
    return false;
}

bool BridgeSource::Publish(int32_t id, Bytes encoded) {
    BlockFormat format = FormatOf(id);
    uint64_t sequence = ++sequences[id];
    if (!link.PublishBlock(id, format.layoutSize, format.version, sequence, encoded)) return false;
    ++samplesSent;
    bytesSent += kSampleFixedBytes + encoded.size();
    bytesById[id] += kSampleFixedBytes + encoded.size();
    lastSent[id] = std::move(encoded);
    return true;
}

bool BridgeSource::PublishIfChanged(int32_t id) {
    if (id == kDataNavDatabase) {
        PublishDatabase();
        return false;
    }
    Bytes encoded;
    // A block nobody provides travels as an empty payload: the display then provides none.
    if (!Encode(id, encoded)) encoded.clear();
    auto last = lastSent.find(id);
    if (last != lastSent.end() && last->second == encoded) return false;
    if (last == lastSent.end() && encoded.empty()) {
        lastSent[id] = encoded;
        return false;
    }
    return Publish(id, std::move(encoded));
}

void BridgeSource::PublishDatabase() {
    void* block = nullptr;
    auto* database = system->GetData(kDataNavDatabase, &block) ? static_cast<NavigationDatabase*>(block) : nullptr;
    const auto now = std::chrono::steady_clock::now();
    if (database != sentDatabase) {
        sentDatabase = database;
        databaseScanned = databaseCarried = databaseAirways = 0;
        databasePending = true;
        databaseChecked = std::chrono::steady_clock::time_point();
        if (!database) {
            if (lastSent.count(kDataNavDatabase)) Publish(kDataNavDatabase, Bytes());
            databasePending = false;
            return;
        }
    }
    if (!database || now - databaseChecked < std::chrono::seconds(1)) return;
    databaseChecked = now;
    // Loaders hold the lock while they add; procedure loads add points the encoding leaves out,
    // so only a change in what it carries sends the database again.
    NavigationDatabaseLock locked(database);
    const size_t objects = database->GetObjects().size();
    if (objects < databaseScanned) databaseScanned = databaseCarried = 0, databasePending = true;
    const size_t added = CarriedObjects(*database, databaseScanned);
    databaseScanned = objects;
    if (added > 0 || database->GetAirways().size() != databaseAirways) databasePending = true;
    databaseCarried += added;
    databaseAirways = database->GetAirways().size();
    if (!databasePending) return;
    Bytes encoded;
    EncodeDatabase(*database, encoded);
    locked.Unlock();
    databasePending = !Publish(kDataNavDatabase, std::move(encoded));
    // DDS keeps the sample for late joiners; a marker is enough to know it was sent.
    if (!databasePending) lastSent[kDataNavDatabase] = Bytes(1, 1);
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
