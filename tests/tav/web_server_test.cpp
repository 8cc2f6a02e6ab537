// The instructor's web server over loopback: pages, the waiting page, command replies and every
// failure the server answers, with the replies read as a browser would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "plugins/tav/tav.h"
#include "tests/tav/tav_test_support.h"
#include "tests/support/log_capture.h"
#include "varnel/data_ids.h"
#include "varnel/data_sim_commands.h"
#include "plugins/tav/web_server.h"

namespace {

using TavTest::Get;
using TavTest::HttpReply;

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads the fixture's now, so a test moves station time by changing that field.
        tav.clock = [this] { return now; };
        root.Store("/index.html", "<html>index</html>");
        root.Store("/default.html", "<html>wait</html>");
        root.Store("/map.svg", "<svg/>");
        bus.Provide(kDataNavDatabase, &database);
        ASSERT_TRUE(server.Start());
        port = server.BoundPort();
        ASSERT_GT(port, 0);
    }
    void TearDown() override { server.Stop(); }

    // Polls activate and asks for pages until the station serves pages as asked.
    void MakeReady() {
        // Each round moves the clock one second and makes one activate and one page request; after
        // ten rounds the test gives up.
        for (int i = 0; i < 10 && !tav.IsReady(); ++i) {
            now += 1.0;
            Get(port, "/?command=activate");
            Get(port, "/index.html");
        }
        ASSERT_TRUE(tav.IsReady());
    }

    TestSupport::LogCapture log;
    TavTest::WebRootFolder root;
    TavTest::FakeBus bus;
    TavTest::FakeDatabase database;
    Tav::TAV tav{&bus};
    Tav::WebServer server{0, &tav};
    double now = 50.0;
    int port = 0;
};

TEST_F(WebServerTest, ServesTheWaitingPageUntilReady) {
    // Before the station is ready, any page, even an SVG picture, is answered with the waiting
    // page as HTML.
    HttpReply picture = Get(port, "/map.svg");
    EXPECT_EQ(picture.status, "200 OK");
    EXPECT_EQ(picture.headers["Content-Type"], "text/html");
    EXPECT_EQ(picture.body, "<html>wait</html>");
    MakeReady();
    // Once ready, the same path gives the stored file with the type for its extension.
    picture = Get(port, "/map.svg");
    EXPECT_EQ(picture.headers["Content-Type"], "image/svg+xml");
    EXPECT_EQ(picture.body, "<svg/>");
}

TEST_F(WebServerTest, TheRootIsTheIndexPageWithTheFullHeader) {
    MakeReady();
    HttpReply reply = Get(port, "/");
    ASSERT_TRUE(reply.received);
    EXPECT_EQ(reply.status, "200 OK");
    EXPECT_EQ(reply.body, "<html>index</html>");
    // No carriage return appears anywhere in the head: the server ends its header lines with a
    // bare line feed.
    EXPECT_EQ(reply.head.find('\r'), std::string::npos);
    EXPECT_EQ(reply.headers["Server"], "TAV Server");
    // The Date header follows the fixed HTTP date form: day name, day, month, year, time and GMT.
    EXPECT_TRUE(std::regex_match(reply.headers["Date"],
                                 std::regex("[A-Z][a-z]{2}, \\d{2} [A-Z][a-z]{2} \\d{4} \\d{2}:\\d{2}:\\d{2} GMT")))
        << reply.headers["Date"];
    EXPECT_EQ(reply.headers["Content-Type"], "text/html");
    EXPECT_EQ(reply.headers["Pragma"], "no-cache");
    EXPECT_EQ(reply.headers["Cache-Control"], "no-cache");
    EXPECT_EQ(reply.headers["Expires"], "-1");
    EXPECT_EQ(reply.headers["Connection"], "close");
    // With no length header and Connection: close, the body ends where the server closes the
    // socket.
    EXPECT_EQ(reply.headers.count("Content-Length"), 0u);
    EXPECT_TRUE(log.Contains("Client connected: 127.0.0.1:", true));
    // The server logs the close just after it, so the reply's end may reach us first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls the log every 2 ms for up to 5 s instead of checking once.
    while (!log.Contains("Client socked closed") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(log.Contains("Client socked closed"));
}

TEST_F(WebServerTest, LongBodiesAndEmptyBodiesArriveWhole) {
    std::string big;
    // 3000 bytes of a repeating alphabet, so a lost, doubled or misplaced chunk would change the
    // body.
    for (int i = 0; i < 3000; ++i) big += static_cast<char>('a' + i % 26);
    root.Store("/big.html", big);
    root.Store("/empty.html", "");
    MakeReady();
    EXPECT_EQ(Get(port, "/big.html").body, big);
    HttpReply empty = Get(port, "/empty.html");
    EXPECT_EQ(empty.status, "200 OK");
    // An empty file still gives a 200 reply with an empty body.
    EXPECT_EQ(empty.body, "");
}

TEST_F(WebServerTest, AnswersEachFailureWithItsStatus) {
    root.Store("/style.css", "body{}");
    root.Store("/renamed.html", "x", "data/html/other");
    // WriteRaw puts bytes on disk without the form Store gives them, so the file opens but fails
    // to load.
    root.WriteRaw("/broken.htmlx", "not a stored page");
    // A folder under a page's name fails when opened as a file, giving the same 404 as a missing
    // page.
    TestSupport::MakeFolders(root.Path() + "/data/html/folder.htmlx");
    MakeReady();
    struct Case {
        const char* request;
        const char* status;
        // Null where a status has no log line to check.
        const char* logLine;
    } cases[] = {
        {"GET /missing.html HTTP/1.1\n\n", "404 Not Found", "Unable to open file: data/html/missing.htmlx"},
        {"GET /folder.html HTTP/1.1\n\n", "404 Not Found", "Unable to open file: data/html/folder.htmlx"},
        {"GET /renamed.html HTTP/1.1\n\n", "404 Not Found", "Unable to load file: data/html/renamed.htmlx"},
        {"GET /broken.html HTTP/1.1\n\n", "404 Not Found", "Unable to load file: data/html/broken.htmlx"},
        {"GET /style.css HTTP/1.1\n\n", "500 Internal Server Error", "Unkown MIME type for extension - css"},
        {"POST /index.html HTTP/1.1\n\n", "501 Not Implemented", nullptr},
        {"get /index.html HTTP/1.1\n\n", "501 Not Implemented", nullptr},
        {"GET\n\n", "404 Not Found", "Bad request"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so a line logged for an earlier request cannot satisfy a later check.
        log.Clear();
        HttpReply reply = TavTest::Exchange(port, {c.request});
        EXPECT_EQ(reply.status, c.status) << c.request;
        // Every failure comes with an empty body and still says text/html.
        EXPECT_EQ(reply.body, "") << c.request;
        EXPECT_EQ(reply.headers["Content-Type"], "text/html") << c.request;
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine)) << c.request;
        }
    }
}

