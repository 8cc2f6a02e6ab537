/*
 * Receives content samples for the blocks that hold texts or pointers and keeps them where readers
 * on other threads find them through Block. Apply decodes each sample into a local record first,
 * so a refused sample leaves the store as it was. Most blocks are then replaced under the shared
 * textLock. Mode texts are kept once each in a capped set, and the failure table is either updated
 * in place or rebuilt beside the old one and published through an atomic pointer. The flight
 * management block gets its database pointer from SetDatabase, whenever that is called.
 */
#include "plugins/bridge/content_store.h"

#include <cstring>

#include "shared/debug/debug.h"
#include "varnel/data_ids.h"

namespace Bridge {

namespace {
// Mode texts are a small fixed set on the source; more than this is not a flight deck talking.
constexpr size_t kFmaTextLimit = 256;
// Tables of another shape only come with another build of the source.
constexpr size_t kFailureTableLimit = 8;
}  // namespace

// Every text-holding block except FMA points at the one store mutex, so a reader that locks it
// before reading texts cannot see Apply halfway through a replace.
ContentStore::ContentStore() {
    flightIdent.textLock = &textLock;
    airData.textLock = &textLock;
    payload.textLock = &textLock;
    navReceiver.textLock = &textLock;
}

// A text already kept returns its existing pointer even when the set is full, so a repeated text
// is never refused; only a new text beyond 256 distinct ones gets null.
const char* ContentStore::Intern(const std::string& text) {
    auto found = fmaTexts.find(text);
    if (found != fmaTexts.end()) return found->c_str();
    if (fmaTexts.size() >= kFmaTextLimit) return nullptr;
    // Nodes of a set never move: the pointer stays valid for readers that keep it.
    return fmaTexts.insert(text).first->c_str();
}

// Same shape means the same count in every category and the same names in the same order; before
// the first table there is no current block, so the first sample always builds one.
bool ContentStore::ApplyFailures(const RemoteFailures& remote) {
    DataFailures* current = failures.load();
    bool sameShape = current != nullptr;
    for (int c = 0; sameShape && c < DataFailures::kCategories; ++c) {
        sameShape = current->categories[c].size() == remote.categories[c].size();
        for (size_t i = 0; sameShape && i < remote.categories[c].size(); ++i)
            sameShape = current->categories[c][i]->name == remote.categories[c][i].name;
    }
    if (sameShape) {
        // The usual change: a condition armed or a failure triggered. Names stay as they are.
        for (int c = 0; c < DataFailures::kCategories; ++c)
            for (size_t i = 0; i < remote.categories[c].size(); ++i) {
                // Only condition, value and flags are copied, so name strings that readers may
                // hold are never touched.
                DataFailures::Failure* target = current->categories[c][i];
                const DataFailures::Failure& source = remote.categories[c][i];
                target->conditionType = source.conditionType;
                target->conditionValue = source.conditionValue;
                target->active = source.active;
                target->armed = source.armed;
            }
        return true;
    }
    // Each rebuild keeps its table for the store's lifetime, so this caps memory at eight tables;
    // a refusal returns false and readers keep the last table.
    if (failureTables.size() >= kFailureTableLimit) {
        Log(kLogWarning, "Bridge", "Failure table changed shape too often; kept as it was");
        return false;
    }
    auto table = std::make_unique<FailureTable>();
    for (int c = 0; c < DataFailures::kCategories; ++c)
        for (const DataFailures::Failure& failure : remote.categories[c]) {
            // Each failure is copied into storage the table owns, and the category lists hold raw
            // pointers into it.
            table->owned.push_back(std::make_unique<DataFailures::Failure>(failure));
            table->block.categories[c].push_back(table->owned.back().get());
        }
    for (const auto& [category, index] : remote.all)
        table->block.all.push_back(table->block.categories[category][index]);
    // The old table stays alive: a reader may still be walking it.
    failures = &table->block;
    // Kept in failureTables so both the new table and every earlier one stay valid.
    failureTables.push_back(std::move(table));
    return true;
}

// An unknown ID and any payload its decoder refuses both return false without touching the block.
bool ContentStore::Apply(int32_t id, const uint8_t* data, size_t size) {
    switch (id) {
        case kDataFlightIdent: {
            DataFlightIdent decoded;
            if (!DecodeFlightIdent(data, size, &decoded)) return false;
            // The lock covers the move, which replaces the strings a reader could be copying;
            // textLock is set again because the decoded record comes back with it null.
            std::lock_guard<std::mutex> guard(textLock);
            decoded.textLock = &textLock;
            flightIdent = std::move(decoded);
            return true;
        }
        case kDataFma: {
            RemoteFma decoded;
            if (!DecodeFma(data, size, &decoded)) return false;
            // All six texts are interned before any field is written, so a refused text leaves the
            // whole FMA block as it was.
            const char* texts[kFmaTexts];
            for (int i = 0; i < kFmaTexts; ++i) {
                texts[i] = Intern(decoded.texts[i]);
                if (!texts[i]) {
                    Log(kLogWarning, "Bridge", "Too many mode texts; block 35 kept as it was");
                    return false;
                }
            }
            // Modes and texts arrive in different orders: modes go autothrottle, pitch, pitch
            // armed, roll, roll armed, status; texts go autothrottle, roll, pitch, roll armed,
            // pitch armed, status.
            fma.autothrottleMode = decoded.modes[0];
            fma.pitchMode = decoded.modes[1];
            fma.pitchArmed = decoded.modes[2];
            fma.rollMode = decoded.modes[3];
            fma.rollArmed = decoded.modes[4];
            fma.flightModeStatus = decoded.modes[5];
            fma.autothrottleText = texts[0];
            fma.rollText = texts[1];
            fma.pitchText = texts[2];
            fma.rollArmedText = texts[3];
            fma.pitchArmedText = texts[4];
            fma.statusText = texts[5];
            return true;
        }
        case kDataAirData: {
            DataAirData decoded;
            if (!DecodeAirData(data, size, &decoded)) return false;
            std::lock_guard<std::mutex> guard(textLock);
            decoded.textLock = &textLock;
            airData = std::move(decoded);
            return true;
        }
        case kDataPayload: {
            DataPayload decoded;
            if (!DecodePayload(data, size, &decoded)) return false;
            std::lock_guard<std::mutex> guard(textLock);
            decoded.textLock = &textLock;
            payload = std::move(decoded);
            return true;
        }
        case kDataNavReceiver: {
            DataNavReceiver decoded;
            if (!DecodeNavReceiver(data, size, &decoded)) return false;
            std::lock_guard<std::mutex> guard(textLock);
            decoded.textLock = &textLock;
            navReceiver = std::move(decoded);
            return true;
        }
        case kDataFailures: {
            RemoteFailures decoded;
            // Decoding comes first, and the table is only applied when the whole payload is valid.
            return DecodeFailures(data, size, &decoded) && ApplyFailures(decoded);
        }
        case kDataFlightManagement: {
            DataFlightManagement decoded;
            if (!DecodeFlightManagement(data, size, &decoded)) return false;
            // The decoder returns the database pointer null; the store's current database is put
            // back before the copy.
            decoded.navDatabase = database;
            // One copy of the whole record: the pointer's bytes are rewritten with the same value.
            std::memcpy(static_cast<void*>(&flightManagement), &decoded, sizeof decoded);
            return true;
        }
        default: return false;
    }
}

// Stored for later samples and also written into the current block, so the change shows without
// waiting for the next sample.
void ContentStore::SetDatabase(NavigationDatabase* value) {
    database = value;
    flightManagement.navDatabase = value;
}

void* ContentStore::Block(int32_t id) {
    switch (id) {
        case kDataFlightIdent: return &flightIdent;
        case kDataFma: return &fma;
        case kDataAirData: return &airData;
        case kDataPayload: return &payload;
        case kDataNavReceiver: return &navReceiver;
        // Null until the first failure sample has been applied.
        case kDataFailures: return failures.load();
        case kDataFlightManagement: return &flightManagement;
        default: return nullptr;
    }
}

}  // namespace Bridge
