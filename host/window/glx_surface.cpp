/*
 * Wraps one X11 window and its GLX context: it opens an X connection, picks a framebuffer config,
 * creates the window and context, and turns X events into WindowEvent values. Create may build the
 * window twice, because the first window can decide on multisampling only once a context is
 * current and the renderer string can be read. The lost flag is handed to
 * XConnection::WatchForLoss; once it is set, Destroy, SwapBuffers, Pending and the destructor make
 * no further X or GLX calls. InitThreads must run before any render thread starts, and Create must
 * succeed before anything else.
 */
#include "host/window/glx_surface.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <string>

#include "host/window/multisample_policy.h"
#include "host/window/x_connection.h"
#include "shared/debug/debug.h"
#include "varnel/i_input.h"

namespace {

typedef void (*SwapIntervalExtFn)(::Display*, GLXDrawable, int);
typedef int (*SwapIntervalMesaFn)(unsigned int);

// Only the keys the input layer names are mapped; every other symbol becomes kKeyOther.
uint32_t KeyIndexOf(KeySym symbol) {
    switch (symbol) {
        case XK_Up: return kKeyUp;
        case XK_Down: return kKeyDown;
        case XK_Left: return kKeyLeft;
        case XK_Right: return kKeyRight;
        case XK_F1: return kKeyF1;
        case XK_F2: return kKeyF2;
        case XK_Print: return kKeyPrintScreen;
        default: return kKeyOther;
    }
}

// The middle button counts as an ordinary other key, while any other button gets kKeyCount, which
// lies outside the key range.
uint32_t ButtonIndexOf(unsigned int button) {
    switch (button) {
        case Button1: return kKeyMouseLeft;
        case Button3: return kKeyMouseRight;
        case Button2: return kKeyOther;
        default: return kKeyCount;  // wheel and extra buttons are not keys
    }
}

// Matches whole blank-separated words only, and returns false for a null list or a null or empty
// word.
bool HasWord(const char* list, const char* word) {
    if (!list || !word || !*word) return false;
    size_t length = strlen(word);
    // After a partial match the search skips past it and continues. For example, when looking for
    // GLX_EXT_swap_control in "GLX_EXT_swap_control_tear GLX_EXT_swap_control", the first hit
    // fails on the following underscore and the second hit succeeds.
    for (const char* at = list; (at = strstr(at, word)) != nullptr; at += length) {
        bool startOk = at == list || at[-1] == ' ';
        bool endOk = at[length] == ' ' || at[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

}  // namespace

void GlxSurface::InitThreads() {
    // XInitThreads has to come before any other Xlib call in the process for Xlib to lock its
    // connections.
    XInitThreads();
}

GlxSurface::~GlxSurface() {
    // Destroy releases the context, window and colormap; only the connection itself is left for
    // the destructor to close.
    Destroy();
    // A lost connection is left as it is: Xlib's state after the loss makes XCloseDisplay wait
    // for ever, and the server holds nothing more that closing would free.
    if (display && !lost) XCloseDisplay(display);
}

bool GlxSurface::ChooseConfig(int32_t samples, GLXFBConfig* config) {
    int screen = DefaultScreen(display);
    // The config asks for 8-bit RGBA, a 16-bit depth buffer, a 1-bit stencil buffer and double
    // buffering; with 0 samples it also asks for no sample buffers.
    int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                        GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                        GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 1, GLX_DOUBLEBUFFER, True,
                        GLX_SAMPLE_BUFFERS, samples > 0 ? 1 : 0, GLX_SAMPLES, samples, None};
    int count = 0;
    GLXFBConfig* found = glXChooseFBConfig(display, screen, attributes, &count);
    bool ok = found && count > 0;
    if (ok) *config = found[0];
    // The list is freed whether or not a config was taken from it; the GLXFBConfig copied out of
    // it stays valid.
    if (found) XFree(found);
    return ok;
}

int32_t GlxSurface::DecideMultisampling(int32_t setting, GLXFBConfig* config) {
    // This call needs a current context; a null renderer string becomes empty and then counts as
    // hardware.
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string renderer = rendererText ? rendererText : "";
    bool software = Host::IsSoftwareRenderer(renderer);
    int32_t first = Host::FirstSampleCount(setting, software);
    if (first == 0) {
        if (setting == Host::kMultisampleAuto)
            Log(kLogInfo, "Window", "No MSAA on software renderer '%s' (multisample = auto)", renderer.c_str());
        else
            Log(kLogInfo, "Window", "No MSAA (multisample = 0)");
        return 0;
    }
    if (HasGlxExtension("GLX_ARB_multisample")) {
        // The sample count halves until a config exists: 32 tries 32, 16, 8, 4, 2 and 1, and a
        // setting of 6 tries 6, 3 and 1.
        for (int32_t samples = first; samples >= 1; samples /= 2) {
            if (ChooseConfig(samples, config)) {
                Log(kLogInfo, "Window", "Supported %dx MSAA", samples);
                return samples;
            }
        }
    }
    // Reached both when the extension is missing and when no count down to 1 has a config.
    Log(kLogWarning, "Window", "MSAA not supported");
    return 0;
}

bool GlxSurface::Create(const GlxSurfaceRequest& request) {
    if (!display) {
        // A busy server refuses now and then; try a few times.
        for (int attempt = 0; attempt < 5 && !display; ++attempt) display = XOpenDisplay(nullptr);
        if (!display) {
            const char* name = getenv("DISPLAY");
            Log(kLogError, "Window", "Can not open X display '%s'", name ? name : "");
            return false;
        }
        XConnection::WatchForLoss(display, &lost);
        // A held key then repeats its press without releases in between.
        XkbSetDetectableAutoRepeat(display, True, nullptr);
    }
    // A negative count, meaning "decide", starts the window single-sampled.
    int32_t samples = request.multisampleCount < 0 ? 0 : request.multisampleCount;
    GLXFBConfig config;
    if (!ChooseConfig(samples, &config)) {
        // A fixed count that has no config falls back to a single-sample format and records 0,
        // rather than failing.
        if (samples == 0 || !ChooseConfig(0, &config)) {
            Log(kLogError, "Window", "No suitable OpenGL pixel format");
            return false;
        }
        samples = 0;
    }
    if (!CreateWith(request, config)) return false;
    multisampleCount = samples;
    // A fixed count, including 0, ends here; only the -1 case goes on to probe.
    if (request.multisampleCount >= 0) return true;

    // The renderer is known only once a context is current; a multisampled format means a new
    // window, as the format of a window is fixed.
    GLXFBConfig multisampled;
    // The probe runs with the single-sample context current, which is what glGetString needs.
    int32_t chosen = DecideMultisampling(request.multisampleSetting, &multisampled);
    if (chosen == 0) return true;
    // A window's format cannot change, so the single-sample window is torn down and rebuilt with
    // the multisampled config.
    Destroy();
    if (CreateWith(request, multisampled)) {
        multisampleCount = chosen;
        return true;
    }
    Log(kLogWarning, "Window", "MSAA format unusable; using none");
    multisampleCount = 0;
    // If the multisampled window fails, the original single-sample config is used again.
    return CreateWith(request, config);
}

bool GlxSurface::CreateWith(const GlxSurfaceRequest& request, GLXFBConfig config) {
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (!visual) return false;
    int screen = visual->screen;
    Window root = RootWindow(display, screen);
    int32_t x = request.x, y = request.y, width = request.width, height = request.height;
    // Fullscreen ignores the requested rectangle and covers the whole screen of the visual.
    if (request.fullscreen) {
        x = 0;
        y = 0;
        width = DisplayWidth(display, screen);
        height = DisplayHeight(display, screen);
    }
    // X rejects windows of zero size, so a non-positive width or height becomes 1.
    if (width <= 0) width = 1;
    if (height <= 0) height = 1;
    // A colormap made for the chosen visual is required when that visual differs from the root
    // window's.
    colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes attributes = {};
    attributes.colormap = colormap;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    // These are all the events NextEvent translates, plus EnterWindowMask, whose events come out
    // as kOther.
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            StructureNotifyMask | FocusChangeMask | EnterWindowMask;
    window = XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                           visual->depth, InputOutput, visual->visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    XFree(visual);
    if (!window) return false;
    clientWidth = width;
    clientHeight = height;

    XSizeHints* hints = XAllocSizeHints();
    // USPosition and USSize ask the window manager to keep the given position and size.
    hints->flags = USPosition | USSize;
    hints->x = x;
    hints->y = y;
    hints->width = width;
    hints->height = height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XClassHint classHint = {const_cast<char*>("Varnel"), const_cast<char*>("Varnel")};
    XSetClassHint(display, window, &classHint);
    XStoreName(display, window, "Varnel");
    // Registering WM_DELETE_WINDOW makes the close button send a ClientMessage, which NextEvent
    // reports as kClose.
    deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {static_cast<Atom>(deleteAtom)};
    XSetWMProtocols(display, window, protocols, 1);
    // The fullscreen state is set before Show maps the window, which is when EWMH window managers
    // read a window's initial state.
    if (request.fullscreen) {
        Atom state = XInternAtom(display, "_NET_WM_STATE", False);
        Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&fullscreen), 1);
    }

