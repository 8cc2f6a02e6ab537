/*
 * Runs one top-level window on its own render thread, from creating its X window and OpenGL
 * context to drawing frames until it is told to end. The main thread starts the thread, then moves
 * it through the start-up phases with Release. ThreadMain creates the surface, sets created, and
 * then waits in WaitFor for each phase. When the render phase is released, ThreadMain loops:
 * PumpMessages turns X events into input, then DrawFrame draws every display through the plug-ins.
 * End stops the thread from any thread, using the ending flag under phaseLock and a byte on the
 * wake pipe. Configuration and screenshot requests reach the render thread under sharedLock.
 */
#include "host/window/window.h"

#include <GL/gl.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/system/system.h"
#include "host/system/version.h"
#include "host/window/glx_surface.h"
#include "host/window/overlay_text.h"
#include "platform/program_clock.h"
#include "shared/debug/debug.h"

namespace Host {

namespace {

// Frame pacing without swap control: one frame per vertical blank of a 60 Hz screen.
constexpr double kAssumedRefreshHz = 60.0;
constexpr float kFpsTextPixels = 16.0f;
// Frames of the first seconds (fonts, first textures, plug-ins starting) stay out of the figures.
constexpr double kStartupSeconds = 3.0;
// Drawing yields to the simulation thread: the rasteriser's threads, made with the context,
// inherit this too.
constexpr int kRenderNiceness = 5;

// On Linux, setpriority on PRIO_PROCESS with a thread id changes only that thread's nice value.
// getpriority may legitimately return -1, so errno is cleared and checked instead of the result,
// and a failed read counts as 0. For example, nice 0 becomes 5.
void LowerThreadPriority() {
    errno = 0;
    int current = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno != 0) current = 0;
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), current + kRenderNiceness) != 0)
        Log(kLogWarning, "Threads", "Can not lower the render thread's priority");
}

}  // namespace

// Each DisplayEntry becomes a shared Display with its integer rectangle converted to floats. The
// displays keep the entry's order, which DrawFrame later draws in.
Window::Window(System* system, const WindowEntry& windowEntry, bool isPrimary)
    : owner(system), entry(windowEntry), primary(isPrimary) {
    for (const DisplayEntry& displayEntry : entry.displays) {
        auto display = std::make_shared<Display>();
        display->type = displayEntry.type;
        display->Set({static_cast<float>(displayEntry.x), static_cast<float>(displayEntry.y),
                      static_cast<float>(displayEntry.width), static_cast<float>(displayEntry.height)});
        displays.push_back(display);
    }
    // The pipe only wakes the render thread. It is non-blocking so PumpMessages can drain it
    // without blocking. If it cannot be made, both ends stay -1, and End, PumpMessages and
    // WaitForMessage then skip it.
    if (pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) wakeFds[0] = wakeFds[1] = -1;
}

// End runs first so the render thread, which uses surface and wakeFds, has finished before either
// is released.
Window::~Window() {
    End();
    surface.reset();
    for (int fd : wakeFds)
        if (fd >= 0) close(fd);
}

GLXContext Window::Context() const {
    return surface ? surface->Context() : nullptr;
}

// std::thread reports a thread it cannot create by throwing std::system_error, which becomes a
// false return here.
bool Window::StartThread(Window* primaryWindow) {
    try {
        thread = std::thread(&Window::ThreadMain, this, primaryWindow);
    } catch (const std::system_error&) {
        Log(kLogError, "Window", "Failed to start render thread");
        return false;
    }
    return true;
}

// Phases are ordered kCreate < kInitialize < kRender, so releasing kRender also satisfies a thread
// still waiting for kInitialize.
void Window::Release(Phase phase) {
    std::lock_guard<std::mutex> guard(phaseLock);
    released = phase;
    phaseChanged.notify_all();
}

// Setting ending under phaseLock wakes a WaitFor. The pipe byte wakes a poll in WaitForMessage.
// Either way the thread then leaves through PumpMessages or WaitFor and runs its teardown before
// Join returns.
void Window::End() {
    {
        std::lock_guard<std::mutex> guard(phaseLock);
        ending = true;
        phaseChanged.notify_all();
    }
    if (wakeFds[1] >= 0) {
        char byte = 1;
        ssize_t ignored = write(wakeFds[1], &byte, 1);
        (void)ignored;
    }
    Join();
}

