/*
 * Links a source and its displays over Cyclone DDS with two topics: blocks, which the source
 * writes and displays read, and writes, which flow the other way. Every link in the library shares
 * one domain, counted by AcquireDomain and ReleaseDomain, so it is deleted with the last link.
 * Open builds the participant, topics, the reader and writer for its side, and a waitset. A worker
 * then calls Wait, which returns when samples arrive or Stop is called, and drains them with
 * TakeBlocks or TakeWrites. Close, also run by the destructor, deletes all of it and releases the
 * domain.
 */
#include "plugins/bridge/dds_link.h"

#include <cstring>
#include <mutex>

#include "bridge_types.h"
#include "shared/debug/debug.h"

namespace Bridge {

namespace {

// Drops the XML special characters instead of escaping them, so a value cannot close its attribute
// and add elements to the configuration.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'') continue;
        out += c;
    }
    return out;
}

// Only the latest sample per block is kept, for both live readers and displays that join later.
constexpr int32_t kBlockHistory = 1;

// The domain made here, shared by every link of this library and deleted with the last one, so
// that no DDS thread outlives the plug-in.
std::mutex domainLock;
dds_entity_t sharedDomain = 0;
int domainUsers = 0;

// Only the first user creates the domain from the settings; later users share it as it is,
// whatever their own settings. A failure leaves the user count unchanged.
bool AcquireDomain(const BridgeSettings& settings) {
    std::lock_guard<std::mutex> guard(domainLock);
    if (domainUsers == 0) {
        std::string xml = DomainConfiguration(settings);
        dds_entity_t domain = dds_create_domain(static_cast<dds_domainid_t>(settings.domain), xml.c_str());
        if (domain < 0) {
            Log(kLogError, "Bridge", "DDS domain %d: %s", settings.domain, dds_strretcode(domain));
            return false;
        }
        sharedDomain = domain;
    }
    ++domainUsers;
    return true;
}

void ReleaseDomain() {
    std::lock_guard<std::mutex> guard(domainLock);
    // A release with no users left does nothing, and the domain is deleted only when the count
    // falls to zero.
    if (domainUsers == 0 || --domainUsers > 0) return;
    dds_delete(sharedDomain);
    sharedDomain = 0;
}
// A write waits at most this long for room in a reader's queue before dds_write fails.
constexpr dds_duration_t kWriteBlockingLimit = DDS_MSECS(50);

}  // namespace

std::string DomainConfiguration(const BridgeSettings& settings) {
    std::string xml = "<CycloneDDS><Domain id=\"any\"><General>";
    if (!settings.interfaceAddress.empty())
        xml += "<Interfaces><NetworkInterface address=\"" + Escape(settings.interfaceAddress) + "\"/></Interfaces>";
    // With explicit peers, discovery goes to those addresses by unicast instead of multicast.
    if (!settings.peers.empty()) xml += "<AllowMulticast>false</AllowMulticast>";
    xml += "</General><Discovery>";
    if (!settings.peers.empty()) {
        xml += "<ParticipantIndex>auto</ParticipantIndex><MaxAutoParticipantIndex>40</MaxAutoParticipantIndex><Peers>";
        for (const std::string& peer : settings.peers) xml += "<Peer address=\"" + Escape(peer) + "\"/>";
        xml += "</Peers>";
    }
    // A timeout of 2.5 seconds gives a 2500 ms lease and a 625 ms discovery interval; anything
    // under 0.1 seconds is raised to 100 ms and 25 ms.
    int leaseMs = static_cast<int>(settings.timeoutSeconds * 1000.0);
    if (leaseMs < 100) leaseMs = 100;
    xml += "<LeaseDuration>" + std::to_string(leaseMs) + " ms</LeaseDuration>";
    // Discovery messages renew the lease: several per lease, or a quiet source looks dead.
    xml += "<SPDPInterval>" + std::to_string(leaseMs / 4) + " ms</SPDPInterval>";
    xml += "</Discovery></Domain></CycloneDDS>";
    return xml;
}

DdsLink::~DdsLink() {
    Close();
}

