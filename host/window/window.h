// A top-level cockpit window: its display rectangles, the render thread that owns its X window
// and OpenGL context, the start-up handshake, input from its events, and one drawn frame after
// another until it is told to end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/settings/settings.h"
#include "host/system/duration_statistics.h"
#include "host/system/fps_counter.h"
#include "host/window/display_configurator.h"
#include "host/window/frame_tap.h"

class GlxSurface;
class System;
struct WindowEvent;
typedef struct __GLXcontextRec* GLXContext;

namespace Host {

/// A display rectangle of a window, in window pixels, origin at the bottom left. The render
/// thread moves it during configuration while the main thread reads it, hence the lock.
struct Display {
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    int32_t type = 0;
    std::string name = "Display";

    Rect Get() const {
        std::lock_guard<std::mutex> guard(lock);
        return rect;
    }
    void Set(const Rect& value) {
        std::lock_guard<std::mutex> guard(lock);
        rect = value;
    }

private:
    mutable std::mutex lock;
    Rect rect;
};

class Window {
public:
    /// Start-up phases the main thread releases the render thread into.
    enum class Phase { kCreate, kInitialize, kRender };

    Window(System* owner, const WindowEntry& entry, bool primary);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Starts the render thread, which creates the window and waits. False if it cannot start.
    bool StartThread(Window* primaryWindow);
    /// Lets the render thread go on to the next phase.
    void Release(Phase phase);
    /// Tells the render thread to end (from any thread) and waits for it.
    void End();
    void Join();

    /// Set once the window exists, or its creation failed.
    bool Created() const { return created; }
    bool CreationFailed() const { return creationFailed; }
    /// Set once the primary window has made the fonts.
    bool GraphicsReady() const { return graphicsReady; }
    bool Minimised() const { return minimised; }
    bool Foreground() const { return foreground; }
    bool IsPrimary() const { return primary; }
    int32_t MultisampleCount() const { return multisampleCount; }
    GLXContext Context() const;

    std::vector<std::shared_ptr<Display>>& Displays() { return displays; }
    /// Puts display index into configuration; an index past the last ends it. Any thread.
    void Configure(size_t index);
    /// Writes a screenshot after the next drawn frame.
    void RequestScreenshot(const std::string& path);
    /// Pictures and clicks for remote viewers; outlives the window.
    std::shared_ptr<FrameTap> Tap() const { return tap; }
    /// Frames drawn so far (for tests and the overlay).
    uint64_t FramesDrawn() const { return framesDrawn; }
    /// The window's name in the settings ("name", else its class).
    std::string Name() const;
    /// Drawing start to swap return of each frame after the start-up seconds. Read it once the
    /// render thread has ended.
    const DurationStatistics& FrameTimes() const { return frameTimes; }

private:
    void ThreadMain(Window* primaryWindow);
    bool WaitFor(Phase phase);
    void InitializeOpenGL();
    void SetUpSmoothing();
    /// Handles waiting events; false when the window was asked to end.
    bool PumpMessages();
    void HandleEvent(const WindowEvent& event);
    /// Blocks until an event arrives or the window is told to end.
    void WaitForMessage();
    void DrawFrame();
    void DrawFpsOverlay();
    /// A viewer's queued click into the input, as the window's own button events would put it.
    void FeedViewerClick();
    void PaceFrame();

    System* owner;
    WindowEntry entry;
    bool primary;
    std::vector<std::shared_ptr<Display>> displays;

    std::unique_ptr<GlxSurface> surface;
    std::thread thread;
    std::mutex phaseLock;
    std::condition_variable phaseChanged;
    Phase released = Phase::kCreate;
    int wakeFds[2] = {-1, -1};

    std::atomic<bool> created{false};
    std::atomic<bool> creationFailed{false};
    std::atomic<bool> graphicsReady{false};
    std::atomic<bool> minimised{false};
    std::atomic<bool> foreground{false};
    std::atomic<bool> ending{false};
    std::atomic<int32_t> multisampleCount{0};
    std::atomic<uint64_t> framesDrawn{0};

    double lastDrawTime = 0.0;
    double renderStartTime = 0.0;
    DurationStatistics frameTimes;
    double nextFrameTime = 0.0;
    bool vsyncPaced = false;
    FpsCounter fps;
    std::vector<unsigned long> heldKeys;
    std::shared_ptr<FrameTap> tap = std::make_shared<FrameTap>();

    std::mutex sharedLock;  // guards the two below, set from the main thread
    std::shared_ptr<DisplayConfigurator> configurator;
    std::string screenshotPath;
};

}  // namespace Host
