// Malformed frames from either side end only that connection, with a logged reason: simhost keeps
// serving its other clients, and the client library turns dispatch negative without crashing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shared/debug/debug.h"
#include "simconnect/protocol.h"
#include "tests/support/simhost_process.h"
#include "tests/support/log_capture.h"

namespace {

using namespace SimLinkTest;

// Opens a plain loopback TCP connection that bypasses the client library, so any bytes can be
// sent; returns -1 when the connect fails, after closing the socket.
int ConnectTo(uint16_t port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(s);
        return -1;
    }
    return s;
}

/// Reads until the peer closes; true if it did within 30 s.
bool PeerCloses(int s) {
    // Polls in 100 ms slices so the deadline is checked while nothing arrives; received bytes are
    // dropped, and a recv result of 0 or an error both count as a close.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = recv(s, buffer, sizeof(buffer), 0);
        if (n <= 0) return true;
    }
    return false;
}

// Builds a well-formed open request with send id 1 and the name raw, used as the valid prefix and
// as the base of the oversize case.
std::vector<uint8_t> OpenFrame() {
    SimProtocol::Writer w(SimProtocol::kOpen, 1);
    w.Text("raw");
    return w.Finish();
}

TEST(SimLinkMalformed, SimhostDropsABadClientAndServesTheOthers) {
    SimhostProcess host;
    ASSERT_NE(host.Port(), 0);
    std::vector<uint8_t> open = OpenFrame();
    std::vector<uint8_t> oversize = open;
    // The length field occupies bytes 12 to 15, little-endian; setting byte 14 to 0x40 turns the
    // 7-byte payload length into 0x400007.
    oversize[14] = 0x40;  // a 4 MiB payload announced
    std::vector<uint8_t> truncatedDefinition;
    {
        // Sent after a valid open, so the failure comes from the payload check and not from the
        // ordering rule.
        SimProtocol::Writer w(SimProtocol::kAddToDataDefinition, 2);
        w.U32(1);
        w.U32(1000);  // a text length far beyond the payload
        truncatedDefinition = w.Finish();
    }
    std::vector<uint8_t> beforeOpen;
    {
        // Well-formed, but a request and not an open, so only the ordering rule can reject it.
        SimProtocol::Writer w(SimProtocol::kRequestSystemState, 1);
        w.U32(1);
        w.Text("Sim");
        beforeOpen = w.Finish();
    }
    struct Case {
        const char* why;
        std::vector<std::vector<uint8_t>> sends;
        const char* logged;
    };
    // Each case pairs the bytes sent with the text the host must log for it; all four texts are
    // checked against the host's error output after the loop.
    const Case cases[] = {
        {"not the protocol at all", {std::vector<uint8_t>{'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n', '\r', '\n'}}, "bad frame magic"},
        {"oversized frame", {oversize}, "exceeds the limit"},
        {"field beyond its payload", {open, truncatedDefinition}, "malformed message"},
        {"request before open", {beforeOpen}, "first message is not an open request"},
    };
    // Opened before any bad client and kept for the whole loop, so each round trip shows the host
    // still serves after every earlier case.
    Client good;
    ASSERT_EQ(good.Open(), S_OK);
    for (const Case& c : cases) {
        int s = ConnectTo(host.Port());
        ASSERT_GE(s, 0);
        // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE; a short or
        // failed send ends the test.
        for (const auto& bytes : c.sends) ASSERT_EQ(send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        EXPECT_TRUE(PeerCloses(s)) << c.why;
        close(s);
        // The well-behaved client is still served.
        ASSERT_EQ(SimConnect_RequestSystemState(good.Handle(), 1, "Sim"), S_OK) << c.why;
        EXPECT_NE(good.WaitFor([](const Message& m) { return m.Id() == SIMCONNECT_RECV_ID_SYSTEM_STATE; }), nullptr) << c.why;
    }
    std::string log = host.ErrorOutput();
    for (const Case& c : cases) EXPECT_NE(log.find(c.logged), std::string::npos) << c.why << "\n" << log;
}

/// A fake simulator: answers the open request properly, then sends the given bytes.
class FakeSimulator {
public:
    // Binding to port 0 lets the system choose a free loopback port, which getsockname reads back;
    // the thread starts last, after port and listener are set.
    explicit FakeSimulator(std::vector<uint8_t> after) : after(std::move(after)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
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
    // done makes Serve leave either its 50 ms accept polling or its hold loop, so join returns
    // even if no client ever connected.
    ~FakeSimulator() {
        done = true;
        thread.join();
        close(listener);
    }
    uint16_t port = 0;

private:
    void Serve() {
        pollfd p{listener, POLLIN, 0};
        // Waits for one connection in 50 ms polls so a set done flag is seen promptly; only that
        // one client is served.
        while (!done && poll(&p, 1, 50) <= 0) {}
        if (done) return;
        int s = accept(listener, nullptr, nullptr);
        SimProtocol::Writer open(SimProtocol::kRecvOpen);
        open.Text("Fake");
        for (int i = 0; i < 8; ++i) open.U32(1);
        // The whole open reply goes first, so the client's Open succeeds before the bad bytes
        // follow.
        const std::vector<uint8_t>& bytes = open.Finish();
        send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        send(s, after.data(), after.size(), MSG_NOSIGNAL);
        // Hold the connection open: the client must notice the bad bytes, not a hang-up.
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        close(s);
    }
    std::vector<uint8_t> after;
    int listener = -1;
    std::atomic<bool> done{false};
    std::thread thread;
};

TEST(SimLinkMalformed, ClientEndsTheLinkOnBadFramesFromTheSimulator) {
    std::vector<uint8_t> shortGrid;
    {
        // A ground grid that promises 100 x 100 samples and carries one.
        SimProtocol::Writer w(SimProtocol::kRecvGroundInfo);
        for (uint32_t v : {1u, 100u, 100u, 0u}) w.U32(v);
        w.U32(1);
        w.F64(1);
        w.F64(2);
        w.F64(3);
        shortGrid = w.Finish();
    }
    std::vector<uint8_t> hugeCloud;
    {
        SimProtocol::Writer w(SimProtocol::kRecvCloudState);
        w.U32(1);
        w.U32(0xFFFFFFF0u);  // an array size beyond the payload
        hugeCloud = w.Finish();
    }
    std::vector<uint8_t> clientKind;
    {
        // A frame of a kind that only clients send, which the client library must not accept from
        // the simulator.
        SimProtocol::Writer w(SimProtocol::kOpen);
        w.Text("x");
        clientKind = w.Finish();
    }
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"garbage", std::vector<uint8_t>(64, 0xAB), "error: Simulator link closed: bad frame magic"},
        {"short ground grid", shortGrid, "error: Simulator link closed: malformed message of kind 111"},
        {"cloud array beyond payload", hugeCloud, "error: Simulator link closed: malformed message of kind 110"},
        {"a client's message kind", clientKind, "error: Simulator link closed: unknown message kind 1"},
    };
    // Each case gets its own log capture and fake. The fake is declared before the client, so it
    // outlives the client, and its destructor then stops the serving thread.
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        ResetLogFolding();
        FakeSimulator fake(c.bytes);
        setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(fake.port)).c_str(), 1);
        Client client;
        ASSERT_EQ(client.Open(), S_OK) << c.why;
        EXPECT_TRUE(client.WaitForLinkLoss()) << c.why;
        // The open message, which was whole, was still delivered.
        ASSERT_FALSE(client.Messages().empty()) << c.why;
        EXPECT_EQ(client.Messages()[0].Id(), static_cast<DWORD>(SIMCONNECT_RECV_ID_OPEN)) << c.why;
        EXPECT_TRUE(HasLogLine(log, c.logged)) << c.why;
        // After the link is lost, any further call reports failure with a negative result instead
        // of sending.
        EXPECT_LT(SimConnect_TransmitClientEvent(client.Handle(), 0, 1, 0, 0, 0), 0) << c.why;
    }
}

TEST(SimLinkMalformed, OpenFailsWhenThePeerDoesNotSpeakTheProtocol) {
    // A listener that accepts and never answers.
    int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    listen(silent, 1);
    socklen_t n = sizeof(a);
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &n);
    // The listener never accepts, but the connection can still complete in its backlog; Open must
    // then give up waiting for an open reply, return an error and leave the handle null.
    setenv("SIMCONNECT_ADDR", ("127.0.0.1:" + std::to_string(ntohs(a.sin_port))).c_str(), 1);
    HANDLE h = nullptr;
    EXPECT_LT(SimConnect_Open(&h, "x", nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(h, nullptr);
    close(silent);
}

}  // namespace
