// The instructor server with many clients at once: idle connections beside busy ones, its limits
// on connections, request size and idle time, the listening address and the access token.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "plugins/tav/tav.h"
#include "plugins/tav/web_server.h"
#include "tests/support/log_capture.h"
#include "tests/tav/tav_test_support.h"
#include "varnel/data_ids.h"

namespace {

using TavTest::Exchange;
using TavTest::Get;
using TavTest::HttpReply;

// Opens a loopback TCP connection to the port. It returns -1, with the socket closed, when the
// connect fails, so callers check for fd >= 0.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether the server has closed fd (or sent something) within ms.
bool Readable(int fd, int ms) {
    // poll reports above 0 when data has arrived or the peer has closed; a wait of 0 ms only
    // looks, without waiting.
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, ms) > 0;
}

class LoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A clock that never moves keeps activate answering with the same Initialization text,
        // which the tests below match on.
        tav.clock = [] { return 0.0; };
        root.Store("/index.html", "<html>index</html>");
        root.Store("/default.html", "<html>wait</html>");
        // Without the navigation database on the bus, activate answers with the database message
        // instead.
        bus.Provide(kDataNavDatabase, &database);
    }
    void StartWith(Tav::WebServerSettings settings) {
        // Port 0 lets the system choose a free port, which BoundPort reads back. A failed ASSERT
        // here returns only from this helper, so the test itself carries on.
        server = std::make_unique<Tav::WebServer>(0, &tav, settings, &tav);
        ASSERT_TRUE(server->Start());
        port = server->BoundPort();
    }
    void TearDown() override {
        // Tests that never reach StartWith leave server null.
        if (server) server->Stop();
    }

    TestSupport::LogCapture log;
    TavTest::WebRootFolder root;
    TavTest::FakeBus bus;
    TavTest::FakeDatabase database;
    Tav::TAV tav{&bus};
    std::unique_ptr<Tav::WebServer> server;
    int port = 0;
};

TEST_F(LoadTest, FiftyIdleConnectionsDoNotHoldEightBusyClients) {
    Tav::WebServerSettings settings;
    // Far beyond the clients' own 30 s bound: a server that waited for idle ones would fail here.
    settings.idleTimeoutMs = 600000;
    StartWith(settings);
    std::vector<int> idle;
    // Fifty connections that never send keep as many server connections open through the busy run.
    for (int i = 0; i < 50; ++i) idle.push_back(Connect(port));
    for (int fd : idle) ASSERT_GE(fd, 0);
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    // Eight threads make 25 requests each, 200 in all. The counter is atomic because every thread
    // adds to it.
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                HttpReply reply = Get(port, "/?command=activate");
                if (reply.status == "200 OK" && reply.body.find("Initialization...") != std::string::npos) ++answered;
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(answered, 8 * 25);
    // The idle ones are still open and are answered when they do send.
    const char request[] = "GET /?command=activate HTTP/1.1\n\n";
    for (int fd : idle) {
        // Not readable means the server has neither written to nor closed the idle connection
        // during the busy run.
        EXPECT_FALSE(Readable(fd, 0));
        ASSERT_EQ(send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof(request) - 1));
    }
    for (int fd : idle) {
        char buffer[512];
        // A single recv is taken to hold at least the status line. rfind at position 0 checks that
        // the reply starts with it.
        ssize_t got = recv(fd, buffer, sizeof(buffer) - 1, 0);
        ASSERT_GT(got, 0);
        buffer[got] = '\0';
        EXPECT_EQ(std::string(buffer).rfind("HTTP/1.1 200 OK", 0), 0u);
        close(fd);
    }
}

TEST_F(LoadTest, TheConnectionLimitHoldsNewcomersInTheBacklog) {
    Tav::WebServerSettings settings;
    // Three slots are filled by idle clients that never send. The long time-out keeps any of them
    // from being freed during the test.
    settings.connectionsMax = 3;
    settings.idleTimeoutMs = 600000;
    StartWith(settings);
    int idle[3];
    for (int& fd : idle) ASSERT_GE(fd = Connect(port), 0);
    // The fourth connect still succeeds because the system queues it in the listen backlog, but no
    // slot is free to read its request.
    int waiting = Connect(port);
    ASSERT_GE(waiting, 0);
    const char request[] = "GET /?command=activate HTTP/1.1\n\n";
    ASSERT_GT(send(waiting, request, sizeof(request) - 1, MSG_NOSIGNAL), 0);
    // 300 ms of silence shows the request is held, neither answered nor refused.
    EXPECT_FALSE(Readable(waiting, 300));
    // Closing one idle client frees a slot, so the server takes the waiting connection and answers
    // it.
    close(idle[0]);
    ASSERT_TRUE(Readable(waiting, 30000));
    char buffer[64];
    ASSERT_GT(recv(waiting, buffer, sizeof(buffer), 0), 0);
    // 15 bytes is exactly the length of the expected status line.
    EXPECT_EQ(std::string(buffer, 15), "HTTP/1.1 200 OK");
    close(waiting);
    close(idle[1]);
    close(idle[2]);
}

