// Buffered reads and seeks over a file descriptor (or a memory image, for fuzzing).
#include "plugins/gleanix/fstream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

FStream::~FStream() {
    if (handle >= 0) close(handle);
}

bool FStream::Open(const std::string& path) {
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
