// The source's acknowledgement of applied writes, sent as the block with kAckBlockId: which run
// of the source it is, and per sending display the last write it applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace Bridge {

struct WriteAck {
    uint64_t incarnation = 0;
    std::map<uint64_t, uint64_t> applied;  ///< origin to last applied sequence
};

std::vector<uint8_t> EncodeAck(const WriteAck& ack);
bool DecodeAck(const uint8_t* data, size_t size, WriteAck* ack);

}  // namespace Bridge
