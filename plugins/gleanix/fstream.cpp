// Whole, mapped or buffered reads and seeks over a file descriptor (or a memory image, for
// fuzzing).
#include "plugins/gleanix/fstream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

FStream::~FStream() {
    if (mapping) munmap(mapping, static_cast<size_t>(size));
    if (handle >= 0) close(handle);
}

uint8_t* FileBuffer::Room(uint64_t size) {
    if (size > capacity) {
        bytes.reset(new (std::nothrow) uint8_t[size]);  // not zero-filled: the read fills it
        capacity = bytes ? size : 0;
    }
    return bytes.get();
}

bool FStream::Open(const std::string& path, FileBuffer* buffer) {
    handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat info;
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle);
        handle = -1;
        return false;
    }
    size = static_cast<uint64_t>(info.st_size);
    position = bufferStart = bufferLength = 0;
    if (buffer && size > 0 && size <= kReadWholeBytes) {
        uint8_t* target = buffer->Room(size);
        if (target && ReadWhole(target)) {
            memory = target;
            return true;
        }
    }
    // Mapped, a large file is read at memory speed and only the pages of the records read
    // are touched (a large terrain file costs its section table). Buffered reads remain the
    // fallback when a mapping is refused.
    if (size > 0 && size <= SIZE_MAX) {
        void* mapped = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, handle, 0);
        if (mapped != MAP_FAILED) {
            mapping = mapped;
            memory = static_cast<const uint8_t*>(mapped);
        }
    }
    return true;
}

bool FStream::ReadWhole(uint8_t* target) {
    uint64_t done = 0;
    while (done < size) {
        ssize_t got = pread(handle, target + done, static_cast<size_t>(size - done), static_cast<off_t>(done));
        if (got <= 0) return false;  // a file that shrank is read by the other means
        done += static_cast<uint64_t>(got);
    }
    return true;
}

void FStream::OpenMemory(const uint8_t* data, uint64_t length) {
    memory = data;
    size = length;
    position = bufferStart = bufferLength = 0;
}

bool FStream::Fill() {
    bufferStart = position;
    bufferLength = 0;
    uint64_t want = std::min<uint64_t>(kBufferSize, size - position);
    if (memory) {
        std::memcpy(buffer, memory + position, want);
        bufferLength = want;
        return want > 0;
    }
    if (handle < 0) return false;
    while (bufferLength < want) {
        ssize_t got = pread(handle, buffer + bufferLength, want - bufferLength, static_cast<off_t>(position + bufferLength));
        if (got <= 0) break;
        bufferLength += static_cast<uint64_t>(got);
    }
    return bufferLength > 0;
}

bool FStream::Read(void* out, uint64_t count) {
    if (count > size || position > size - count) return false;
    if (memory) {
        std::memcpy(out, memory + position, count);
        position += count;
        return true;
    }
    uint8_t* target = static_cast<uint8_t*>(out);
    while (count > 0) {
        if (position < bufferStart || position >= bufferStart + bufferLength) {
            if (!Fill()) return false;
        }
        uint64_t offset = position - bufferStart;
        uint64_t chunk = std::min(count, bufferLength - offset);
        std::memcpy(target, buffer + offset, chunk);
        target += chunk;
        position += chunk;
        count -= chunk;
    }
    return true;
}

bool FStream::Seek(uint64_t offset) {
    if (offset > size) return false;
    position = offset;
    return true;
}
