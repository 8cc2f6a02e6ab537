// The browser CDU on the instructor server against a stand-in unit: the page, the screen stream
// (one event per change) and keys from several browsers, in order and none lost.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/tav/cdu_link.h"
#include "plugins/tav/cdu_screen_json.h"
#include "plugins/tav/tav.h"
#include "plugins/tav/web_server.h"
#include "tests/support/log_capture.h"
#include "tests/tav/tav_test_support.h"

namespace {

using TavTest::Exchange;
using TavTest::HttpReply;

// Stands in for the CDU link with two sides, 0 and 1, each indexing the two-entry arrays below.
// One mutex covers all state because the server's threads call ReadScreen and PressKey while the
// test thread calls SetTitle and Pressed.
class FakeUnits : public Tav::CduLink {
public:
    // Copies the whole screen under the lock, so a stream never sees a title that SetTitle is
    // halfway through writing. It always reports success.
    bool ReadScreen(int side, DataPEX* out) override {
        std::lock_guard<std::mutex> hold(lock);
        *out = screens[side];
        return true;
    }
    bool PressKey(int side, int32_t key) override {
        std::lock_guard<std::mutex> hold(lock);
        // Keys are appended in the order the server presses them, which is the order the key test
        // later checks.
        pressed[side].push_back(key);
        return true;
    }
    void SetTitle(int side, const std::string& title) {
        std::lock_guard<std::mutex> hold(lock);
        screens[side].titleLine.text = title;
    }
    std::vector<int32_t> Pressed(int side) {
        std::lock_guard<std::mutex> hold(lock);
        // Returns a copy, so the caller can inspect it after the lock is released while presses go
        // on.
        return pressed[side];
    }

private:
    std::mutex lock;
    DataPEX screens[2];
    std::vector<int32_t> pressed[2];
};

// One open event stream; Next() returns the data of the next event.
class Stream {
public:
    // Opens a loopback connection and sends a bare GET for one side's event stream. The socket
    // stays open until the destructor closes it, so the stream lives as long as the object.
    Stream(int port, int side) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        std::string request = "GET /cdu/events?side=" + std::to_string(side) + " HTTP/1.1\r\n\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ~Stream() { close(fd); }
    // Returns everything received up to and including the first "\n\n" marker, keeping any later
    // bytes buffered for Next.
    std::string Head() { return ReadUntil("\n\n"); }
    // Events other than data lines are skipped. For "data: {x}\n\n", size 11, substr(6, 3) yields
    // "{x}": the six-character prefix and the two trailing newlines are dropped. An empty result
    // means the wait ran out or the connection closed, and it ends the loop.
    std::string Next() {
        for (;;) {
            std::string event = ReadUntil("\n\n");
            if (event.compare(0, 6, "data: ") == 0) return event.substr(6, event.size() - 8);
            if (event.empty()) return event;
        }
    }

private:
    // Hands back the buffered text through the marker and keeps the rest for the next call. The
    // cut at at + 2 fits the two-character markers that every caller passes.
    std::string ReadUntil(const char* end) {
        for (;;) {
            size_t at = buffered.find(end);
            if (at != std::string::npos) {
                std::string out = buffered.substr(0, at + 2);
                buffered.erase(0, at + 2);
                return out;
            }
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 30000) <= 0) return std::string();  // a bound for a broken server only
            char chunk[4096];
            ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
            // Zero means the server closed the connection and negative means a receive error; both
            // end the read with an empty string.
            if (got <= 0) return std::string();
            buffered.append(chunk, static_cast<size_t>(got));
        }
    }
    int fd = -1;
    std::string buffered;
};

// Members are built in declaration order, so the bus, TAV and fake units exist before the server
// that is given pointers to them, and the server is destroyed first. Port 0 lets the system choose
// a free port, which SetUp reads back.
class CduServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        port = server.BoundPort();
    }
    TestSupport::LogCapture log;
    TavTest::FakeBus bus;
    Tav::TAV tav{&bus};
    FakeUnits units;
    Tav::WebServer server{0, &tav, Tav::WebServerSettings{}, &units};
    int port = 0;
};