TEST_F(WebServerTest, NoPathLeavesTheWebRoot) {
    // A real page one folder above the root, and one at the working folder: neither is reachable.
    TavTest::WebRootFolder* r = &root;
    // The page sits just outside the web root, so a path that got out would find a real file and
    // get 200 instead of 404.
    r->WriteRaw("/../secret.htmlx", "x");
    MakeReady();
    // Going up a folder in plain, percent-encoded (both letter cases), backslash, doubled-slash,
    // absolute-address and bare forms.
    for (const char* path : {"/../secret.html", "/..%2fsecret.html", "/%2e%2e/secret.html", "//etc/passwd",
                             "/..\\secret.html", "/img/../../secret.html", "/%2E%2E%2Fsecret.html",
                             "http://localhost/../secret.html", "/.."}) {
        HttpReply reply = Get(port, path);
        EXPECT_EQ(reply.status, "404 Not Found") << path;
        EXPECT_EQ(reply.body, "") << path;
    }
}

TEST_F(WebServerTest, CommandRequestsGetXmlReplies) {
    // Before MakeReady, activate answers with the initialisation text.
    HttpReply reply = Get(port, "/?command=activate");
    EXPECT_EQ(reply.status, "200 OK");
    EXPECT_EQ(reply.headers["Content-Type"], "text/xml");
    EXPECT_EQ(reply.body, "<response><value>Initialization...</value></response>");
    EXPECT_TRUE(TavTest::IsWellFormedXml(reply.body));
    EXPECT_TRUE(log.Contains("Request decoding - /?command=activate"));

    // A command with no value is still answered 200, with an empty body and a log line.
    reply = Get(port, "/?command");
    EXPECT_EQ(reply.status, "200 OK");
    EXPECT_EQ(reply.body, "");
    EXPECT_TRUE(log.Contains("Unable to get data from request - command"));

    // Taking the database off the bus switches the reply to the database message.
    bus.Withdraw(kDataNavDatabase);
    EXPECT_EQ(Get(port, "/?command=activate").body,
              "<response><value>Database Initialization...</value></response>");
}

