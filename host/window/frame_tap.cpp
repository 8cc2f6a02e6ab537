/*
 * Carries pictures from a render thread to viewers on other threads, and clicks back the other
 * way. A viewer's Copy sets the wanted flag and waits on a condition variable. The render thread
 * sees Wanted, calls Capture to read the back buffer into a spare vector, and swaps that vector in
 * under frameLock. Clicks wait in a bounded deque under their own lock, and NextPointerStep turns
 * each one into a press followed by a release. Close wakes every waiter for good.
 */
#include "host/window/frame_tap.h"

#include <time.h>

#include <chrono>
#include <cstring>

#include "host/resources/screenshot.h"
#include "varnel/data_window_view.h"
#include "varnel/i_input.h"

namespace Host {

namespace {

// Measures CPU time used by this thread only, so time spent blocked or descheduled does not count.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

void FrameTap::SetSize(int newWidth, int newHeight) {
    width.store(newWidth, std::memory_order_relaxed);
    height.store(newHeight, std::memory_order_relaxed);
}

void FrameTap::Capture(int captureWidth, int captureHeight, double now) {
    // The flag is cleared before any early return, so each request triggers at most one read.
    wanted.store(false, std::memory_order_relaxed);
    if (captureWidth <= 0 || captureHeight <= 0) return;
    spare.resize(static_cast<size_t>(captureWidth) * static_cast<size_t>(captureHeight) * 4);
    // Only the read itself stays on the render thread; flipping and encoding are the viewer's.
    // The thread's own time: waiting in the read for the rasteriser to finish the frame is time
    // the swap would have waited anyway, and time the scheduler gave to others is no cost of ours.
    const double start = ThreadCpuSeconds();
    bool read = Resources::ReadBackBufferRgba(0, 0, captureWidth, captureHeight, spare.data());
    // The next read is spaced from the read's own cost, even when the read failed; for example, a
    // read that used 2 ms of CPU time holds off the next one until now + 0.04 s.
    nextReadTime = now + kReadSpacing * (ThreadCpuSeconds() - start);
    if (!read) return;
    {
        std::lock_guard<std::mutex> guard(frameLock);
        // The swap hands the new picture to viewers without copying and keeps the old buffer as
        // next time's spare, so a viewer never sees a half-written frame.
        pixels.swap(spare);
        pixelsWidth = captureWidth;
        pixelsHeight = captureHeight;
        ++sequence;
        capturedAt = now;
    }
    frameReady.notify_all();
}

bool FrameTap::Copy(DataWindowFrame* request, double now) {
    request->result = 0;
    std::unique_lock<std::mutex> guard(frameLock);
    // A picture is usable only if it is newer than what the viewer already has and was taken
    // within the last 0.5 s.
    auto usable = [&] { return sequence > request->after && capturedAt >= now - kFreshSeconds; };
    if (!closed && !usable()) {
        wanted.store(true, std::memory_order_relaxed);
        const uint64_t before = sequence;
        // With waitMs of 0 or less, Copy only marks a frame wanted and returns false, so the
        // caller polls again later.
        if (request->waitMs > 0)
            frameReady.wait_for(guard, std::chrono::milliseconds(request->waitMs),
                                [&] { return closed || sequence > before; });
    }
    if (closed || !usable()) return false;
    // The size is filled in before the capacity check, so a caller whose buffer is too small still
    // learns how much it needs.
    request->width = pixelsWidth;
    request->height = pixelsHeight;
    // The size is computed in 64 bits; 640x480 RGBA gives 1,228,800 bytes.
    const uint64_t size = static_cast<uint64_t>(pixelsWidth) * static_cast<uint64_t>(pixelsHeight) * 4;
    if (request->pixels == nullptr || request->capacity < size || pixels.size() < size) return false;
    std::memcpy(request->pixels, pixels.data(), static_cast<size_t>(size));
    request->sequence = sequence;
    request->result = 1;
    return true;
}

bool FrameTap::QueueClick(const Click& click) {
    if (click.button != kKeyMouseLeft && click.button != kKeyMouseRight) return false;
    // The bounds come from SetSize through relaxed loads, so a click near an edge during a resize
    // is judged against whichever size was stored last.
    if (click.x < 0 || click.y < 0 || click.x >= Width() || click.y >= Height()) return false;
    std::lock_guard<std::mutex> guard(clickLock);
    // Beyond 32 waiting clicks, new ones are refused rather than queued.
    if (clicks.size() >= kClicksMax) return false;
    clicks.push_back(click);
    return true;
}

FrameTap::PointerStep FrameTap::NextPointerStep() {
    PointerStep step;
    // pressed and releaseDue are touched only by the render thread, so only the deque needs the
    // lock; the release always reuses the press's point and button.
    if (releaseDue) {
        releaseDue = false;
        step.kind = PointerStep::kRelease;
    } else {
        std::lock_guard<std::mutex> guard(clickLock);
        if (clicks.empty()) return step;
        pressed = clicks.front();
        clicks.pop_front();
        releaseDue = true;
        step.kind = PointerStep::kPress;
    }
    step.x = pressed.x;
    step.y = pressed.y;
    step.button = pressed.button;
    return step;
}

void FrameTap::Close() {
    {
        std::lock_guard<std::mutex> guard(frameLock);
        // closed is set under the lock, so a waiter checking its predicate cannot miss it between
        // the check and the wait.
        closed = true;
    }
    frameReady.notify_all();
}

}  // namespace Host