// source picks the side: true writes blocks and reads writes, false does the reverse.
bool DdsLink::Open(const BridgeSettings& settings, bool source) {
    if (!AcquireDomain(settings)) return false;
    // Set at once so that Close, including the destructor's, releases the domain even when a later
    // step fails.
    holdsDomain = true;
    participant = dds_create_participant(static_cast<dds_domainid_t>(settings.domain), nullptr, nullptr);
    if (participant < 0) {
        Log(kLogError, "Bridge", "DDS participant: %s", dds_strretcode(participant));
        // Reset to zero so that Close does not try to delete a failed handle.
        participant = 0;
        return false;
    }
    blockTopic = dds_create_topic(participant, &BridgeWire_BlockSample_desc, "VarnelBlocks", nullptr, nullptr);
    writeTopic = dds_create_topic(participant, &BridgeWire_WriteSample_desc, "VarnelWrites", nullptr, nullptr);
    if (blockTopic < 0 || writeTopic < 0) {
        Log(kLogError, "Bridge", "DDS topics could not be created");
        Close();
        return false;
    }

    // State: the latest value per block, kept for displays that join later; reliable so that a
    // change is never replaced by an older one, but a slow reader only ever costs it the middle
    // values.
    dds_qos_t* blockQos = dds_create_qos();
    dds_qset_reliability(blockQos, DDS_RELIABILITY_RELIABLE, DDS_MSECS(0));
    dds_qset_history(blockQos, DDS_HISTORY_KEEP_LAST, kBlockHistory);
    dds_qset_durability(blockQos, DDS_DURABILITY_TRANSIENT_LOCAL);
    dds_qset_destination_order(blockQos, DDS_DESTINATIONORDER_BY_SOURCE_TIMESTAMP);

    // Writes: every one, in order, none dropped by DDS history.
    dds_qos_t* writeQos = dds_create_qos();
    dds_qset_reliability(writeQos, DDS_RELIABILITY_RELIABLE, kWriteBlockingLimit);
    dds_qset_history(writeQos, DDS_HISTORY_KEEP_ALL, 0);
    dds_qset_durability(writeQos, DDS_DURABILITY_VOLATILE);
    dds_qset_destination_order(writeQos, DDS_DESTINATIONORDER_BY_RECEPTION_TIMESTAMP);

    if (source) {
        blockWriter = dds_create_writer(participant, blockTopic, blockQos, nullptr);
        writeReader = dds_create_reader(participant, writeTopic, writeQos, nullptr);
    } else {
        blockReader = dds_create_reader(participant, blockTopic, blockQos, nullptr);
        writeWriter = dds_create_writer(participant, writeTopic, writeQos, nullptr);
    }
    dds_delete_qos(blockQos);
    dds_delete_qos(writeQos);
    // Entities of the other side stay 0, so only a handle actually created can be negative here.
    if (blockWriter < 0 || writeReader < 0 || blockReader < 0 || writeWriter < 0) {
        Log(kLogError, "Bridge", "DDS readers and writers could not be created");
        Close();
        return false;
    }

    // The read condition triggers on any sample state, so Wait also wakes for samples already seen
    // but not yet taken.
    waitset = dds_create_waitset(participant);
    dds_entity_t reader = source ? writeReader : blockReader;
    readCondition = dds_create_readcondition(reader, DDS_ANY_STATE);
    stopCondition = dds_create_guardcondition(participant);
    dds_waitset_attach(waitset, readCondition, readCondition);
    dds_waitset_attach(waitset, stopCondition, stopCondition);
    return true;
}

void DdsLink::Close() {
    // Deleting the participant also deletes the topics, readers, writers, waitset and conditions
    // created on it.
    if (participant > 0) dds_delete(participant);
    if (holdsDomain) ReleaseDomain();
    holdsDomain = false;
    participant = blockTopic = writeTopic = blockWriter = blockReader = writeWriter = writeReader = 0;
    waitset = readCondition = stopCondition = 0;
}

// Returns false when this link is not a source, since then no block writer exists.
bool DdsLink::PublishBlock(int32_t id, uint32_t layoutSize, uint32_t version, uint64_t sequence,
                           const std::vector<uint8_t>& payload) {
    if (blockWriter <= 0) return false;
    BridgeWire_BlockSample sample{};
    sample.id = id;
    sample.layoutSize = layoutSize;
    sample.version = version;
    sample.serial = sequence;
    sample.payload._length = static_cast<uint32_t>(payload.size());
    sample.payload._maximum = sample.payload._length;
    // The sample borrows the vector's bytes; _release false keeps DDS from freeing them.
    sample.payload._buffer = const_cast<uint8_t*>(payload.data());
    sample.payload._release = false;
    return dds_write(blockWriter, &sample) == DDS_RETCODE_OK;
}