void Window::Join() {
    // Called from the render thread itself, the join is skipped, since joining one's own thread
    // would throw.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
}

// Returns false whenever End came first, even if the phase was also released, so ThreadMain skips
// straight to its teardown.
bool Window::WaitFor(Phase phase) {
    std::unique_lock<std::mutex> guard(phaseLock);
    phaseChanged.wait(guard, [&] { return released >= phase || ending; });
    return !ending;
}

// DrawFrame copies the configurator pointer under the same lock, so a replacement here takes
// effect at the next frame.
void Window::Configure(size_t index) {
    std::lock_guard<std::mutex> guard(sharedLock);
    if (index < displays.size())
        configurator = std::make_shared<DisplayConfigurator>(displays[index]);
    else
        configurator.reset();
}

// DrawFrame swaps the path out, so each request gives one screenshot; a second request before that
// frame replaces the first.
void Window::RequestScreenshot(const std::string& path) {
    std::lock_guard<std::mutex> guard(sharedLock);
    screenshotPath = path;
}

std::string Window::Name() const {
    if (!entry.name.empty()) return entry.name;
    auto source = entry.source.lock();
    return source ? source->name : std::string();
}

// Teardown at the end runs on every path, including a failed creation or an End during start-up.
void Window::ThreadMain(Window* primaryWindow) {
    Log(kLogInfo, "Threads", "Starting render thread");
    LowerThreadPriority();
    surface = std::make_unique<GlxSurface>();
    GlxSurfaceRequest request;
    request.x = entry.x;
    request.y = entry.y;
    request.width = entry.width;
    request.height = entry.height;
    request.fullscreen = entry.fullscreen;
    // A secondary window takes the primary's context to share with and its multisample count, so
    // both contexts match. The wait polls created, which the primary sets even when its creation
    // fails.
    if (primaryWindow && primaryWindow != this) {
        // Sharing is fixed when a context is made: wait for the primary window's.
        while (!primaryWindow->Created() && !ending) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        request.shareWith = primaryWindow->Context();
        request.multisampleCount = primaryWindow->MultisampleCount();
    } else {
        // With -1 the surface picks the count from the multisample setting; the count it chose is
        // read back afterwards.
        request.multisampleCount = -1;  // decide
        request.multisampleSetting = owner->GetHostSettings().multisample;
    }
    bool usable = surface->Create(request);
    if (usable) {
        multisampleCount = surface->MultisampleCount();
        Log(kLogInfo, "Window", "Window created");
        Log(kLogInfo, "Window", "Device: %s - %s - %s", reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        surface->MakeCurrent(false);
    } else {
        Log(kLogError, "Window", "ERROR while creating window");
        creationFailed = true;
    }
    // Set on failure as well, so waiters go on; CreationFailed tells the two cases apart.
    created = true;

    if (WaitFor(Phase::kInitialize)) {
        if (usable) surface->MakeCurrent(true);
        if (primary) {
            if (usable) InitializeOpenGL();
            // Only the primary initializes the shared graphics, with its context current.
            graphicsReady = true;  // also on failure, so start-up never waits for it forever
        }
        if (WaitFor(Phase::kRender)) {
            if (usable) {
                surface->Show(std::string("Orvanta ") + kProductName + " 1.0");
                // vsyncPaced is true only when a positive interval is set and the surface accepted
                // it; otherwise PaceFrame sleeps between frames.
                vsyncPaced = owner->GetHostSettings().vSync > 0 && surface->SetSwapInterval(owner->GetHostSettings().vSync);
                SetUpSmoothing();
            }
            lastDrawTime = Platform::Now();
            renderStartTime = lastDrawTime;
            // A window that is unusable or minimised blocks in poll instead of drawing, until an
            // event or End wakes it.
            while (PumpMessages()) {
                if (!usable || minimised)
                    WaitForMessage();
                else
                    DrawFrame();
            }
        }
    }
    // Closing the tap lets viewers waiting on it return, and RequestStop ends the rest of the
    // program. The primary releases the graphics before the surface is destroyed.
    tap->Close();
    owner->RequestStop();
    if (usable && primary) owner->ReleaseGraphics();
    if (surface) surface->Destroy();
    Log(kLogInfo, "Threads", "Finishing render thread");
}

void Window::InitializeOpenGL() {
    Log(kLogInfo, "Window", "---OpenGL initialization--------------");
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The flag tells the graphics set-up whether the surface has no multisampling.
    owner->InitializeGraphics(multisampleCount == 0);
    if (!surface->HasSwapControl())
        Log(kLogWarning, "OpenGL", "GLX_EXT_swap_control is not supported.");
    Log(kLogInfo, "Window", "---OpenGL initialized-----------------");
}

void Window::SetUpSmoothing() {
    // Without multisampling, GL point and line smoothing is used instead. Blending is enabled in
    // both cases.
    if (multisampleCount == 0) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glShadeModel(GL_SMOOTH);
        glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    } else {
        glEnable(GL_MULTISAMPLE);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Log(kLogInfo, "OpenGL", "AA ENABLED");
}

bool Window::PumpMessages() {
    if (wakeFds[0] >= 0) {
        char drain[16];
        // Draining first keeps a byte left by End from making every later poll return at once.
        while (read(wakeFds[0], drain, sizeof(drain)) > 0) {
        }
    }
    if (ending) return false;
    if (!surface || !surface->XDisplay()) return true;
    // Events are handled until none is pending or the connection is lost. Lost is checked first,
    // so a lost connection is not read from again.
    while (!surface->Lost() && surface->Pending() > 0) {
        WindowEvent event = surface->NextEvent();
        // Closing any window ends the program.
        if (event.type == WindowEvent::kClose) return false;
        HandleEvent(event);
    }
    if (surface->Lost()) {
        // The X server went away: the whole program shuts down in order, as on a Shutdown command.
        Log(kLogError, "Window", "Lost the connection to the X display: Shutdown");
        owner->OnTrayCommand(System::kShutdownCommand);
        return false;
    }
    return !ending;
}

void Window::WaitForMessage() {
    struct pollfd fds[2];
    int count = 0;
    if (wakeFds[0] >= 0) fds[count++] = {wakeFds[0], POLLIN, 0};
    int xfd = surface ? surface->ConnectionFd() : -1;
    if (xfd >= 0) fds[count++] = {xfd, POLLIN, 0};
    if (count > 0) poll(fds, static_cast<nfds_t>(count), -1);
}

// X reports y from the top, while input counts from the bottom. For example, with a client height
// of 600, y 100 becomes 500.
void Window::HandleEvent(const WindowEvent& event) {
    Input& input = owner->GetHostInput();
    switch (event.type) {
        case WindowEvent::kButtonDown:
        case WindowEvent::kButtonUp:
            input.SetMousePosition(event.x, surface->ClientHeight() - event.y);
            // Button codes at or past kKeyCount are dropped so SetKey only gets indexes in its
            // range.
            if (event.key < kKeyCount) input.SetKey(event.key, event.type == WindowEvent::kButtonDown);
            break;
        case WindowEvent::kKeyDown: {
            foreground = true;
            // A held key repeats its press; it counts once.
            if (std::find(heldKeys.begin(), heldKeys.end(), event.symbol) != heldKeys.end()) break;
            heldKeys.push_back(event.symbol);
            if (event.key != kKeyPrintScreen) input.SetKey(event.key, true);
            break;
        }
        case WindowEvent::kKeyUp: {
            foreground = true;
            auto held = std::find(heldKeys.begin(), heldKeys.end(), event.symbol);
            if (held != heldKeys.end()) heldKeys.erase(held);
            // Print Screen counts on release, as on desktops that report no press for it.
            if (event.key == kKeyPrintScreen)
                input.LatchPress(event.key);
            else
                input.SetKey(event.key, false);
            break;
        }
        case WindowEvent::kMotion:
            input.SetMousePosition(event.x, surface->ClientHeight() - event.y);
            break;
        case WindowEvent::kResize:
            surface->SetClientSize(event.x, event.y);
            break;
        case WindowEvent::kMinimised:
            minimised = true;
            break;
        case WindowEvent::kRestored:
            minimised = false;
            break;
        case WindowEvent::kFocusIn:
            foreground = true;
            break;
        case WindowEvent::kFocusOut:
            foreground = false;
            // Releases made while another window has focus never arrive. Clearing the list lets
            // the same keys count as presses again.
            heldKeys.clear();
            break;
        default:
            break;
    }
}

// dt is the time since the previous frame; the first frame measures it from the time set just
// before the loop. The configurator and screenshot path are copied under sharedLock and then used
// without it, so the main thread never waits on drawing.
void Window::DrawFrame() {
    double now = Platform::Now();
    float dt = static_cast<float>(now - lastDrawTime);
    lastDrawTime = now;
    fps.Tick(now);

    std::shared_ptr<DisplayConfigurator> activeConfigurator;
    std::string screenshot;
    {
        std::lock_guard<std::mutex> guard(sharedLock);
        activeConfigurator = configurator;
        screenshot.swap(screenshotPath);
    }
    if (activeConfigurator) activeConfigurator->Update(&owner->GetHostInput(), dt);

    int width = surface->ClientWidth(), height = surface->ClientHeight();
    tap->SetSize(width, height);
    // A viewer's click goes in before the plug-ins draw, so they see it in this same frame, as
    // with a real click.
    FeedViewerClick();
    glViewport(0, 0, width, height);
    // Stencil too: depth and stencil share one buffer, and clearing depth alone is a masked
    // read-modify-write that costs a software rasteriser more than the rest of an empty frame.
    // Stencil users clear it again before each clip.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The push here and the pop below keep the modelview matrix the same between frames, whatever
    // the plug-ins leave on the stack.
    glPushMatrix();
    for (const auto& display : displays) {
        Display::Rect rect = display->Get();
        // Each plug-in gets the display's current rectangle truncated to integers. It reads the
        // rectangle afresh each frame because the configurator may move it.
        DisplayInfo info{display->type, static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y),
                         static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height)};
        owner->GetPlugins().Draw(&info);
        if (activeConfigurator && activeConfigurator->Target() == display) activeConfigurator->Draw(owner->GetFont(0));
    }
    // Every display of this window has had its chance at a click.
    owner->GetHostInput().EndFrame();
    if (owner->GetHostSettings().showFPS) DrawFpsOverlay();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Written before the swap, while the finished frame is still in the buffer being drawn.
    if (!screenshot.empty()) owner->WriteScreenshot(screenshot, width, height);
    if (tap->Wanted(now)) tap->Capture(width, height, Platform::Now());
    surface->SwapBuffers();
    // The time counted is from the frame's start to the swap's return. Frames within the first
    // kStartupSeconds of rendering are left out.
    if (now - renderStartTime >= kStartupSeconds) frameTimes.Add(Platform::Now() - now);
    ++framesDrawn;
    PaceFrame();
}

