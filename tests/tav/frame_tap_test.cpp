// The host's side of the cockpit view: a window's FrameTap reads a frame back only once a
// viewer has asked, hands out each picture once and never a stale one, bounds the copy by the
// viewer's buffer, and turns queued clicks into a press on one frame and a release on the next.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <thread>
#include <vector>

#include "host/window/frame_tap.h"
#include "host/window/window_view_service.h"
#include "tests/support/gl_test_context.h"
#include "varnel/data_ids.h"
#include "varnel/data_window_view.h"
#include "varnel/i_input.h"

namespace {

// One size for the GL context, the tap and every picture buffer: 64 by 48 pixels at four bytes
// each is 12288 bytes.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The lower half red, the upper half blue, in the back buffer.
void DrawHalves() {
    // Scissoring is turned off first so the blue clear covers the whole back buffer; the scissored
    // red clear then covers only rows 0 to 23, the lower half in GL's bottom-up row order.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kWidth, kHeight / 2);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// A viewer's request with its own full-frame buffer; after is the last sequence the viewer has
// seen and waitMs how long Copy may block. The request points into pixels, so a copied Picture
// would still point at the original's buffer.
struct Picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kWidth * kHeight * 4);
    DataWindowFrame request;
    Picture(uint64_t after = 0, int32_t waitMs = 0) {
        request.after = after;
        request.waitMs = waitMs;
        request.pixels = pixels.data();
        request.capacity = pixels.size();
    }
};

TEST(FrameTap, ReadsBackOnlyAfterAViewerAsked) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.Ok());
    Host::FrameTap tap;
    tap.SetSize(kWidth, kHeight);
    EXPECT_FALSE(tap.Wanted(10.0)) << "nobody asked: the render thread must not read";

    Picture first;
    // With nothing captured Copy fails with result 0, but it leaves the ask behind, and that ask
    // is what makes Wanted true.
    EXPECT_FALSE(tap.Copy(&first.request, 10.0));
    EXPECT_EQ(first.request.result, 0);
    EXPECT_TRUE(tap.Wanted(10.0)) << "an unanswered ask marks the next frame";

    DrawHalves();
    tap.Capture(kWidth, kHeight, 10.0);
    EXPECT_FALSE(tap.Asked()) << "one read per ask";
    // The first capture is sequence 1, and a copy 0.1 s after it succeeds with the full size.
    ASSERT_TRUE(tap.Copy(&first.request, 10.1));
    EXPECT_EQ(first.request.result, 1);
    EXPECT_EQ(first.request.width, kWidth);
    EXPECT_EQ(first.request.height, kHeight);
    EXPECT_EQ(first.request.sequence, 1u);
    // Rows come bottom-up: red first, blue last.
    const uint8_t* bottom = first.pixels.data();
    // The top row starts (48 - 1) * 64 * 4 = 12032 bytes in; bytes 0 and 2 of a pixel are the red
    // and blue channels.
    const uint8_t* top = first.pixels.data() + (kHeight - 1) * kWidth * 4;
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[2], 0);
    EXPECT_EQ(top[0], 0);
    EXPECT_EQ(top[2], 255);

    // The same picture is not handed out twice: the viewer's next ask waits for a new frame.
    Picture again(first.request.sequence);
    // after equals the picture's sequence (1), so this Copy is refused and leaves a new ask.
    EXPECT_FALSE(tap.Copy(&again.request, 10.2));
    EXPECT_TRUE(tap.Asked());
    // Asked again at once, the next read still waits: reading keeps to its share of the frames.
    EXPECT_FALSE(tap.Wanted(10.0));
    // Wanted is limited by the time it is given: at 10.0, the time of the last capture, it says
    // no, and sixty seconds later it says yes.
    EXPECT_TRUE(tap.Wanted(10.0 + 60.0));
}

TEST(FrameTap, WaitsForTheRenderThreadAndRefusesStaleOrTooSmall) {
    TestSupport::GlTestContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.Ok());
    Host::FrameTap tap;
    tap.SetSize(kWidth, kHeight);
    Picture waiting(0, 60000);
    // The viewer thread blocks in Copy for up to 60 s; the loop below plays the render thread, and
    // the Capture wakes the waiting Copy, so join returns long before the wait runs out.
    std::thread viewer([&] { tap.Copy(&waiting.request, 1.0); });
    // The render thread's side: draw frames until the waiting viewer's ask shows.
    while (!tap.Wanted(1.0)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DrawHalves();
    tap.Capture(kWidth, kHeight, 1.0);
    viewer.join();
    EXPECT_EQ(waiting.request.result, 1) << "the waiting ask got the frame read for it";

    Picture late;
    EXPECT_FALSE(tap.Copy(&late.request, 1.0 + Host::FrameTap::kFreshSeconds + 0.1))
        << "a picture from long ago is one left from an earlier viewer";

    tap.Capture(kWidth, kHeight, 5.0);
    // One byte short of a full 64 by 48 frame; every byte starts as 0xAB so a write past the
    // buffer's end would show in its last byte.
    std::vector<uint8_t> small(kWidth * kHeight * 4 - 1, 0xAB);
    DataWindowFrame tooSmall;
    tooSmall.pixels = small.data();
    tooSmall.capacity = small.size();
    EXPECT_FALSE(tap.Copy(&tooSmall, 5.0));
    EXPECT_EQ(tooSmall.result, 0);
    EXPECT_EQ(tooSmall.width, kWidth) << "the size tells the viewer how much to give";
    EXPECT_EQ(tooSmall.height, kHeight);
    EXPECT_EQ(small.back(), 0xAB) << "nothing written past a buffer that was too small";

    tap.Close();
    Picture afterClose(0, 60000);
    EXPECT_FALSE(tap.Copy(&afterClose.request, 5.0)) << "a closed window answers at once";
}

