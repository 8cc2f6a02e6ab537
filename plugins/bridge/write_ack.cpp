/*
 * Encodes a WriteAck as its 8-byte incarnation, a 32-bit count, then an 8-byte origin and an
 * 8-byte sequence per entry, in ascending origin order. DecodeAck reverses this.
 */
#include "plugins/bridge/write_ack.h"

#include "plugins/bridge/block_codec.h"

namespace Bridge {

namespace {
constexpr uint32_t kOriginLimit = 1024;
}

std::vector<uint8_t> EncodeAck(const WriteAck& ack) {
    Bytes out;
    ByteWriter writer(out);
    writer.Raw(&ack.incarnation, 8);
    writer.U32(static_cast<uint32_t>(ack.applied.size()));
    for (const auto& [origin, sequence] : ack.applied) {
        writer.Raw(&origin, 8);
        writer.Raw(&sequence, 8);
    }
    return out;
}

bool DecodeAck(const uint8_t* data, size_t size, WriteAck* ack) {
    ByteReader reader(data, size);
    WriteAck decoded;
    uint32_t count = 0;
    // The count is refused above kOriginLimit before any entry is read. Two entries make 8 + 4 + 2
    // × 16 = 44 bytes.
    if (!reader.Raw(&decoded.incarnation, 8) || !reader.U32(&count) || count > kOriginLimit) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t origin = 0, sequence = 0;
        if (!reader.Raw(&origin, 8) || !reader.Raw(&sequence, 8)) return false;
        decoded.applied[origin] = sequence;
    }
    // Trailing bytes fail the decode. On any failure *ack is left untouched, because decoded is
    // moved in only here.
    if (!reader.AtEnd()) return false;
    *ack = std::move(decoded);
    return true;
}

}  // namespace Bridge
