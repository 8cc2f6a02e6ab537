// The DDS side of the bridge: one participant on the configured domain, the block topic (latest
// value per block) and the write topic (every write, in order), with the QoS of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <dds/dds.h>

#include "plugins/bridge/bridge_settings.h"

namespace Bridge {

/// A received block sample, copied out of DDS.
struct BlockMessage {
    int32_t id = 0;
    uint32_t layoutSize = 0;
    uint32_t version = 0;
    uint64_t sequence = 0;
    std::vector<uint8_t> payload;
};

struct WriteMessage {
    uint64_t origin = 0;
    uint64_t sequence = 0;
    /// The oldest write its sender still held when it sent this one: none below it will come.
    uint64_t floor = 0;
    int32_t id = 0;
    std::vector<uint8_t> payload;
};

/// The XML configuration of the DDS domain for these settings: unicast peers with multicast off
/// when peers are named, the interface, and a lease as short as the peer time-out.
std::string DomainConfiguration(const BridgeSettings& settings);

class DdsLink {
public:
    DdsLink() = default;
    DdsLink(const DdsLink&) = delete;
    DdsLink& operator=(const DdsLink&) = delete;
    ~DdsLink();

    /// Creates the participant and, for the source, the block writer and write reader; for a
    /// display the opposite. False (logged) when DDS refused.
    bool Open(const BridgeSettings& settings, bool source);
    void Close();

    /// Never waits for a reader: the block writer keeps only the latest sample per block.
    bool PublishBlock(int32_t id, uint32_t layoutSize, uint32_t version, uint64_t sequence,
                      const std::vector<uint8_t>& payload);
    /// False when DDS did not take the write (then it is sent again later).
    bool PublishWrite(const WriteMessage& message);

    /// Waits up to timeoutMs for data or a stop request; false when stopped.
    bool Wait(int64_t timeoutMs);
    /// Wakes Wait for good.
    void Stop();

    void TakeBlocks(std::vector<BlockMessage>& out);
    void TakeWrites(std::vector<WriteMessage>& out);

    /// Display: readers of writes matched (a source that can take writes).
    int32_t WriteReaders();

private:
    bool holdsDomain = false;
    dds_entity_t participant = 0;
    dds_entity_t blockTopic = 0;
    dds_entity_t writeTopic = 0;
    dds_entity_t blockWriter = 0;
    dds_entity_t blockReader = 0;
    dds_entity_t writeWriter = 0;
    dds_entity_t writeReader = 0;
    dds_entity_t waitset = 0;
    dds_entity_t readCondition = 0;
    dds_entity_t stopCondition = 0;
};

}  // namespace Bridge
