// A byte-exact sequential reader over an enciphered asset, from a file or from memory: every byte
// is deciphered with the key byte its absolute position selects. Integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/assets/asset_format.h"

namespace Assets {

class DecipherStream {
public:
    explicit DecipherStream(AssetKind kind) : kind(kind) {}
    ~DecipherStream();
    DecipherStream(const DecipherStream&) = delete;
    DecipherStream& operator=(const DecipherStream&) = delete;

    /// Opens a regular file at this exact path (no case folding). False if it is missing, not a
    /// regular file or not readable. Logs nothing.
    [[nodiscard]] bool OpenFile(const std::string& path);
    /// Reads enciphered bytes from memory; they are not copied and must outlive the stream.
    void OpenMemory(const uint8_t* data, size_t size);

    /// Reads exactly `count` deciphered bytes, or fails (at the end, or on a read error) with the
    /// stream left failed. A count beyond what remains fails without reading.
    [[nodiscard]] bool Read(void* out, size_t count);
    [[nodiscard]] bool ReadU16(uint16_t* value);
    [[nodiscard]] bool ReadU32(uint32_t* value);
    /// Replaces *out with `count` bytes; fails, allocating nothing, if fewer remain.
    [[nodiscard]] bool ReadBytes(uint32_t count, std::vector<uint8_t>* out);
    [[nodiscard]] bool ReadString(uint32_t count, std::string* out);

    /// Absolute position of the next byte.
    uint64_t Position() const { return position; }
    /// Bytes left before the end as the source measured it when opened.
    uint64_t Remaining() const { return size - position; }
    bool Failed() const { return failed; }

private:
    bool FillBuffer();

    AssetKind kind;
    int handle = -1;
    const uint8_t* memory = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    bool failed = false;
    // File mode reads ahead through this buffer; bufferStart is the file position of buffer[0].
    std::vector<uint8_t> buffer;
    uint64_t bufferStart = 0;
};

}  // namespace Assets
