// A reader over one file: mapped into memory (or, when that is refused, through a 4096-byte
// buffer), 64-bit positions from the file start, reads that either deliver every byte asked
// for or fail.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

class FStream {
public:
    FStream() = default;
    ~FStream();
    FStream(const FStream&) = delete;
    FStream& operator=(const FStream&) = delete;

    /// Opens an existing file; false without a message.
    bool Open(const std::string& path);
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

    int handle = -1;
    void* mapping = nullptr;  ///< the file mapped, owned
    const uint8_t* memory = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    uint8_t buffer[kBufferSize];
    uint64_t bufferStart = 0;   ///< file offset of buffer[0]
    uint64_t bufferLength = 0;  ///< valid bytes in the buffer
};
