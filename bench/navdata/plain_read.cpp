// A whole file read into a buffer of its size.
#include "bench/navdata/plain_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

// Opens the file read-only. It returns 0 when the open or the fstat fails.
size_t PlainRead(const std::string& path) {
    int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return 0;
    struct stat info;
    if (fstat(handle, &info) != 0) {
        close(handle);
        return 0;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // The buffer is freed on return; only the count of bytes leaves the function.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    size_t done = 0;
    // A read may return fewer bytes than asked, so the loop repeats. It stops at end of file or on
    // an error and returns what it got so far.
    while (done < size) {
        ssize_t got = read(handle, bytes.get() + done, size - done);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    close(handle);
    return done;
}
