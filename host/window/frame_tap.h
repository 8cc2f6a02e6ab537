// A window's pictures for remote viewers and the clicks they send back. A viewer's request marks
// the next frame wanted; the render thread then reads that frame back before its swap and hands
// it over here, so a window nobody watches never reads a pixel. Clicks queue here until the
// render thread feeds them into its input as a press on one frame and a release on the next.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct DataWindowFrame;

namespace Host {

class FrameTap {
public:
    /// A click at window pixel (x, y from the top left) with IInput's button index.
    struct Click {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t button = 0;
    };
    /// What the render thread does with its input before a frame.
    struct PointerStep {
        enum Kind { kNone, kPress, kRelease } kind = kNone;
        int32_t x = 0;  ///< pixels from the left
        int32_t y = 0;  ///< pixels from the top
        uint32_t button = 0;
    };

    /// Clicks waiting at once; more are refused.
    static constexpr size_t kClicksMax = 32;
    /// A picture older than this is not handed out: the viewer gets a fresh one.
    static constexpr double kFreshSeconds = 0.5;
    /// After a read-back that took t seconds of the render thread's time the next waits at least
    /// this many times t, so reading never takes more than about 1/20 of that thread, however
    /// slowly the window draws.
    static constexpr double kReadSpacing = 20.0;

    /// Render thread, once a frame (now: program clock, seconds): true when a viewer waits for
    /// a picture and the last read is far enough back. One atomic load while nobody watches.
    bool Wanted(double now) const { return wanted.load(std::memory_order_relaxed) && now >= nextReadTime; }
    /// Any thread: a viewer waits for a picture.
    bool Asked() const { return wanted.load(std::memory_order_relaxed); }
    /// Render thread, context current, after drawing and before the swap: reads the frame back
    /// and hands it to the waiting viewer. now is the program clock, seconds.
    void Capture(int width, int height, double now);
    /// Render thread, each frame: the client area's size, for the window list.
    void SetSize(int width, int height);
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }

    /// Any thread: copies a picture newer than request->after (waiting up to request->waitMs for
    /// the render thread), bounded by request->capacity. True when one was copied.
    bool Copy(DataWindowFrame* request, double now);
    /// Any thread: queues a click; false when the queue is full, the button is not a mouse
    /// button or the point lies outside the window.
    bool QueueClick(const Click& click);
    /// Render thread, before a frame: a queued click's press, the release on the frame after it.
    PointerStep NextPointerStep();
    /// Ends every wait (the window is going away).
    void Close();

private:
    std::atomic<bool> wanted{false};
    std::atomic<int32_t> width{0};
    std::atomic<int32_t> height{0};

    std::vector<uint8_t> spare;  // render thread only
    double nextReadTime = 0.0;   // render thread only

    std::mutex frameLock;  // guards the picture below and closed
    std::condition_variable frameReady;
    std::vector<uint8_t> pixels;
    int32_t pixelsWidth = 0;
    int32_t pixelsHeight = 0;
    uint64_t sequence = 0;
    double capturedAt = 0.0;
    bool closed = false;

    std::mutex clickLock;
    std::deque<Click> clicks;
    Click pressed;  // render thread only: the click whose release is due
    bool releaseDue = false;
};

}  // namespace Host