TEST_F(WebServerTest, ReadsOnlyTheFirst512Bytes) {
    MakeReady();
    // Headers past the first 512 bytes are never read; the request line is.
    std::string request = "GET /index.html HTTP/1.1\nX-Filler: " + std::string(3000, 'f') + "\n\n";
    EXPECT_EQ(TavTest::Exchange(port, {request}).body, "<html>index</html>");
    // A request line longer than 512 bytes is cut where the receive ended.
    std::string longLine = "GET /?command=setSimState&value=rate_4" + std::string(600, 'x') + " HTTP/1.1\n\n";
    HttpReply reply = TavTest::Exchange(port, {longLine});
    EXPECT_EQ(reply.status, "200 OK");
    // The cut line is logged as a bad request, yet it is still answered 200 and decoded.
    EXPECT_TRUE(log.Contains("Bad request"));
    // The command still decodes from what arrived: rate "4xxx..." reads as 4.
    auto sent = bus.SentAs<DataSimulationCommand>(kDataSimulationCommand);
    ASSERT_EQ(sent.size(), 1u);
    // Only one command reaches the bus, and its command and argument are the pair expected for
    // this setSimState value.
    EXPECT_EQ(sent[0].command, 9);
    EXPECT_EQ(sent[0].argument, 4);
}

TEST_F(WebServerTest, AClientThatSendsNothingDoesNotStopTheServer) {
    MakeReady();
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        shutdown(fd, SHUT_WR);  // an empty request: the server reads 0 bytes
        char byte;
        // The server closes without a reply, which shows as recv returning 0.
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
        close(fd);
    }
    // Serving a later request shows the empty one left the server running.
    EXPECT_EQ(Get(port, "/").body, "<html>index</html>");
}

TEST_F(WebServerTest, AnIdleConnectionDoesNotHoldTheNext) {
    MakeReady();
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This connection never sends, so it stays open until the default idle time-out closes it.
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Served while the idle one is still open; the idle one is closed at its time-out.
    EXPECT_EQ(Get(port, "/").body, "<html>index</html>");
    char byte;
    // recv blocks until the server gives up on the idle connection and closes it.
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
    EXPECT_TRUE(log.Contains("Recv failed"));
    close(fd);
}

TEST_F(WebServerTest, AHeaderThatCannotBeSentIsGivenUp) {
    MakeReady();
    int pair[2];
    // A local socket pair gives HandleRequest a descriptor whose other end can be closed
    // beforehand.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    close(pair[1]);  // the browser has gone
    const char command[] = "GET /?command=activate HTTP/1.1\n\n";
    // HandleRequest is called directly with the descriptor, the request bytes and their length,
    // with no listening loop involved.
    server.HandleRequest(pair[0], command, sizeof(command) - 1);
    EXPECT_TRUE(log.Contains("send header failed with error"));
    // Once the header send fails, the body is not attempted, so no body failure is logged.
    EXPECT_FALSE(log.Contains("Send request response body failed"));
    log.Clear();
    const char page[] = "GET /index.html HTTP/1.1\n\n";
    // A page behaves the same way, and its own body-failure line must also stay absent.
    server.HandleRequest(pair[0], page, sizeof(page) - 1);
    EXPECT_TRUE(log.Contains("send header failed with error"));
    EXPECT_FALSE(log.Contains("Send body failed"));
    close(pair[0]);
}

TEST_F(WebServerTest, ABodyThatCannotBeSentEndsWithAnError) {
    // 4 << 20 is 4194304 bytes, far more than the pair's socket buffers hold.
    root.Store("/huge.html", std::string(4 << 20, 'h'));
    MakeReady();
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // The peer never reads: once its buffers are full a send fails at once instead of waiting.
    fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    const char page[] = "GET /huge.html HTTP/1.1\n\n";
    server.HandleRequest(pair[0], page, sizeof(page) - 1);
    EXPECT_TRUE(log.Contains("Send body failed"));
    close(pair[0]);
    close(pair[1]);
}

TEST_F(WebServerTest, WaitingPageAbsent) {
    // The waiting page is deleted before the station is ready.
    unlink((root.Path() + "/data/html/default.htmlx").c_str());
    // A page asked for before the station is ready needs the waiting page; without it the reply is
    // 404.
    HttpReply reply = Get(port, "/index.html");
    EXPECT_EQ(reply.status, "404 Not Found");
    EXPECT_TRUE(log.Contains("Default TAV page not found"));
}

TEST_F(WebServerTest, ASecondServerCannotTakeThePort) {
    // A second server on the port the fixture's server has already bound.
    Tav::WebServer second(port, &tav);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(log.Contains("Bind failed"));
}

TEST_F(WebServerTest, StoppingEndsTheThreadAndLogsIt) {
    server.Stop();
    EXPECT_TRUE(log.Contains("WebServer stopped."));
    EXPECT_TRUE(log.Contains("WebServer terminated."));
    EXPECT_TRUE(log.Contains("TAV Server is running (", true));
    // After Stop nothing accepts on the port, so no reply arrives.
    EXPECT_FALSE(Get(port, "/").received);
    server.Stop();  // a second stop does nothing
}

}  // namespace