// A 200 by 100 window accepts x from 0 to 199 and y from 0 to 99, and only mouse buttons; a
// rejected click is not queued.
TEST(FrameTap, ClicksPressOnOneFrameAndReleaseOnTheNext) {
    Host::FrameTap tap;
    tap.SetSize(200, 100);
    struct Case {
        const char* why;
        Host::FrameTap::Click click;
        bool queued;
    };
    const Case cases[] = {
        {"left button inside", {10, 20, kKeyMouseLeft}, true},
        {"right button at the last pixel", {199, 99, kKeyMouseRight}, true},
        {"x outside", {200, 5, kKeyMouseLeft}, false},
        {"y negative", {5, -1, kKeyMouseLeft}, false},
        {"not a mouse button", {5, 5, kKeyF1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(tap.QueueClick(c.click), c.queued) << c.why;

    using Step = Host::FrameTap::PointerStep;
    // The two accepted clicks give four steps, a press and then a release on separate calls, and
    // once the queue is empty the next call gives none.
    const Step::Kind expected[] = {Step::kPress, Step::kRelease, Step::kPress, Step::kRelease, Step::kNone};
    // Both steps of a click carry that click's x: 10 for the left button, 199 for the right.
    const int xs[] = {10, 10, 199, 199};
    for (size_t frame = 0; frame < sizeof(expected) / sizeof(expected[0]); ++frame) {
        Step step = tap.NextPointerStep();
        ASSERT_EQ(step.kind, expected[frame]) << "frame " << frame;
        if (step.kind != Step::kNone) {
            EXPECT_EQ(step.x, xs[frame]) << "frame " << frame;
        }
    }

    // The queue is empty again after draining, so it takes exactly kClicksMax clicks and refuses
    // one more.
    for (size_t i = 0; i < Host::FrameTap::kClicksMax; ++i) EXPECT_TRUE(tap.QueueClick({1, 1, kKeyMouseLeft}));
    EXPECT_FALSE(tap.QueueClick({1, 1, kKeyMouseLeft})) << "a full queue refuses";
}

TEST(WindowViewService, AnswersOnlyItsQueriesAndBoundsTheList) {
    Host::WindowViewService service;
    // The list query answers true even with a null output, which the test uses to see that the
    // query is offered; a query the service does not handle answers false.
    EXPECT_TRUE(service.Answer(kDataWindowList, nullptr)) << "offered";
    EXPECT_FALSE(service.Answer(kDataNavDatabase, nullptr));
    std::vector<std::shared_ptr<Host::FrameTap>> taps;
    // kWindowViewMax + 2 windows are added but the list holds only kWindowViewMax; window 0's
    // 200-character name is cut to kWindowViewNameBytes - 1 characters and terminated.
    for (int i = 0; i < kWindowViewMax + 2; ++i) {
        taps.push_back(std::make_shared<Host::FrameTap>());
        taps.back()->SetSize(100 + i, 50);
        service.Add(i == 0 ? std::string(200, 'N') : "Window " + std::to_string(i), taps.back());
    }
    DataWindowList list;
    ASSERT_TRUE(service.Answer(kDataWindowList, &list));
    EXPECT_EQ(list.count, kWindowViewMax);
    EXPECT_EQ(std::string(list.windows[0].name), std::string(kWindowViewNameBytes - 1, 'N')) << "cut, terminated";
    EXPECT_STREQ(list.windows[3].name, "Window 3");
    // Window i is 100 + i pixels wide, so 103 shows that entries keep the order they were added
    // in.
    EXPECT_EQ(list.windows[3].width, 103);

    DataWindowClick click;
    // Point 5,5 lies inside window 2 (102 by 50), so the click is queued with result 1; an index
    // past the list fails with result 0.
    click.window = 2;
    click.x = 5;
    click.y = 5;
    EXPECT_TRUE(service.Answer(kDataWindowClick, &click));
    EXPECT_EQ(click.result, 1);
    click.window = kWindowViewMax + 5;
    EXPECT_FALSE(service.Answer(kDataWindowClick, &click));
    EXPECT_EQ(click.result, 0);

    // Clear removes every window: a frame ask with a 60 s wait returns false without waiting, and
    // the list comes back empty.
    service.Clear();
    DataWindowFrame frame;
    frame.waitMs = 60000;
    EXPECT_FALSE(service.Answer(kDataWindowFrame, &frame)) << "no windows after shut-down, and no wait";
    ASSERT_TRUE(service.Answer(kDataWindowList, &list));
    EXPECT_EQ(list.count, 0);
}

}  // namespace
