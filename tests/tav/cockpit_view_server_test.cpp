// The live cockpit view on the instructor server against stand-in windows: the page lists the
// windows, a window's newest picture and its stream arrive as JPEG the right way up, only the
// windows someone watches are fetched, clicks reach the window at the pixel given, and the
// access token and the stream limit hold.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "plugins/tav/cockpit_view.h"
#include "plugins/tav/tav.h"
#include "plugins/tav/web_server.h"
#include "tests/support/log_capture.h"
#include "tests/tav/tav_test_support.h"

namespace {

using TavTest::Exchange;
using TavTest::Get;
using TavTest::HttpReply;

// The third window's width; the test expects 1290 to come back halved to 645.
constexpr int kWideWidth = 1290;

// Signed ints, so Near can subtract channels without unsigned wrap-around.
struct Rgb {
    int r, g, b;
};

// Two windows, and a third wider than the view sends at full size. Every picture is red in its lower half; its upper
// half is green, brighter with each picture, so a stream's pictures tell their order.
class FakeWindows : public Tav::WindowSource {
public:
    // The second name holds a quote and a closing script tag so the page's escaping can be
    // checked. The sizes match those Frame returns.
    std::vector<Tav::WindowInfo> Windows() override {
        return {{"Flight deck", 64, 48}, {"Overhead \"panel\" </script>", 32, 16}, {"Wide", kWideWidth, 16}};
    }
    // The unnamed argument is ignored. Each call returns sequence after + 1, so every fetch yields
    // a newer picture. It also counts itself per window, so a test can show that an unwatched
    // window is never fetched. Indexes outside 0..2 fail.
    bool Frame(int32_t window, uint64_t after, int32_t, std::vector<uint8_t>* pixels, uint64_t* sequence,
               int32_t* width, int32_t* height) override {
        std::lock_guard<std::mutex> hold(lock);
        if (window < 0 || window > 2) return false;
        ++calls[window];
        *width = window == 0 ? 64 : window == 1 ? 32 : kWideWidth;
        *height = window == 0 ? 48 : 16;
        *sequence = after + 1;
        pixels->resize(static_cast<size_t>(*width * *height * 4));
        // Green rises by 6 per picture and stops at 255: sequence 1 gives 16 and sequence 2 gives
        // 22. The stream test needs a rise of more than 3 between parts.
        const uint8_t green = static_cast<uint8_t>(std::min<uint64_t>(255, 10 + 6 * *sequence));
        for (int row = 0; row < *height; ++row) {
            for (int column = 0; column < *width; ++column) {
                uint8_t* p = pixels->data() + (row * *width + column) * 4;
                // Row 0 is the bottom of the picture, so the first half of the buffer is red. A
                // server that did not flip the rows would send red at the top of the JPEG.
                bool lower = row < *height / 2;  // rows bottom-up
                p[0] = lower ? 255 : 0;
                p[1] = lower ? 0 : green;
                p[2] = 0;
                p[3] = 255;
            }
        }
        return true;
    }
    bool Click(int32_t window, int32_t x, int32_t y, uint32_t button) override {
        std::lock_guard<std::mutex> hold(lock);
        // Refusing x of 64 or more lets the server's answer to a refused click be tested. Accepted
        // clicks are stored as window, x, y, button.
        if (x >= 64) return false;  // outside the window
        clicks.push_back({window, x, y, static_cast<int>(button)});
        return true;
    }
    int Calls(int window) {
        std::lock_guard<std::mutex> hold(lock);
        return calls[window];
    }
    std::vector<std::vector<int>> Clicks() {
        std::lock_guard<std::mutex> hold(lock);
        return clicks;
    }

private:
    std::mutex lock;
    int calls[3] = {0, 0, 0};
    std::vector<std::vector<int>> clicks;
};

// manager comes first, so the pointer libjpeg keeps in info->err, which points at manager, is also
// a pointer to the whole struct, and Trap can reach back through it.
struct JpegTrap {
    jpeg_error_mgr manager;
    jmp_buf back;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp in
// Decode.
void Trap(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegTrap*>(info->err)->back, 1);
}

// Decodes a JPEG into RGB rows top-down; false when it is not one.
bool Decode(const std::string& bytes, int* width, int* height, std::vector<uint8_t>* rgb) {
    jpeg_decompress_struct info;
    JpegTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = Trap;
    // setjmp returns 0 on the first pass. A later libjpeg error lands here with 1, and the decoder
    // is freed before failure is reported.
    if (setjmp(trap.back)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Must be set after the header is read and before decompression starts, so grey or other
    // inputs still come out as three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    rgb->resize(static_cast<size_t>(*width * *height * 3));
    while (info.output_scanline < info.output_height) {
        // Each scanline goes straight into its row of the output, top row first, with rows width ×
        // 3 bytes apart.
        JSAMPROW row = rgb->data() + static_cast<size_t>(info.output_scanline) * *width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// y counts from the top of the decoded picture, at 3 bytes per pixel.
Rgb PixelAt(const std::vector<uint8_t>& rgb, int width, int x, int y) {
    const uint8_t* p = rgb.data() + (y * width + x) * 3;
    return {p[0], p[1], p[2]};
}

// A margin of 40 per channel absorbs JPEG compression loss while still telling red from green.
bool Near(Rgb got, Rgb want) {
    return std::abs(got.r - want.r) < 40 && std::abs(got.g - want.g) < 40 && std::abs(got.b - want.b) < 40;
}

// An open picture stream; Next() returns the next part's JPEG bytes, empty at the end.
class PictureStream {
public:
    // extraHeaders is inserted before the final blank line, so each header in it must end with
    // "\r\n".
    PictureStream(int port, const std::string& target, const std::string& extraHeaders = "") {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        std::string request = "GET " + target + " HTTP/1.1\r\n" + extraHeaders + "\r\n";
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    }
    ~PictureStream() { close(fd); }
    std::string Head() { return ReadUntil("\n\n"); }
    // Reads one part's headers through "\r\n\r\n", which also pulls in the boundary line before
    // them. It then takes the length after "Content-Length: ", which is 16 characters long; stoul
    // stops at the first non-digit. It waits for the body plus the two-byte line end after it, and
    // drops both. A part without a length, or a stream that ends, gives an empty string.
    std::string Next() {
        std::string head = ReadUntil("\r\n\r\n");
        size_t at = head.find("Content-Length: ");
        if (at == std::string::npos) return std::string();
        size_t length = std::stoul(head.substr(at + 16));
        if (!Fill(length + 2)) return std::string();
        std::string body = buffered.substr(0, length);
        buffered.erase(0, length + 2);
        return body;
    }

private:
    // Blocks until at least size bytes are buffered, reading up to 8192 at a time. It returns
    // false after 30 seconds of silence or on a closed connection.
    bool Fill(size_t size) {
        while (buffered.size() < size) {
            pollfd wait{fd, POLLIN, 0};
            if (poll(&wait, 1, 30000) <= 0) return false;  // a bound for a broken server only
            char chunk[8192];
            ssize_t got = recv(fd, chunk, sizeof(chunk), 0);
            if (got <= 0) return false;
            buffered.append(chunk, static_cast<size_t>(got));
        }
        return true;
    }
    std::string ReadUntil(const std::string& end) {
        for (;;) {
            size_t at = buffered.find(end);
            if (at != std::string::npos) {
                std::string out = buffered.substr(0, at + end.size());
                buffered.erase(0, at + end.size());
                return out;
            }
            // Asking for one byte more than is buffered makes each pass read at least one new
            // chunk before searching again.
            if (!Fill(buffered.size() + 1)) return std::string();
        }
    }
    int fd = -1;
    std::string buffered;
};

class CockpitViewServerTest : public ::testing::Test {
protected:
    // Kept apart from SetUp so each test can pass its own server settings. Frames are fetched at
    // up to 50 per second, and watchFor is 300 ms. The server gets no CDU link and a raw pointer
    // to the view.
    void Start(Tav::WebServerSettings settings = {}) {
        Tav::CockpitViewSettings viewSettings;
        viewSettings.framesPerSecond = 50.0;
        viewSettings.watchFor = std::chrono::milliseconds(300);
        view = std::make_unique<Tav::CockpitView>(&windows, viewSettings);
        server = std::make_unique<Tav::WebServer>(0, &tav, settings, nullptr, view.get());
        ASSERT_TRUE(server->Start());
        port = server->BoundPort();
    }
    // The server is stopped and destroyed before the view it points to. Reversing these resets
    // would leave the server holding a pointer to a destroyed view while it still ran.
    void TearDown() override {
        if (server) server->Stop();
        server.reset();
        view.reset();
    }
    TestSupport::LogCapture log;
    TavTest::FakeBus bus;
    Tav::TAV tav{&bus};
    FakeWindows windows;
    std::unique_ptr<Tav::CockpitView> view;
    std::unique_ptr<Tav::WebServer> server;
    int port = 0;
};

TEST_F(CockpitViewServerTest, PageListsEveryWindowWithItsStream) {
    Start();
    HttpReply page = Get(port, "/view");
    EXPECT_EQ(page.status, "200 OK");
    EXPECT_EQ(page.headers["Content-Type"], "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("\"Flight deck\""), std::string::npos);
    EXPECT_NE(page.body.find("/view/stream?window="), std::string::npos);
    EXPECT_NE(page.body.find("/view/click?window="), std::string::npos);
    // A window's name can never end the page's script.
    EXPECT_EQ(page.body.find("panel\" </script>"), std::string::npos);
    EXPECT_NE(page.body.find("Overhead \\u0022panel\\u0022 \\u003c/script>"), std::string::npos);
}

// Window 0 comes back at its own 64 × 48 size. A pixel four rows from the bottom must be red, and
// one four rows from the top dark in red with some green. Both hold only if the rows were turned
// from bottom-up to top-down.
TEST_F(CockpitViewServerTest, NewestPictureIsAJpegTheRightWayUp) {
    Start();
    HttpReply reply = Get(port, "/view/frame?window=0");
    ASSERT_EQ(reply.status, "200 OK");
    EXPECT_EQ(reply.headers["Content-Type"], "image/jpeg");
    EXPECT_EQ(reply.headers["Content-Length"], std::to_string(reply.body.size()));
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Decode(reply.body, &width, &height, &rgb));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_TRUE(Near(PixelAt(rgb, width, 10, height - 4), {255, 0, 0})) << "the bottom rows are the red ones";
    Rgb top = PixelAt(rgb, width, 10, 4);
    EXPECT_TRUE(top.r < 40 && top.g > 10) << top.r << " " << top.g << " " << top.b;

    struct Bad {
        const char* target;
        const char* status;
        const char* why;
    };
    // A number past the windows gives 404, while a missing, negative or non-numeric window gives
    // 400.
    const Bad bad[] = {
        {"/view/frame?window=3", "404 Not Found", "no fourth window"},
        {"/view/frame?window=x", "400 Bad Request", "not a number"},
        {"/view/frame", "400 Bad Request", "no window"},
        {"/view/frame?window=-1", "400 Bad Request", "negative"},
        {"/view/elsewhere?window=0", "404 Not Found", "no such route"},
    };
    for (const Bad& b : bad) EXPECT_EQ(Get(port, b.target).status, b.status) << b.why;
}

// 1290 × 16 comes back as 645 × 8. x = 300 lies inside the halved width, and the colours are
// checked as in the full-size case.
TEST_F(CockpitViewServerTest, WideWindowComesAtHalfSize) {
    Start();
    HttpReply reply = Get(port, "/view/frame?window=2");
    ASSERT_EQ(reply.status, "200 OK");
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Decode(reply.body, &width, &height, &rgb));
    EXPECT_EQ(width, kWideWidth / 2);
    EXPECT_EQ(height, 8);
    EXPECT_TRUE(Near(PixelAt(rgb, width, 300, height - 2), {255, 0, 0})) << "still the right way up";
    Rgb top = PixelAt(rgb, width, 300, 1);
    EXPECT_TRUE(top.r < 40 && top.g > 10) << top.r << " " << top.g << " " << top.b;
}

// Four parts are read from window 1's stream, each decoded at 32 × 16. Each fetch raises green by
// 6, and skipped pictures only raise it more, so every part must be more than 3 greener than the
// one before. Only window 1 is watched, so window 0's Frame is never called.
TEST_F(CockpitViewServerTest, StreamSendsEachNewPicture) {
    Start();
    PictureStream stream(port, "/view/stream?window=1");
    std::string head = stream.Head();
    EXPECT_NE(head.find("HTTP/1.1 200 OK"), std::string::npos);
    EXPECT_NE(head.find("Content-Type: multipart/x-mixed-replace; boundary=varnel-frame"), std::string::npos);
    std::vector<Rgb> tops;
    for (int i = 0; i < 4; ++i) {
        std::string jpeg = stream.Next();
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(Decode(jpeg, &width, &height, &rgb)) << "part " << i;
        EXPECT_EQ(width, 32);
        EXPECT_EQ(height, 16);
        tops.push_back(PixelAt(rgb, width, 16, 2));
    }
    // Each part is a newer picture than the one before (a slow reader may skip some).
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_GT(tops[i].g, tops[i - 1].g + 3) << "part " << i;
    EXPECT_EQ(windows.Calls(0), 0) << "a window nobody watches is never fetched";
}

TEST_F(CockpitViewServerTest, ClicksReachTheWindowAtThePixelGiven) {
    Start();
    struct Case {
        const char* query;
        const char* status;
        const char* why;
    };
    // A missing button means 1. x = 64 passes the server's checks but FakeWindows refuses it,
    // giving 409. Bad or missing numbers, button 3 and window 8 are refused with 400 before any
    // click is made.
    const Case cases[] = {
        {"window=0&x=10&y=20", "204 No Content", "left button by default"},
        {"window=1&x=3&y=4&button=2", "204 No Content", "right button"},
        {"window=0&x=64&y=0", "409 Conflict", "outside the window"},
        {"window=0&y=20", "400 Bad Request", "no x"},
        {"window=0&x=-3&y=20", "400 Bad Request", "negative x"},
        {"window=0&x=1e3&y=20", "400 Bad Request", "not a whole number"},
        {"window=0&x=1&y=2&button=3", "400 Bad Request", "not a mouse button"},
        {"window=8&x=1&y=2", "400 Bad Request", "no such window index"},
    };
    for (const Case& c : cases) {
        HttpReply reply = Exchange(port, {std::string("POST /view/click?") + c.query + " HTTP/1.1\r\n\r\n"});
        EXPECT_EQ(reply.status, c.status) << c.why;
    }
    // Only the two 204 requests reach the windows, each stored as window, x, y, button.
    std::vector<std::vector<int>> expected = {{0, 10, 20, 1}, {1, 3, 4, 2}};
    EXPECT_EQ(windows.Clicks(), expected);
    // Clicks must be POSTed; a GET of the same path is 404 and adds nothing.
    EXPECT_EQ(Get(port, "/view/click?window=0&x=1&y=1").status, "404 Not Found") << "a GET presses nothing";
    EXPECT_EQ(windows.Clicks().size(), 2u);
}

// With a token set, the page, a picture and a stream all answer 401 without it, and an
// unauthorised click records nothing. The token in the page's query admits the request and is set
// as a cookie. That cookie alone then admits a picture request.
TEST_F(CockpitViewServerTest, AccessTokenGuardsPageStreamAndClicks) {
    Tav::WebServerSettings settings;
    settings.accessToken = "s3cret";
    Start(settings);
    for (const char* target : {"/view", "/view/frame?window=0", "/view/stream?window=0"})
        EXPECT_EQ(Get(port, target).status, "401 Unauthorized") << target;
    EXPECT_EQ(Exchange(port, {"POST /view/click?window=0&x=1&y=1 HTTP/1.1\r\n\r\n"}).status, "401 Unauthorized");
    EXPECT_TRUE(windows.Clicks().empty());

    HttpReply page = Get(port, "/view?token=s3cret");
    EXPECT_EQ(page.status, "200 OK");
    EXPECT_NE(page.head.find("Set-Cookie: tav_token=s3cret"), std::string::npos) << "the page's own requests carry it";
    HttpReply picture = Exchange(port, {"GET /view/frame?window=0 HTTP/1.1\r\nCookie: tav_token=s3cret\r\n\r\n"});
    EXPECT_EQ(picture.status, "200 OK");
}

// With streamsMax at 1, a second stream is refused with 503 while the first is open, and the first
// keeps sending parts.
TEST_F(CockpitViewServerTest, StreamsStayWithinTheLimit) {
    Tav::WebServerSettings settings;
    settings.streamsMax = 1;
    Start(settings);
    PictureStream first(port, "/view/stream?window=0");
    EXPECT_NE(first.Head().find("200 OK"), std::string::npos);
    EXPECT_EQ(Get(port, "/view/stream?window=1").status, "503 Service Unavailable");
    EXPECT_FALSE(first.Next().empty()) << "the stream that got in still runs";
}

}  // namespace