TEST_F(LoadTest, IdleAndOversizedRequestsAreClosed) {
    Tav::WebServerSettings settings;
    // A 150 ms idle time-out and a 2048-byte cap on the request header.
    settings.idleTimeoutMs = 150;
    settings.requestHeaderBytesMax = 2048;
    StartWith(settings);
    // Silent, then half a request: both closed at the idle time-out, logged as before.
    for (const char* sent : {"", "GET /index.html HTTP/1.1\n"}) {
        int fd = Connect(port);
        ASSERT_GE(fd, 0);
        send(fd, sent, strlen(sent), MSG_NOSIGNAL);
        char byte;
        // recv returning 0 means the server closed the connection without sending a reply.
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0) << sent;
        close(fd);
    }
    EXPECT_TRUE(log.Contains("Recv failed"));
    // 4000 filler bytes take the header well past the 2048-byte cap.
    HttpReply big = Exchange(port, {"GET /index.html HTTP/1.1\nX-Filler: " + std::string(4000, 'f') + "\n\n"});
    EXPECT_EQ(big.status, "431 Request Header Fields Too Large");
    EXPECT_TRUE(log.Contains("Request header too large"));
    // A request sent in pieces is answered once its header is whole.
    EXPECT_EQ(Exchange(port, {"GET /?command=act", "ivate HTTP/1.1\r\n", "Host: x\r\n\r\n"}).body,
              "<response><value>Initialization...</value></response>");
}

TEST_F(LoadTest, ListensOnTheConfiguredAddressOnly) {
    Tav::WebServerSettings settings;
    // A dotted IPv4 address is accepted and served.
    settings.address = "127.0.0.1";
    StartWith(settings);
    EXPECT_EQ(Get(port, "/?command=activate").status, "200 OK");
    server->Stop();
    settings.address = "localhost";
    // "localhost" is a host name, not a dotted address, so Start refuses it and logs the reason.
    Tav::WebServer named(0, &tav, settings);
    EXPECT_FALSE(named.Start());
    EXPECT_TRUE(log.Contains("Listening address is not an IPv4 address: localhost"));
}

TEST_F(LoadTest, TheAccessTokenGuardsCommandsAndTheCduButNotThePages) {
    // The token mixes letters, digits, a dash and an underscore, and only the whole token is
    // accepted: one character more or less is refused.
    const std::string token = "s3cret-Token_42";
    Tav::WebServerSettings settings;
    settings.accessToken = token;
    StartWith(settings);
    const std::string activate = "GET /?command=activate HTTP/1.1\r\n";
    struct Case {
        std::string request;
        const char* status;
    } cases[] = {
        {activate + "\r\n", "401 Unauthorized"},
        {activate + "Authorization: Bearer " + token + "\r\n\r\n", "200 OK"},
        {activate + "authorization: Bearer " + token + "\r\n\r\n", "200 OK"},
        {activate + "Authorization: Bearer " + token + "x\r\n\r\n", "401 Unauthorized"},
        {activate + "Authorization: Bearer " + token.substr(1) + "\r\n\r\n", "401 Unauthorized"},
        {activate + "Authorization: Bearer \r\n\r\n", "401 Unauthorized"},
        {activate + "Cookie: a=b; tav_token=" + token + "\r\n\r\n", "200 OK"},
        {activate + "Cookie: tav_token=wrong\r\n\r\n", "401 Unauthorized"},
        // Command addresses are logged: a token there is not taken.
        {"GET /?command=activate&token=" + token + " HTTP/1.1\r\n\r\n", "401 Unauthorized"},
        // The header ends at the blank line: a token in the body does not count.
        {activate + "\r\nAuthorization: Bearer " + token + "\r\n\r\n", "401 Unauthorized"},
        {"GET /cdu HTTP/1.1\r\n\r\n", "401 Unauthorized"},
        {"GET /cdu?token=" + token + " HTTP/1.1\r\n\r\n", "200 OK"},
        {"GET /cdu/events HTTP/1.1\r\n\r\n", "401 Unauthorized"},
        {"POST /cdu/key?keys=65 HTTP/1.1\r\n\r\n", "401 Unauthorized"},
        {"GET /index.html HTTP/1.1\r\n\r\n", "200 OK"},
    };
    // Each case is a connection of its own that carries the whole request in one piece.
    for (const Case& c : cases) {
        HttpReply reply = Exchange(port, {c.request});
        EXPECT_EQ(reply.status, c.status) << c.request;
    }
    HttpReply page = Exchange(port, {"GET /cdu?token=" + token + " HTTP/1.1\r\n\r\n"});
    // The CDU page fetched with a good token in its address returns it as an HttpOnly,
    // SameSite=Strict cookie for the whole site, which the cookie case above shows is then
    // accepted.
    EXPECT_EQ(page.headers["Set-Cookie"], "tav_token=" + token + "; HttpOnly; SameSite=Strict; Path=/");
    // No log line may contain the token, even though the refused command address that carries it
    // is logged.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_TRUE(log.Contains("Request without a valid access token refused"));
}

}  // namespace
