// The live cockpit view: a thread of its own that, while someone watches a window, fetches its
// pictures from the host several times a second, encodes them as JPEG and keeps the newest for
// the web server's streams. With no one watching it sleeps and the host reads nothing back.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plugins/tav/window_source.h"
#include "varnel/data_window_view.h"

namespace Tav {

struct ViewPicture {
    std::string jpeg;
    uint64_t sequence = 0;  ///< the host's frame sequence number, rising
    int32_t width = 0;      ///< pixels of the picture: the window's, or half that for a wide window
    int32_t height = 0;
    std::chrono::steady_clock::time_point encodedAt;
};

struct CockpitViewSettings {
    /// Pictures per second of each watched window, at most.
    double framesPerSecond = 10.0;
    int jpegQuality = 70;
    /// A window stays watched this long after the last Watch call.
    std::chrono::milliseconds watchFor{2000};
    /// Longest wait for the render thread to deliver a frame.
    int32_t frameWaitMs = 250;
};

class CockpitView {
public:
    explicit CockpitView(WindowSource* source, CockpitViewSettings settings = {});
    ~CockpitView();
    CockpitView(const CockpitView&) = delete;
    CockpitView& operator=(const CockpitView&) = delete;

    /// Any thread: the cockpit's windows now.
    std::vector<WindowInfo> Windows();
    /// Any thread: someone wants window's pictures; renews the watch. False for an index that
    /// can not be a window.
    bool Watch(int32_t window);
    /// Any thread: the newest picture of window, or null before the first.
    std::shared_ptr<const ViewPicture> Latest(int32_t window);
    /// Any thread: a click at a pixel of the window's picture (from its top left).
    bool Click(int32_t window, int32_t x, int32_t y, uint32_t button);
    /// Ends the thread; idempotent.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;
    struct Slot {
        Clock::time_point watchedUntil{};
        std::shared_ptr<const ViewPicture> latest;
    };

    void Run();
    void Refresh(int32_t window, std::vector<uint8_t>* pixels);

    WindowSource* source;
    CockpitViewSettings settings;
    std::mutex lock;  // guards the members below
    std::condition_variable wake;
    Slot slots[kWindowViewMax];
    std::vector<uint8_t> halved;  // view thread only
    bool stopping = false;
    std::thread thread;
};

}  // namespace Tav
