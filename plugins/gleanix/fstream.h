// A reader over one file: read whole into a reused buffer (a small file), mapped into memory
// (a large one), or, when both are refused, read through a 4096-byte buffer; 64-bit positions
// from the file start, reads that either deliver every byte asked for or fail.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

/// Room a reader reuses from file to file for files it reads whole.
class FileBuffer {
public:
    /// At least size bytes, their contents unspecified; null when that much can not be had.
    uint8_t* Room(uint64_t size);
    void Release() {
        bytes.reset();
        capacity = 0;
    }

private:
    std::unique_ptr<uint8_t[]> bytes;
    uint64_t capacity = 0;
};

class FStream {
public:
    FStream() = default;
    ~FStream();
    FStream(const FStream&) = delete;
    FStream& operator=(const FStream&) = delete;

    /// Opens an existing file; false without a message. A file up to kReadWholeBytes is read
    /// into buffer when one is given.
    bool Open(const std::string& path, FileBuffer* buffer = nullptr);
    /// Files this small are read whole: one copy costs less than mapping the pages, faulting
    /// them in and tearing the mapping down, and scenery files are mostly far smaller.
    static constexpr uint64_t kReadWholeBytes = uint64_t(16) << 20;
    /// Reads over bytes in memory instead of a file (not owned; must outlive the stream).
    void OpenMemory(const uint8_t* data, uint64_t size);
    /// All count bytes or false (the position then is unspecified).
    bool Read(void* out, uint64_t count);
    /// Moves to an offset within the file (the end included).
    bool Seek(uint64_t offset);
    uint64_t Tell() const { return position; }
    uint64_t Size() const { return size; }

    /// One field; over a mapped file a fixed-size copy the compiler inlines.
    template <typename T>
    bool Get(T* value) {
        if (memory && sizeof(T) <= size && position <= size - sizeof(T)) {
            std::memcpy(value, memory + position, sizeof(T));
            position += sizeof(T);
            return true;
        }
        return Read(value, sizeof(T));
    }

private:
    static constexpr uint64_t kBufferSize = 4096;
    bool Fill();
    bool ReadWhole(uint8_t* target);

    int handle = -1;
    void* mapping = nullptr;  ///< the file mapped, owned
    const uint8_t* memory = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    uint8_t buffer[kBufferSize];
    uint64_t bufferStart = 0;   ///< file offset of buffer[0]
    uint64_t bufferLength = 0;  ///< valid bytes in the buffer
};
