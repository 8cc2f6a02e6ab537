// termios serial line: exclusive open, raw 38400 8N1, non-blocking reads, a bounded write queue.
#include "platform/serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace Serial {

namespace {

// Writes per Service: enough to fill a driver buffer, few enough to stay in microseconds.
constexpr int kWritesPerService = 8;

bool SetUpLine(int fd) {
    termios tio;
    if (tcgetattr(fd, &tio) != 0) return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, B38400) != 0 || cfsetospeed(&tio, B38400) != 0) return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const std::string& devicePath) {
    if (fd >= 0) return true;
    lost = false;
    lastError = 0;
    if (devicePath.empty()) {
        lastError = ENOENT;
        return false;
    }
    int handle = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        lastError = errno;
        return false;
    }
    // Not shared: TIOCEXCL keeps other programs out, the lock also a second open in this process
    // (and root, whom TIOCEXCL lets through).
    if (!isatty(handle) || flock(handle, LOCK_EX | LOCK_NB) != 0 || !SetUpLine(handle)) {
        lastError = errno ? errno : ENOTTY;
        ::close(handle);
        return false;
    }
    ioctl(handle, TIOCEXCL);
    tcflush(handle, TCIOFLUSH);
    fd = handle;
    queue.clear();
    frontSent = 0;
    queuedBytes = 0;
    dropped = 0;
    return true;
}

void SerialPort::Close() {
    if (fd < 0) return;
    // Output still in the driver would make close wait for the line to drain it. Only then:
    // on a pseudo-terminal the flush would also take back what the other end has not read yet.
    int inDriver = 0;
    if (ioctl(fd, TIOCOUTQ, &inDriver) == 0 && inDriver > 0) tcflush(fd, TCOFLUSH);
    ioctl(fd, TIOCNXCL);
    ::close(fd);
    fd = -1;
    queue.clear();
    frontSent = 0;
    queuedBytes = 0;
}

void SerialPort::MarkLost() {
    lost = true;
    Close();
}

bool SerialPort::HungUp() {
    pollfd p{fd, 0, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int SerialPort::Write(const void* bytes, int count) {
    if (fd < 0 || count < 1 || !bytes) return 0;
    queue.emplace_back(static_cast<const char*>(bytes), static_cast<size_t>(count));
    queuedBytes += static_cast<size_t>(count);
    // Drop the oldest messages that have not begun; a begun one must finish or the device sees
    // half a message glued to the next.
    while (queuedBytes > kWriteQueueBytes && queue.size() > 1) {
        size_t victim = frontSent > 0 ? 1 : 0;
        if (victim >= queue.size() - 1) break;  // never drop the message just queued
        queuedBytes -= queue[victim].size();
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(victim));
        ++dropped;
    }
    Pump();
    return fd >= 0 || lost ? count : 0;
}

void SerialPort::Pump() {
    for (int i = 0; i < kWritesPerService && fd >= 0 && !queue.empty(); ++i) {
        const std::string& front = queue.front();
        ssize_t n = ::write(fd, front.data() + frontSent, front.size() - frontSent);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            MarkLost();  // EIO after a hang-up, or the device unplugged
            return;
        }
        frontSent += static_cast<size_t>(n);
        queuedBytes -= static_cast<size_t>(n);
        if (frontSent == front.size()) {
            queue.pop_front();
            frontSent = 0;
        }
    }
}

void SerialPort::Service() {
    if (fd < 0) return;
    if (HungUp()) {
        MarkLost();
        return;
    }
    Pump();
}

int SerialPort::Read(uint8_t* buffer, int capacity) {
    if (fd < 0 || !buffer || capacity < 1) return 0;
    // With VMIN = VTIME = 0 an empty line and a hung-up one both read 0 bytes; poll tells them
    // apart, and spares the read when nothing came.
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    if (!(p.revents & POLLIN) || (p.revents & (POLLERR | POLLNVAL))) {
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) MarkLost();
        return 0;
    }
    int want = std::min(capacity, kReadChunk);
    ssize_t n;
    do {
        n = ::read(fd, buffer, static_cast<size_t>(want));
    } while (n < 0 && errno == EINTR);
    if (n > 0) return static_cast<int>(n);
    if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || (p.revents & POLLHUP)) MarkLost();
    return 0;
}

void SerialPort::Flush(int limitMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
    while (fd >= 0) {
        Service();
        if (fd < 0) return;
        int inDriver = 0;
        if (queue.empty() && (ioctl(fd, TIOCOUTQ, &inDriver) != 0 || inDriver <= 0)) return;
        Clock::time_point now = Clock::now();
        if (now >= end) return;
        int waitMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count());
        if (!queue.empty()) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, std::min(waitMs, 5) + 1);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(waitMs, 2) + 1));
        }
    }
}

int SerialPort::InputQueued() const {
    int queued = 0;
    if (fd < 0 || ioctl(fd, FIONREAD, &queued) != 0) return 0;
    return queued;
}

std::string DevicePathForPortNumber(double number) {
    if (!std::isfinite(number) || number < 1.0 || number > 1000000.0) return std::string();
    int n = static_cast<int>(number);
    return "/dev/ttyS" + std::to_string(n - 1);
}

}  // namespace Serial