// The page must carry its key mapping and the path of its event stream. A path below /cdu is
// refused, so only the exact page path is served.
TEST_F(CduServerTest, ServesThePageWithItsKeyboardMapping) {
    HttpReply page = Exchange(port, {"GET /cdu HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(page.status, "200 OK");
    EXPECT_EQ(page.headers["Content-Type"], "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("Backspace"), std::string::npos);
    EXPECT_NE(page.body.find("/cdu/events"), std::string::npos);
    EXPECT_EQ(Exchange(port, {"GET /cdu/other HTTP/1.1\r\n\r\n"}).status, "404 Not Found");
}

TEST_F(CduServerTest, StreamsEachSidesScreenOnceAndAgainOnEveryChange) {
    // Titles are set before the streams open, so each stream's first event already shows them.
    units.SetTitle(0, "POS INIT");
    units.SetTitle(1, "MENU");
    Stream captain(port, 0);
    Stream firstOfficer(port, 1);
    std::string head = captain.Head();
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Type: text/event-stream"), std::string::npos);
    firstOfficer.Head();
    EXPECT_NE(captain.Next().find("\"t\":\"POS INIT\""), std::string::npos);
    EXPECT_NE(firstOfficer.Next().find("\"t\":\"MENU\""), std::string::npos);
    // Changing one side's title must produce a new event on that side's stream; Next blocks until
    // it arrives.
    units.SetTitle(0, "RTE 1");
    EXPECT_NE(captain.Next().find("\"t\":\"RTE 1\""), std::string::npos);
    // Another request is served while the streams stay open.
    EXPECT_EQ(Exchange(port, {"GET /cdu HTTP/1.1\r\n\r\n"}).status, "200 OK");
    units.SetTitle(1, "IDENT");
    EXPECT_NE(firstOfficer.Next().find("\"t\":\"IDENT\""), std::string::npos);
}

// Four threads each send forty requests of two keys, so 4 × 40 × 2 = 320 keys must reach side 1
// and none side 0. Browser 2's request i = 13 sends "67,51": letter 65 + 2, then digit 48 + 3.
TEST_F(CduServerTest, KeysFromSeveralBrowsersArriveInOrderNoneLost) {
    constexpr int kBrowsers = 4;
    constexpr int kRequests = 40;
    std::vector<std::thread> browsers;
    for (int b = 0; b < kBrowsers; ++b) {
        browsers.emplace_back([this, b] {
            for (int i = 0; i < kRequests; ++i) {
                // Letter b, then digit i % 10: each browser's own order is checkable.
                std::string keys = std::to_string(65 + b) + "," + std::to_string(48 + i % 10);
                Exchange(port, {"POST /cdu/key?side=1&keys=" + keys + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n"});
            }
        });
    }
    for (auto& t : browsers) t.join();
    std::vector<int32_t> pressed = units.Pressed(1);
    ASSERT_EQ(pressed.size(), static_cast<size_t>(kBrowsers * kRequests * 2));
    EXPECT_TRUE(units.Pressed(0).empty());
    std::map<int32_t, int> next;
    // next counts the pairs seen from each browser, and its k-th pair must carry digit 48 + k %
    // 10. Were two requests' keys interleaved, a pair would start with a digit and fail the letter
    // range check.
    for (size_t i = 0; i < pressed.size(); i += 2) {
        // A request's keys stay together, and each browser's digits run 0..9 in turn.
        int32_t letter = pressed[i];
        ASSERT_GE(letter, 65);
        ASSERT_LT(letter, 65 + kBrowsers);
        EXPECT_EQ(pressed[i + 1], 48 + next[letter] % 10);
        ++next[letter];
    }
}

// With no side in the query the keys land on side 0. A request with any bad field is refused
// whole: "65,0" and "65,91" return 400 and their 65 is never pressed. The recorded keys are
// therefore exactly those of the 204 requests, in order.
TEST_F(CduServerTest, RefusesUnknownKeysAndPressesNothingOfThatRequest) {
    struct Case {
        const char* keys;
        const char* status;
    } cases[] = {
        {"65,66", "204 No Content"}, {"34", "204 No Content"},   {"22", "204 No Content"},
        {"65,0", "400 Bad Request"}, {"65,91", "400 Bad Request"}, {"65,", "400 Bad Request"},
        {"", "400 Bad Request"},     {"x", "400 Bad Request"},    {"65,,66", "400 Bad Request"},
        {"35", "400 Bad Request"},   {"58", "400 Bad Request"},   {"4", "204 No Content"},
    };
    for (const Case& c : cases) {
        HttpReply reply = Exchange(port, {std::string("POST /cdu/key?keys=") + c.keys + " HTTP/1.1\r\n\r\n"});
        EXPECT_EQ(reply.status, c.status) << c.keys;
    }
    EXPECT_EQ(units.Pressed(0), (std::vector<int32_t>{65, 66, 34, 22, 4}));
    // Keys change the unit: a GET does not press them.
    EXPECT_EQ(Exchange(port, {"GET /cdu/key?keys=65 HTTP/1.1\r\n\r\n"}).status, "404 Not Found");
}

TEST(CduScreenJson, WritesRecordsAttributesAndLamps) {
    DataPEX screen;
    screen.titleLine.text = "POS INIT";
    screen.lines[0].label = "REF AIRPORT";
    screen.lines[0].text = "@@@@";
    screen.lines[0].smallFont[1] = 1;
    screen.lines[0].textColour[2] = 4;
    screen.lines[0].backColour[3] = 0;
    screen.lines[6].text = "\"a\\b\x01";
    screen.scratchpad = "KJFK";
    screen.pageNumber = 2;
    screen.pageCount = 3;
    screen.execLight = 1;
    std::string json = Tav::ScreenToJson(screen);
    EXPECT_NE(json.find("{\"l\":\"REF AIRPORT\",\"t\":\"@@@@\",\"s\":\"0100\",\"c\":[0,0,4,0],\"b\":[1,1,1,0]}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"t\":\"\\\"a\\\\b\\u0001\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"scratchpad\":\"KJFK\",\"page\":2,\"pages\":3,\"exec\":1,\"msg\":0}"), std::string::npos);
    EXPECT_EQ(json.rfind("{\"title\":{\"l\":\"\",\"t\":\"POS INIT\"", 0), 0u);
    EXPECT_NE(json.find("\"lines\":[{"), std::string::npos);
    // The output must also hold a bare null element between two commas.
    EXPECT_NE(json.find(",null,"), std::string::npos);
}

}  // namespace
