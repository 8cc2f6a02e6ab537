// The flooding simulator: plain sockets and the protocol's writer.
#include "tests/support/flooding_simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "simconnect/protocol.h"

namespace SimLinkTest {

namespace {

/// Sends every byte unless the peer goes away or `done` is set; waits in poll, never in send.
bool SendAll(int s, const std::vector<uint8_t>& bytes, const std::atomic<bool>& done, std::atomic<bool>& backlogged) {
    size_t at = 0;
    while (at < bytes.size()) {
        if (done.load()) return false;
        pollfd out{s, POLLOUT, 0};
        int ready = poll(&out, 1, 20);
        if (ready == 0) {
            backlogged = true;
            continue;
        }
        if (ready < 0 || (out.revents & (POLLERR | POLLHUP))) return false;
        ssize_t n = send(s, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FloodingSimulator::FloodingSimulator(size_t payloadBytes) {
    SimProtocol::Writer w(SimProtocol::kRecvSimObjectData);
    // request, object, definition, flags, entry, out of, count; then the data
    for (uint32_t v : {1u, 1u, 1u, 0u, 1u, 1u, 1u}) w.U32(v);
    std::vector<uint8_t> data(payloadBytes, 0x5A);
    w.Bytes(data.data(), data.size());
    frame = w.Finish();

    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(listener, 1);
    socklen_t n = sizeof(a);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    thread = std::thread([this] { Serve(); });
}

FloodingSimulator::~FloodingSimulator() {
    done = true;
    thread.join();
    close(listener);
}

bool FloodingSimulator::WaitUntilBacklogged() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!backlogged.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return backlogged.load();
}

void FloodingSimulator::Serve() {
    pollfd p{listener, POLLIN, 0};
    while (!done && poll(&p, 1, 50) <= 0) {}
    if (done) return;
    int s = accept(listener, nullptr, nullptr);
    if (s < 0) return;
    char request[256];
    recv(s, request, sizeof(request), 0);  // the open request; its content does not matter here
    SimProtocol::Writer open(SimProtocol::kRecvOpen);
    open.Text("Flood");
    for (int i = 0; i < 8; ++i) open.U32(1);
    if (!SendAll(s, open.Finish(), done, backlogged)) {
        close(s);
        return;
    }
    // Frames in batches, so a send moves many at once.
    std::vector<uint8_t> batch;
    for (int i = 0; i < 64; ++i) batch.insert(batch.end(), frame.begin(), frame.end());
    while (SendAll(s, batch, done, backlogged)) sent += 64;
    close(s);
}

}  // namespace SimLinkTest