bool DdsLink::PublishWrite(const WriteMessage& message) {
    if (writeWriter <= 0) return false;
    BridgeWire_WriteSample sample{};
    sample.origin = message.origin;
    sample.serial = message.sequence;
    sample.floor = message.floor;
    sample.id = message.id;
    sample.payload._length = static_cast<uint32_t>(message.payload.size());
    sample.payload._maximum = sample.payload._length;
    sample.payload._buffer = const_cast<uint8_t*>(message.payload.data());
    sample.payload._release = false;
    return dds_write(writeWriter, &sample) == DDS_RETCODE_OK;
}

// True when samples may be waiting or the timeout passed with none; false once Stop is called,
// when the wait fails, or when Open never built the waitset.
bool DdsLink::Wait(int64_t timeoutMs) {
    if (waitset <= 0) return false;
    // Only two conditions are attached, so four slots hold every trigger.
    dds_attach_t triggered[4];
    dds_return_t count = dds_waitset_wait(waitset, triggered, 4, DDS_MSECS(timeoutMs));
    for (dds_return_t i = 0; i < count; ++i)
        if (static_cast<dds_entity_t>(triggered[i]) == stopCondition) return false;
    return count >= 0;
}

void DdsLink::Stop() {
    // The guard stays set, so every later Wait returns false at once.
    if (stopCondition > 0) dds_set_guardcondition(stopCondition, true);
}

namespace {

constexpr size_t kTakeBatch = 32;

// samples starts all null, so dds_take lends its own buffers, which must go back through
// dds_return_loan after each batch.
template <typename Sample, typename Message, typename Copy>
void TakeAll(dds_entity_t reader, std::vector<Message>& out, Copy copy) {
    if (reader <= 0) return;
    void* samples[kTakeBatch] = {};
    dds_sample_info_t infos[kTakeBatch];
    for (;;) {
        dds_return_t count = dds_take(reader, samples, infos, kTakeBatch, kTakeBatch);
        if (count <= 0) break;
        for (dds_return_t i = 0; i < count; ++i) {
            // Samples without valid data, such as notices that a writer left, carry no payload and
            // are skipped.
            if (!infos[i].valid_data) continue;
            const Sample* sample = static_cast<const Sample*>(samples[i]);
            Message message;
            copy(*sample, message);
            message.payload.assign(sample->payload._buffer, sample->payload._buffer + sample->payload._length);
            out.push_back(std::move(message));
        }
        dds_return_loan(reader, samples, count);
        // A batch of fewer than 32 means the reader is empty, so no further take is needed.
        if (count < static_cast<dds_return_t>(kTakeBatch)) break;
    }
}

}  // namespace

void DdsLink::TakeBlocks(std::vector<BlockMessage>& out) {
    TakeAll<BridgeWire_BlockSample>(blockReader, out, [](const BridgeWire_BlockSample& sample, BlockMessage& message) {
        message.id = sample.id;
        message.layoutSize = sample.layoutSize;
        message.version = sample.version;
        message.sequence = sample.serial;
    });
}

void DdsLink::TakeWrites(std::vector<WriteMessage>& out) {
    TakeAll<BridgeWire_WriteSample>(writeReader, out, [](const BridgeWire_WriteSample& sample, WriteMessage& message) {
        message.origin = sample.origin;
        message.sequence = sample.serial;
        message.floor = sample.floor;
        message.id = sample.id;
    });
}

// The number of displays' write readers this writer is matched with; 0 for a display link, which
// has no write writer, or when the status cannot be read.
int32_t DdsLink::WriteReaders() {
    if (writeWriter <= 0) return 0;
    dds_publication_matched_status_t status{};
    if (dds_get_publication_matched_status(writeWriter, &status) != DDS_RETCODE_OK) return 0;
    return static_cast<int32_t>(status.current_count);
}

}  // namespace Bridge
