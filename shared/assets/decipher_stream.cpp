// Sequential deciphering reads over a file descriptor (buffered) or a memory block.
#include "shared/assets/decipher_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace Assets {

namespace {
// In file mode, each read() call fetches up to 64 KiB into buffer.
constexpr size_t kReadAhead = 64 * 1024;
}

DecipherStream::~DecipherStream() {
    if (handle >= 0) close(handle);
}

bool DecipherStream::OpenFile(const std::string& path) {
    // Reopening releases any earlier descriptor and resets every position, so a stream can be
    // reused. failed stays true until the file passes the checks below.
    if (handle >= 0) close(handle);
    handle = -1;
    memory = nullptr;
    size = position = bufferStart = 0;
    buffer.clear();
    failed = true;
    // Non-blocking so that a FIFO given as a path cannot stall the caller in open().
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    // Only regular files are accepted. Their st_size becomes the fixed end that Remaining()
    // measures against.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    handle = fd;
    size = static_cast<uint64_t>(info.st_size);
    failed = false;
    return true;
}

void DecipherStream::OpenMemory(const uint8_t* data, size_t length) {
    if (handle >= 0) close(handle);
    handle = -1;
    memory = data;
    // A null block counts as empty, so any nonzero read fails instead of touching memory.
    size = data ? length : 0;
    position = bufferStart = 0;
    buffer.clear();
    failed = false;
}

bool DecipherStream::FillBuffer() {
    buffer.resize(kReadAhead);
    ssize_t got;
    do {
        // It retries only when a signal interrupted the call. A return of 0 at end of file, or any
        // other error, fails the fill.
        got = read(handle, buffer.data(), buffer.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        buffer.clear();
        return false;
    }
    buffer.resize(static_cast<size_t>(got));
    // Reads are strictly sequential, so the new chunk begins at the current position and Read
    // resets its offset to 0.
    bufferStart = position;
    return true;
}

bool DecipherStream::Read(void* out, size_t count) {
    if (failed) return false;
    // This is checked before any copy, so an oversized count leaves out untouched and position
    // unchanged.
    if (count > Remaining()) {
        failed = true;
        return false;
    }
    uint8_t* target = static_cast<uint8_t*>(out);
    uint64_t start = position;
    if (memory) {
        if (count) std::memcpy(target, memory + position, count);
        position += count;
    } else {
        size_t done = 0;
        while (done < count) {
            uint64_t offset = position - bufferStart;
            // The buffer is refilled when it is empty or the position has passed its end. For
            // 100000 bytes, the first chunk covers 0 to 65535 and the second starts at bufferStart
            // 65536.
            if (buffer.empty() || offset >= buffer.size()) {
                // The file may have shrunk since it was measured.
                if (!FillBuffer()) {
                    failed = true;
                    return false;
                }
                offset = 0;
            }
            size_t take = std::min(count - done, buffer.size() - static_cast<size_t>(offset));
            std::memcpy(target + done, buffer.data() + offset, take);
            done += take;
            position += take;
        }
    }
    // Deciphering starts from the read's first absolute position, so key bytes line up across
    // refills and in memory mode alike.
    ApplyAssetCipher(kind, start, target, count);
    return true;
}

bool DecipherStream::ReadU16(uint16_t* value) {
    uint8_t bytes[2];
    if (!Read(bytes, sizeof(bytes))) return false;
    *value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool DecipherStream::ReadU32(uint32_t* value) {
    uint8_t bytes[4];
    if (!Read(bytes, sizeof(bytes))) return false;
    *value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
             (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

bool DecipherStream::ReadBytes(uint32_t count, std::vector<uint8_t>* out) {
    // This repeats Read's check so that a huge declared count fails before resize allocates it.
    if (failed || count > Remaining()) {
        failed = true;
        return false;
    }
    out->resize(count);
    return Read(out->data(), count);
}

bool DecipherStream::ReadString(uint32_t count, std::string* out) {
    if (failed || count > Remaining()) {
        failed = true;
        return false;
    }
    out->resize(count);
    // operator[] yields a writable pointer even for count 0, where it refers to the terminator
    // slot.
    return Read(&(*out)[0], count);
}

}  // namespace Assets