void Window::FeedViewerClick() {
    // One viewer pointer step per frame. Its y is flipped like that of the window's own events.
    FrameTap::PointerStep step = tap->NextPointerStep();
    if (step.kind == FrameTap::PointerStep::kNone) return;
    Input& input = owner->GetHostInput();
    input.SetMousePosition(step.x, surface->ClientHeight() - step.y);
    input.SetKey(step.button, step.kind == FrameTap::PointerStep::kPress);
}

void Window::DrawFpsOverlay() {
    char text[32];
    // Two figures: this window's drawing rate, then the simulation's rate, placed at the same x
    // and at different heights.
    snprintf(text, sizeof(text), "%.2f", fps.fps);
    std::shared_ptr<Font> font = owner->GetFont(1);
    DrawOverlayText(font, 250, 100, 6, 30.0f, 10.0f, kFpsTextPixels, text);
    snprintf(text, sizeof(text), "%.2f", owner->SimulationFps());
    DrawOverlayText(font, 250, 100, 6, 30.0f, 200.0f, kFpsTextPixels, text);
}

// Interval 1 gives a period of 1/60 s, about 16.7 ms, and interval 2 gives about 33.3 ms. Each
// frame sleeps until the next point on that schedule. A frame more than one period late restarts
// the schedule from now.
void Window::PaceFrame() {
    int interval = owner->GetHostSettings().vSync;
    if (vsyncPaced || interval <= 0) return;
    double period = interval / kAssumedRefreshHz;
    double now = Platform::Now();
    // A frame that fell behind starts a new schedule instead of racing to catch up.
    if (nextFrameTime == 0.0 || nextFrameTime < now - period) nextFrameTime = now;
    nextFrameTime += period;
    if (nextFrameTime > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrameTime - now));
}

}  // namespace Host
