/*
 * Runs one background thread that, for each window someone has recently asked to watch, pulls a
 * frame from the WindowSource, halves it when it is wider than 1280 pixels, encodes it as JPEG and
 * stores it as that window's latest picture. Watch renews a window's deadline and wakes the thread
 * if that window had gone idle. Latest hands out the stored shared picture. Stop sets the stopping
 * flag under the lock, wakes the thread and joins it. The mutex guards the slots and the flag, but
 * it is released while frames are fetched and encoded.
 */
#include "plugins/tav/cockpit_view.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <system_error>

#include "plugins/tav/jpeg_encoder.h"
#include "shared/debug/debug.h"

namespace Tav {

namespace {

constexpr int kEncoderNiceness = 10;
// Wider windows are sent at half size: a quarter of the encoding, and still wider than most
// tablets show. Clicks are mapped to window pixels by the page, so they land where they should.
constexpr int32_t kFullSizeWidthMax = 1280;

// Halves a picture (RGBA rows, any order) by averaging each 2 x 2 block; an odd last row or
// column is dropped.
void Halve(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, std::vector<uint8_t>* half) {
    // Integer halving drops an odd last row or column, so 1281 x 721 becomes 640 x 360. The +2
    // rounds each average to nearest: samples 1, 2, 2 and 2 sum to 7, and (7 + 2) / 4 gives 2.
    const int32_t halfWidth = width / 2, halfHeight = height / 2;
    half->resize(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 4);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int32_t row = 0; row < halfHeight; ++row) {
        const uint8_t* top = pixels.data() + static_cast<size_t>(row) * 2 * stride;
        const uint8_t* bottom = top + stride;
        uint8_t* out = half->data() + static_cast<size_t>(row) * static_cast<size_t>(halfWidth) * 4;
        for (int32_t column = 0; column < halfWidth; ++column, top += 8, bottom += 8, out += 4)
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = static_cast<uint8_t>(
                    (top[channel] + top[channel + 4] + bottom[channel] + bottom[channel + 4] + 2) / 4);
    }
}

}  // namespace

CockpitView::CockpitView(WindowSource* source, CockpitViewSettings settings) : source(source), settings(settings) {
    // Run divides by this rate to get its cycle period, so a zero or negative rate is replaced by
    // one picture per second.
    if (this->settings.framesPerSecond <= 0.0) this->settings.framesPerSecond = 1.0;
    // If the thread cannot be created, the object still exists but never produces a picture, and
    // Stop finds nothing to join.
    try {
        thread = std::thread(&CockpitView::Run, this);
    } catch (const std::system_error&) {
        Log(kLogError, "WebServer", "Failed to start the cockpit view thread.");
    }
}

CockpitView::~CockpitView() {
    Stop();
}

void CockpitView::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

std::vector<WindowInfo> CockpitView::Windows() {
    return source->Windows();
}

bool CockpitView::Watch(int32_t window) {
    if (window < 0 || window >= kWindowViewMax) return false;
    bool wasIdle;
    {
        std::lock_guard<std::mutex> guard(lock);
        Clock::time_point now = Clock::now();
        // Only a window whose deadline had already passed can leave the thread asleep waiting for
        // watchers, so only that case notifies; renewing a live watch just moves the deadline.
        wasIdle = slots[window].watchedUntil <= now;
        slots[window].watchedUntil = now + settings.watchFor;
    }
    if (wasIdle) wake.notify_all();
    return true;
}

std::shared_ptr<const ViewPicture> CockpitView::Latest(int32_t window) {
    if (window < 0 || window >= kWindowViewMax) return nullptr;
    std::lock_guard<std::mutex> guard(lock);
    return slots[window].latest;
}

bool CockpitView::Click(int32_t window, int32_t x, int32_t y, uint32_t button) {
    return source->Click(window, x, y, button);
}

void CockpitView::Run() {
    // Named, so that its share of the process's time can be told apart. Encoding yields to the
    // cockpit: the render threads run 5 steps below normal, this one 10.
    pthread_setname_np(pthread_self(), "TAV view");
    errno = 0;
    // getpriority can legitimately return -1, so errno is cleared first and checked afterwards to
    // tell an error from that value; on success the niceness rises by 10.
    const id_t self = static_cast<id_t>(gettid());
    int current = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, current + kEncoderNiceness);
    std::vector<uint8_t> pixels;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings.framesPerSecond));
    std::unique_lock<std::mutex> guard(lock);
    while (!stopping) {
        Clock::time_point cycleStart = Clock::now();
        std::vector<int32_t> watched;
        for (int32_t i = 0; i < kWindowViewMax; ++i)
            if (slots[i].watchedUntil > cycleStart) watched.push_back(i);
        if (watched.empty()) {
            // Nobody watches: sleep until someone does.
            wake.wait(guard, [&] {
                if (stopping) return true;
                Clock::time_point now = Clock::now();
                for (const Slot& slot : slots)
                    if (slot.watchedUntil > now) return true;
                return false;
            });
            continue;
        }
        // The lock is dropped while frames are fetched and encoded, so Watch, Latest and Stop
        // never wait through a frame wait or an encode.
        guard.unlock();
        for (int32_t window : watched) Refresh(window, &pixels);
        guard.lock();
        // Waits out the rest of the period measured from the cycle's start, for example 100 ms at
        // 10 frames per second, so a slow encode shortens the pause. Only Stop ends the wait
        // early.
        wake.wait_until(guard, cycleStart + period, [&] { return stopping; });
    }
}

void CockpitView::Refresh(int32_t window, std::vector<uint8_t>* pixels) {
    // Handing over the last stored sequence lets the source wait up to frameWaitMs for a newer
    // frame. A failed or timed-out fetch keeps the previous picture.
    uint64_t after = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (slots[window].latest) after = slots[window].latest->sequence;
    }
    uint64_t sequence = 0;
    int32_t width = 0, height = 0;
    if (!source->Frame(window, after, settings.frameWaitMs, pixels, &sequence, &width, &height)) return;
    auto picture = std::make_shared<ViewPicture>();
    // halved is a member that is reused between calls and used only on the view thread.
    const std::vector<uint8_t>* source = pixels;
    if (width > kFullSizeWidthMax && height >= 2) {
        Halve(*pixels, width, height, &halved);
        source = &halved;
        width /= 2;
        height /= 2;
    }
    // If encoding fails, the slot keeps its older picture.
    if (!EncodeJpegBottomUp(source->data(), width, height, settings.jpegQuality, &picture->jpeg)) return;
    picture->sequence = sequence;
    picture->width = width;
    picture->height = height;
    picture->encodedAt = Clock::now();
    std::lock_guard<std::mutex> guard(lock);
    slots[window].latest = std::move(picture);
}

}  // namespace Tav
