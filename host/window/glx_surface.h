// One X11 window with its GLX context, owned by the render thread that created it. Each render
// thread has its own X connection, so its events and GL calls never meet another thread's.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

typedef struct _XDisplay Display;
typedef struct __GLXcontextRec* GLXContext;
typedef struct __GLXFBConfigRec* GLXFBConfig;
/// A window event, translated from X so that callers need no X headers.
struct WindowEvent {
    enum Type { kOther, kButtonDown, kButtonUp, kKeyDown, kKeyUp, kMotion, kResize, kMinimised, kRestored,
                kFocusIn, kFocusOut, kClose };
    Type type = kOther;
    /// Key index of IInput for buttons and keys (kKeyCount for buttons that are no key).
    uint32_t key = 0;
    /// The key's symbol, to tell repeats of a held key apart.
    unsigned long symbol = 0;
    /// Pointer position (x right, y down from the top) or new client size.
    int32_t x = 0;
    int32_t y = 0;
};

struct GlxSurfaceRequest {
    /// Client area in screen pixels.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 640;
    int32_t height = 480;
    bool fullscreen = false;
    /// Every later context shares display lists and textures with this one (null for the first).
    GLXContext shareWith = nullptr;
    /// Samples of the chosen multisample format, 0 for none; -1 decides (the first window)
    /// from the renderer and multisampleSetting.
    int32_t multisampleCount = -1;
    /// The "multisample" setting: Host::kMultisampleAuto or a sample count.
    int32_t multisampleSetting = -1;
};

class GlxSurface {
public:
    /// Makes Xlib safe for one connection per thread; call before any render thread starts.
    static void InitThreads();

    GlxSurface() = default;
    ~GlxSurface();
    GlxSurface(const GlxSurface&) = delete;
    GlxSurface& operator=(const GlxSurface&) = delete;

    /// Opens the display connection, picks the pixel format (deciding on multisampling when asked)
    /// and creates the window and context, current on the calling thread. False (logged) on failure.
    bool Create(const GlxSurfaceRequest& request);
    /// Destroys window and context; the connection stays open until the object goes, because
    /// closing it while another thread is inside GLX corrupts the rasteriser.
    void Destroy();

    bool MakeCurrent(bool current);
    void Show(const std::string& title);
    void SwapBuffers();
    /// Sets the swap interval if the server offers swap control; false if it does not.
    bool SetSwapInterval(int interval);
    bool HasSwapControl() const;
    /// True when a whole blank-separated word of the GLX extension string.
    bool HasGlxExtension(const char* name) const;

    /// File descriptor of the X connection, for waiting; -1 without one.
    int ConnectionFd() const;
    /// Number of events waiting (reads the connection without blocking).
    int Pending();
    /// The next event, translated; blocks when none is waiting.
    WindowEvent NextEvent();

    /// True once the X connection was lost: every later X or GLX call is skipped.
    bool Lost() const { return lost; }
    ::Display* XDisplay() const { return display; }
    unsigned long XWindow() const { return window; }
    GLXContext Context() const { return context; }
    int32_t MultisampleCount() const { return multisampleCount; }
    int32_t ClientWidth() const { return clientWidth; }
    int32_t ClientHeight() const { return clientHeight; }
    void SetClientSize(int32_t width, int32_t height) {
        clientWidth = width;
        clientHeight = height;
    }

private:
    /// A format with exactly that many samples asked for (0: no sample buffers).
    bool ChooseConfig(int32_t samples, GLXFBConfig* config);
    bool CreateWith(const GlxSurfaceRequest& request, GLXFBConfig config);
    /// With a single-sample context current: the count to use and its format, 0 for none.
    int32_t DecideMultisampling(int32_t setting, GLXFBConfig* config);

    ::Display* display = nullptr;
    std::atomic<bool> lost{false};
    unsigned long window = 0;
    unsigned long colormap = 0;
    unsigned long deleteAtom = 0;
    GLXContext context = nullptr;
    int32_t multisampleCount = 0;
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
};
