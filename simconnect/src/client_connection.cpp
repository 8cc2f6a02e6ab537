// The client's socket: connect with a bounded wait, send under a lock with no SIGPIPE, receive
// without blocking inside dispatch. A malformed frame from simhost ends the link with a log line.
#include "simconnect/src/client_connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "shared/debug/debug.h"

namespace SimConnectClient {

namespace {

// Bounds the wait for a non-blocking connect to one address; when the name resolves to several
// addresses, each may take this long in turn.
constexpr int kConnectTimeoutMs = 2000;
// Total time Open waits for simhost's first reply after sending the open frame, polled in slices
// of at most 100 ms.
constexpr int kOpenReplyTimeoutMs = 2000;

}  // namespace

// Splits at the last colon so a bracketed IPv6 form works: "[::1]:500" gives host "::1" and port
// 500. The port must be one to five digits with a value of 1 to 65535, so "host:", ":80" and
// "host:0" are refused; host and port are left untouched on failure.
bool ParseAddress(const std::string& text, std::string& host, uint16_t& port) {
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string portText = text.substr(colon + 1);
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) return false;
    long value = std::strtol(portText.c_str(), nullptr, 10);
    if (value <= 0 || value > 65535) return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = static_cast<uint16_t>(value);
    return true;
}

Connection::~Connection() {
    Shutdown();
}

// Takes the send lock so the descriptor is not closed while Send is writing on it; lost is set
// even when there was no socket, so later Send calls fail.
void Connection::Shutdown() {
    std::lock_guard<std::mutex> guard(sendLock);
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        fd = -1;
    }
    lost = true;
}

// Resolves the host, connects to the first address that accepts, then sends the open frame and
// waits for simhost's open reply. That reply is kept in pending so Dispatch hands it out first;
// when no valid reply comes, the socket is shut down and pending emptied.
bool Connection::Open(const std::string& host, uint16_t port, const std::string& appName) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is passed as decimal text, so no service-name lookup is done.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string portText = std::to_string(port);
    if (getaddrinfo(host.c_str(), portText.c_str(), &hints, &found) != 0 || found == nullptr) {
        Log(kLogWarning, "SimConnect", "Cannot resolve simulator address %s", host.c_str());
        return false;
    }
    int s = -1;
    for (addrinfo* ai = found; ai != nullptr && s < 0; ai = ai->ai_next) {
        // The socket is opened non-blocking and stays so: connect can then be bounded by poll,
        // ReceiveChunk never waits, and Send handles EAGAIN itself.
        s = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (s < 0) continue;
        int rc = ::connect(s, ai->ai_addr, ai->ai_addrlen);
        // EINPROGRESS means the connect is still under way; the socket becoming writable within
        // the timeout, with a zero SO_ERROR, means it succeeded.
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof(error);
            if (::poll(&p, 1, kConnectTimeoutMs) == 1 &&
                getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                rc = 0;
            }
        }
        if (rc != 0) {
            ::close(s);
            s = -1;
        }
    }
    freeaddrinfo(found);
    if (s < 0) return false;
    int one = 1;
    // Turns off Nagle batching so each frame goes out without waiting for more data.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    fd = s;
    lost = false;

    SimProtocol::Writer open(SimProtocol::kOpen, NextSendId());
    open.Text(appName);
    if (!Send(open)) return false;
    // simhost answers at once; without that answer there is no simulator on this port. Only the
    // first frame is taken here: whatever follows waits in the socket for Dispatch.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenReplyTimeoutMs);
    SimProtocol::Frame first;
    bool answered = false;
    // Leaves early if the peer closes or the stream is malformed. ReceiveChunk is called even when
    // poll timed out; it then returns kNothing without blocking.
    while (!answered && !lost && !decoder.Failed()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // EINTR only restarts the slice; any other poll error gives up.
        if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100))) < 0 && errno != EINTR) break;
        if (ReceiveChunk() == Received::kClosed) break;
        answered = decoder.Next(first);
    }
    // A first frame of any other kind, or none before the deadline, counts as no simulator.
    if (!answered || first.kind != SimProtocol::kRecvOpen || lost) {
        Log(kLogWarning, "SimConnect", "No simulator answered on %s:%u", host.c_str(), port);
        Shutdown();
        pending.clear();
        return false;
    }
    pending.push_back(std::move(first));
    return true;
}

// Finish writes the payload length before the lock is taken; the lock keeps frames from several
// threads from interleaving on the socket.
bool Connection::Send(SimProtocol::Writer& writer) {
    const std::vector<uint8_t>& bytes = writer.Finish();
    std::lock_guard<std::mutex> guard(sendLock);
    if (fd < 0 || lost) return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        // A full socket buffer is waited out for up to one second per attempt; if it stays full
        // the link is marked lost, since part of the frame may already be on the wire.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) {
                lost = true;
                return false;
            }
            continue;
        }
        // A zero return or any other error also ends the link.
        lost = true;
        return false;
    }
    return true;
}

// kClosed covers a missing socket, an orderly close by the peer and a hard error; only the last
// two set lost here.
Connection::Received Connection::ReceiveChunk() {
    if (fd < 0) return Received::kClosed;
    uint8_t chunk[kChunk];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n > 0) {
            // A malformed stream shows as decoder.Failed(); the frames before it still count.
            decoder.Feed(chunk, static_cast<size_t>(n));
            return Received::kData;
        }
        if (n == 0) {
            lost = true;
            return Received::kClosed;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Received::kNothing;
        lost = true;
        return Received::kClosed;
    }
}

void Connection::MarkLost(const char* reason) {
    Log(kLogError, "SimConnect", "Simulator link closed: %s", reason);
    Shutdown();
}

bool Connection::Dispatch(DispatchProc proc, void* context) {
    if (fd < 0) return false;
    // Frames are delivered as they are decoded, before the next chunk is read, so the buffer
    // never holds more than one incomplete frame and a chunk, however fast the peer sends.
    size_t read = 0;
    bool open = true;
    SimProtocol::Frame frame;
    for (;;) {
        bool got = false;
        // The open reply kept by Open is delivered before anything decoded from the stream.
        if (!pending.empty()) {
            frame = std::move(pending.front());
            pending.pop_front();
            got = true;
        } else {
            got = decoder.Next(frame);
        }
        if (got) {
            std::string error;
            if (!BuildRecord(frame, message, error)) {
                MarkLost(error.c_str());
                return false;
            }
            if (proc != nullptr) {
                proc(reinterpret_cast<SIMCONNECT_RECV*>(message.data()), static_cast<DWORD>(message.size()), context);
            }
            if (fd < 0) return false;  // closed from inside the procedure
            continue;
        }
        // Whole frames that arrived before a bad one, or before the peer went away, are delivered.
        if (decoder.Failed() || !open || read >= kDispatchBudget) break;
        size_t before = decoder.Buffered();
        Received received = ReceiveChunk();
        if (received == Received::kNothing) break;
        // After a close the loop still decodes what is buffered, then stops on the check above.
        if (received == Received::kClosed) open = false;
        // Counts bytes actually added to the decoder, so short reads use less of the budget.
        read += decoder.Buffered() - before;
    }
    if (decoder.Failed()) {
        MarkLost(decoder.Error().c_str());
        return false;
    }
    // When the descriptor was already closed elsewhere, nothing more is logged.
    if (!open && lost) {
        if (fd >= 0) MarkLost("the simulator closed the connection");
        return false;
    }
    // Also false when a failed Send marked the link lost, even with nothing wrong on the receive
    // side.
    return !lost;
}

}  // namespace SimConnectClient
