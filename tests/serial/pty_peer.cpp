/*
 * Gives a test the device end of a serial line: the master of a pseudo-terminal pair, whose
 * terminal path the code under test opens as its port. The constructor puts both ends in raw mode
 * and makes the master non-blocking. It then closes its own copy of the terminal end, so the
 * master reports a hang-up whenever nothing else has the terminal open. Take, ReadUntil and
 * ReadQuiet gather bytes through ReadSome. Each of them first takes the bytes WaitForClose kept in
 * pending, then empties it. After Close sets master to -1, no method reads or writes the
 * descriptor.
 */
#include "tests/serial/pty_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace SerialTest {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until end, clamped at 0 so it can serve directly as a poll timeout; a fraction
// truncates, so 7.9 ms left gives 7.
int MsLeft(Clock::time_point end) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PtyPeer::PtyPeer() {
    int slave = -1;
    char name[256] = {0};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        master = -1;
        return;
    }
    termios tio;
    if (tcgetattr(master, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master, TCSANOW, &tio);
    }
    // Raw on the terminal side too until the port sets itself up, so nothing is echoed back.
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    // With the master non-blocking, a full or empty terminal buffer makes write and read return at
    // once instead of stalling the test.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    path = name;
    // Only the code under test holds the terminal open, so its close shows here as a hang-up.
    close(slave);
}

PtyPeer::~PtyPeer() {
    Close();
}

void PtyPeer::Close() {
    if (master >= 0) close(master);
    master = -1;
}

void PtyPeer::Send(const std::string& bytes) {
    size_t done = 0;
    auto end = Clock::now() + std::chrono::seconds(10);
    // Gives up after 10 seconds or once the peer is closed; anything still unsent then is dropped
    // without a report.
    while (master >= 0 && done < bytes.size() && Clock::now() < end) {
        ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else {
            pollfd p{master, POLLOUT, 0};
            poll(&p, 1, 10);
        }
    }
}

int PtyPeer::ReadSome(int timeoutMs, std::string* into) {
    if (master < 0) return -1;
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return 0;
    char buffer[4096];
    ssize_t n = read(master, buffer, sizeof(buffer));
    if (n > 0) {
        into->append(buffer, static_cast<size_t>(n));
        return static_cast<int>(n);
    }
    // EIO: no terminal end is open (not yet, or no more).
    if (p.revents & POLLHUP) {
        // While the hang-up is pending, poll returns at once, so this sleep of at most 5 ms keeps
        // the callers' retry loops from spinning.
        poll(nullptr, 0, timeoutMs > 5 ? 5 : timeoutMs);
    }
    return 0;
}

std::string PtyPeer::Take() {
    std::string got = pending;
    pending.clear();
    while (ReadSome(0, &got) > 0) {
    }
    return got;
}

std::string PtyPeer::ReadUntil(const std::string& needle, int timeoutMs) {
    std::string got = pending;
    pending.clear();
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.find(needle) == std::string::npos && MsLeft(end) > 0) ReadSome(MsLeft(end) < 20 ? MsLeft(end) : 20, &got);
    return got;
}

std::string PtyPeer::ReadQuiet(int quietMs) {
    std::string got = pending;
    pending.clear();
    auto end = Clock::now() + std::chrono::seconds(10);
    auto lastData = Clock::now();
    while (Clock::now() < end) {
        if (ReadSome(5, &got) > 0) lastData = Clock::now();
        if (Clock::now() - lastData >= std::chrono::milliseconds(quietMs)) break;
    }
    return got;
}

bool PtyPeer::WaitForClose(int timeoutMs) {
    auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (master >= 0) {
        pollfd p{master, POLLIN, 0};
        poll(&p, 1, 20);
        if (p.revents & POLLIN) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof(buffer));
            if (n > 0) {
                pending.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EIO) return true;
        }
        if ((p.revents & POLLHUP) && !(p.revents & POLLIN)) return true;
        if (MsLeft(end) == 0) return false;
    }
    return false;
}

}  // namespace SerialTest
