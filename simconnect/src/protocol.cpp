// Frame encoding and decoding shared by the client library and simhost. Every read is bounded by
// what was received; a bad header fails the whole stream.
#include "simconnect/protocol.h"

#include <cstring>

namespace SimProtocol {

namespace {

// Multi-byte values are little-endian on the wire, whatever the host order.
void PutU32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

uint16_t GetU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

}  // namespace

bool IsClientKind(uint16_t kind) {
    // Any value between the first and last client kinds is accepted.
    return kind >= kOpen && kind <= kUnsubscribeFromSystemEvent;
}

bool IsServerKind(uint16_t kind) {
    return kind >= kRecvOpen && kind <= kRecvTrafficDensity;
}

// Header layout: magic at 0, version at 4, kind at 6, send id at 8 and, at 12, the payload length,
// left zero here and filled in by Finish.
Writer::Writer(uint16_t kind, uint32_t sendId) : buffer(kHeaderSize, 0) {
    PutU32(&buffer[0], kMagic);
    PutU16(&buffer[4], kVersion);
    PutU16(&buffer[6], kind);
    PutU32(&buffer[8], sendId);
}

void Writer::U32(uint32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, value);
    buffer.insert(buffer.end(), bytes, bytes + 4);
}

void Writer::F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    U32(bits);
}

// Doubles go as their bit pattern, low word first, matching Reader::F64.
void Writer::F64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    U32(static_cast<uint32_t>(bits));
    U32(static_cast<uint32_t>(bits >> 32));
}

void Writer::Text(const std::string& value) {
    // Longer text is cut to kMaxText bytes, which Reader::Text accepts; the length prefix is the
    // count actually written.
    size_t n = value.size() < kMaxText ? value.size() : kMaxText;
    U32(static_cast<uint32_t>(n));
    buffer.insert(buffer.end(), value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n));
}

void Writer::Bytes(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    buffer.insert(buffer.end(), bytes, bytes + size);
}

// Must follow the last field; calling it again after more fields rewrites the length.
const std::vector<uint8_t>& Writer::Finish() {
    PutU32(&buffer[12], static_cast<uint32_t>(buffer.size() - kHeaderSize));
    return buffer;
}

uint32_t Reader::U32() {
    // Compares size - offset so no addition can overflow; after the first failure every read
    // returns zero and the reader stays failed.
    if (failed || size - offset < 4) {
        failed = true;
        return 0;
    }
    uint32_t value = GetU32(data + offset);
    offset += 4;
    return value;
}

float Reader::F32() {
    uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

double Reader::F64() {
    uint64_t low = U32();
    uint64_t high = U32();
    uint64_t bits = low | (high << 32);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

std::string Reader::Text() {
    uint32_t n = U32();
    // A length above kMaxText or past the payload fails the reader and yields an empty string.
    if (failed || n > kMaxText || n > size - offset) {
        failed = true;
        return std::string();
    }
    std::string value(reinterpret_cast<const char*>(data + offset), n);
    offset += n;
    return value;
}

const uint8_t* Reader::Bytes(size_t n) {
    if (failed || n > size - offset) {
        failed = true;
        return nullptr;
    }
    const uint8_t* at = data + offset;
    offset += n;
    return at;
}

// Consumed frames are marked by start; the buffer is reset when all are used, or compacted once
// more than 64 KiB is consumed, so feeds do not move the unread tail every time.
bool FrameDecoder::Feed(const uint8_t* data, size_t size) {
    if (Failed()) return false;
    // Drop what was consumed before growing, so a long session does not keep old frames.
    if (start > 0 && start == buffer.size()) {
        buffer.clear();
        start = 0;
    } else if (start > 64 * 1024) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
        start = 0;
    }
    buffer.insert(buffer.end(), data, data + size);
    return CheckHeader() || !Failed();
}

bool FrameDecoder::CheckHeader() {
    // Only the header at start is checked, and only once all its bytes have arrived; a length
    // above kMaxPayload fails before the payload has to arrive.
    if (Buffered() < kHeaderSize) return true;
    const uint8_t* at = buffer.data() + start;
    if (GetU32(at) != kMagic) {
        error = "bad frame magic";
        return false;
    }
    uint16_t version = GetU16(at + 4);
    if (version != kVersion) {
        error = "unsupported protocol version " + std::to_string(version);
        return false;
    }
    uint16_t kind = GetU16(at + 6);
    // fromServer selects which range of kinds is legal; the client builds its decoder with true.
    if (fromServer ? !IsServerKind(kind) : !IsClientKind(kind)) {
        error = "unknown message kind " + std::to_string(kind);
        return false;
    }
    uint32_t length = GetU32(at + 12);
    if (length > kMaxPayload) {
        error = "frame of " + std::to_string(length) + " bytes exceeds the limit";
        return false;
    }
    return true;
}

// Copies one complete frame out and advances start past it; returns false without consuming
// anything while the payload is still incomplete.
bool FrameDecoder::Next(Frame& frame) {
    if (Failed() || !CheckHeader() || Buffered() < kHeaderSize) return false;
    const uint8_t* at = buffer.data() + start;
    uint32_t length = GetU32(at + 12);
    if (Buffered() - kHeaderSize < length) return false;
    frame.kind = GetU16(at + 6);
    frame.sendId = GetU32(at + 8);
    frame.payload.assign(at + kHeaderSize, at + kHeaderSize + length);
    start += kHeaderSize + length;
    return true;
}

}  // namespace SimProtocol
