/*
 * Opens, closes, reads and writes files through POSIX descriptors. File's open methods each close
 * any earlier descriptor, record the path, log it on failure and leave handle at -1, and
 * FileDirect then reads, writes, seeks and measures directly on that descriptor. Every descriptor
 * is opened with close-on-exec, so child processes never inherit it. Read, Write and Seek pass
 * handle straight to the system, so a File must be opened first; on a closed one they fail as the
 * system call does.
 */
#include "shared/file/file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/debug/debug.h"

File::~File() {
    if (handle >= 0) close(handle);
}

bool File::OpenForRead(const std::string& filePath) {
    // Opening again replaces the handle: the old one is closed, not leaked.
    Close();
    path = filePath;
    handle = open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        Log(kLogError, "File", "Unable to open file \"%s\" for read.", filePath.c_str());
        // open already returns -1 on failure; this keeps the closed state exactly -1, as the
        // header documents.
        handle = -1;
        return false;
    }
    return true;
}

bool File::Create(const std::string& filePath) {
    Close();
    path = filePath;
    bool existed = false;
    // O_EXCL makes this open fail with EEXIST when the file is there, which is how an existing
    // file is told apart for the warning; the second open then truncates it without O_CREAT.
    handle = open(filePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (handle < 0 && errno == EEXIST) {
        existed = true;
        handle = open(filePath.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    if (handle < 0) {
        // errno is read before Log, which could change it.
        unsigned code = static_cast<unsigned>(errno);
        handle = -1;
        Log(kLogError, "File", "Unable to create file \"%s\" error %u", filePath.c_str(), code);
        return false;
    }
    if (existed) Log(kLogWarning, "File", "Warning: File \"%s\" overridden.", filePath.c_str());
    return true;
}

bool File::OpenForAppend(const std::string& filePath) {
    Close();
    path = filePath;
    // O_APPEND puts each write at the current end of file, even when another process writes the
    // same file.
    handle = open(filePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (handle < 0) {
        unsigned code = static_cast<unsigned>(errno);
        handle = -1;
        Log(kLogError, "File", "Unable to open file \"%s\" error %u", filePath.c_str(), code);
        return false;
    }
    return true;
}

bool File::Close() {
    // False on a closed File, so a second Close is harmless and tells the caller nothing was open.
    if (handle < 0) return false;
    close(handle);
    handle = -1;
    return true;
}

uint32_t FileDirect::Read(void* buffer, uint32_t count) {
    ssize_t got;
    do {
        // A read interrupted by a signal is retried; a short count is returned as it is, so
        // callers wanting count bytes must loop.
        got = read(handle, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Log(kLogError, "File", "Unable to read from file.");
        // 0 on error looks like end of file to the caller; only the log tells them apart.
        return 0;
    }
    return static_cast<uint32_t>(got);
}

bool FileDirect::Seek(uint64_t offset) {
    return lseek(handle, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int32_t FileDirect::Write(const void* buffer, uint32_t count) {
    const char* bytes = static_cast<const char*>(buffer);
    uint32_t done = 0;
    // write may store fewer bytes than asked, so the loop resumes at done until all count bytes
    // are out; a result of 0 counts as failure so the loop cannot spin.
    while (done < count) {
        ssize_t put = write(handle, bytes + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            Log(kLogError, "File", "Unable to write to file.");
            return -1;
        }
        done += static_cast<uint32_t>(put);
    }
    return static_cast<int32_t>(done);
}

int64_t FileDirect::Size() const {
    struct stat info;
    // The handle check avoids an fstat call on a closed File and gives -1 as well.
    if (handle < 0 || fstat(handle, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}