    // The context asks for direct rendering and shares objects with request.shareWith when that is
    // not null.
    context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, request.shareWith, True);
    if (!context || !MakeCurrent(true)) {
        // On failure, any partly built context, window and colormap are released.
        Destroy();
        return false;
    }
    return true;
}

void GlxSurface::Destroy() {
    // A dead connection takes no requests; what the server held went with it.
    if (!display || lost) return;
    if (context) {
        // The context is released before it is destroyed, so it is not still current on this
        // thread.
        glXMakeContextCurrent(display, None, None, nullptr);
        glXDestroyContext(display, context);
        context = nullptr;
    }
    if (window) {
        XDestroyWindow(display, window);
        window = 0;
    }
    if (colormap) {
        XFreeColormap(display, colormap);
        colormap = 0;
    }
    // XSync makes the server handle the destroy requests before this call returns.
    XSync(display, False);
}

bool GlxSurface::MakeCurrent(bool current) {
    if (!display || !context) return false;
    // false releases the context from this thread; true binds the window as both draw and read
    // drawable.
    if (!current) return glXMakeContextCurrent(display, None, None, nullptr);
    return glXMakeContextCurrent(display, window, window, context);
}

void GlxSurface::Show(const std::string& title) {
    if (!display || !window) return;
    // The title is set both as the classic name and as the UTF-8 _NET_WM_NAME, so non-ASCII titles
    // show in EWMH window managers.
    XStoreName(display, window, title.c_str());
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XChangeProperty(display, window, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // XFlush sends the map request without waiting for the server to reply.
    XMapRaised(display, window);
    XFlush(display);
}

void GlxSurface::SwapBuffers() {
    if (display && window && !lost) glXSwapBuffers(display, window);
}

bool GlxSurface::HasGlxExtension(const char* name) const {
    if (!display) return false;
    return HasWord(glXQueryExtensionsString(display, DefaultScreen(display)), name);
}

bool GlxSurface::HasSwapControl() const {
    return HasGlxExtension("GLX_EXT_swap_control") || HasGlxExtension("GLX_MESA_swap_control");
}

bool GlxSurface::SetSwapInterval(int interval) {
    // Only the extension string is proof: an entry point may exist and still crash.
    if (HasGlxExtension("GLX_EXT_swap_control")) {
        auto fn = reinterpret_cast<SwapIntervalExtFn>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (fn) {
            // The EXT function returns nothing, so success is assumed once it has been found and
            // called.
            fn(display, window, interval);
            return true;
        }
    }
    if (HasGlxExtension("GLX_MESA_swap_control")) {
        auto fn = reinterpret_cast<SwapIntervalMesaFn>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        // The MESA function returns 0 on success and applies to the context that is current on
        // this thread.
        if (fn) return fn(static_cast<unsigned>(interval)) == 0;
    }
    return false;
}

int GlxSurface::ConnectionFd() const {
    // This is the socket to poll or select on before calling Pending.
    return display ? ConnectionNumber(display) : -1;
}

// XPending flushes the output buffer and reads without blocking; a lost connection reports no
// events.
int GlxSurface::Pending() {
    return display && !lost ? XPending(display) : 0;
}

WindowEvent GlxSurface::NextEvent() {
    XEvent event;
    // XNextEvent blocks, so callers check Pending first.
    XNextEvent(display, &event);
    WindowEvent out;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            out.type = event.type == ButtonPress ? WindowEvent::kButtonDown : WindowEvent::kButtonUp;
            out.key = ButtonIndexOf(event.xbutton.button);
            out.x = event.xbutton.x;
            out.y = event.xbutton.y;
            break;
        case KeyPress:
        case KeyRelease:
            out.type = event.type == KeyPress ? WindowEvent::kKeyDown : WindowEvent::kKeyUp;
            // Index 0 gives the symbol without Shift, so for example Shift+F2 still maps to
            // kKeyF2.
            out.symbol = XLookupKeysym(&event.xkey, 0);
            out.key = KeyIndexOf(out.symbol);
            break;
        case MotionNotify:
            out.type = WindowEvent::kMotion;
            out.x = event.xmotion.x;
            out.y = event.xmotion.y;
            break;
        case ConfigureNotify:
            out.type = WindowEvent::kResize;
            // For a resize, x and y carry the new client width and height rather than a position.
            out.x = event.xconfigure.width;
            out.y = event.xconfigure.height;
            break;
        case UnmapNotify:
            out.type = WindowEvent::kMinimised;
            break;
        case MapNotify:
            out.type = WindowEvent::kRestored;
            break;
        case FocusIn:
            out.type = WindowEvent::kFocusIn;
            break;
        case FocusOut:
            out.type = WindowEvent::kFocusOut;
            break;
        case ClientMessage:
            // Any other client message stays kOther.
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom) out.type = WindowEvent::kClose;
            break;
        default:
            break;
    }
    return out;
}
