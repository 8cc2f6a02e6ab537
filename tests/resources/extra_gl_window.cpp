// Raw GLX window and context creation, the way the host's render threads do it.
#include "tests/resources/extra_gl_window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <vector>

namespace ResourceTests {

// Zero or null handles mark what was never created. The destructor and MakeCurrent check them.
struct ExtraGlWindow::Impl {
    ::Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GLXContext context = nullptr;
};

ExtraGlWindow::ExtraGlWindow(const std::string& displayName, int width, int height, void* shareContext,
                             int samples)
    : impl(std::make_unique<Impl>()) {
    // Called before the display is opened, so Xlib locks its connections for use from more than
    // one thread.
    XInitThreads();
    // Up to five tries. If all fail, the display stays null and ok stays false.
    for (int attempt = 0; attempt < 5 && !impl->display; ++attempt) impl->display = XOpenDisplay(displayName.c_str());
    if (!impl->display) return;
    std::vector<int> attributes = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                                   GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                                   GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 16, GLX_STENCIL_SIZE, 1, GLX_DOUBLEBUFFER, True};
    // The sample attributes go before the None terminator pushed next.
    if (samples > 0) attributes.insert(attributes.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples});
    attributes.push_back(None);
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(impl->display, DefaultScreen(impl->display), attributes.data(), &count);
    if (!configs || count == 0) {
        if (configs) XFree(configs);
        return;
    }
    GLXFBConfig config = configs[0];
    XFree(configs);
    // If samples were asked for but the chosen config has no sample buffer, construction stops
    // with ok false.
    if (samples > 0) {
        int sampleBuffers = 0;
        glXGetFBConfigAttrib(impl->display, config, GLX_SAMPLE_BUFFERS, &sampleBuffers);
        if (sampleBuffers == 0) return;
    }
    XVisualInfo* visual = glXGetVisualFromFBConfig(impl->display, config);
    if (!visual) return;
    Window root = RootWindow(impl->display, visual->screen);
    impl->colormap = XCreateColormap(impl->display, root, visual->visual, AllocNone);
    XSetWindowAttributes windowAttributes = {};
    windowAttributes.colormap = impl->colormap;
    impl->window = XCreateWindow(impl->display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                                 visual->visual, CWColormap, &windowAttributes);
    XFree(visual);
    XMapWindow(impl->display, impl->window);
    XSync(impl->display, False);
    impl->context =
        glXCreateNewContext(impl->display, config, GLX_RGBA_TYPE, static_cast<GLXContext>(shareContext), True);
    // ok requires both a context and success in making it current on the constructing thread. Only
    // then is the viewport set.
    ok = impl->context && MakeCurrent(true);
    if (ok) glViewport(0, 0, width, height);
}

// Releases the context from the thread before destroying it, then frees the objects in reverse
// order of creation.
ExtraGlWindow::~ExtraGlWindow() {
    if (!impl->display) return;
    glXMakeContextCurrent(impl->display, None, None, nullptr);
    if (impl->context) glXDestroyContext(impl->display, impl->context);
    if (impl->window) XDestroyWindow(impl->display, impl->window);
    if (impl->colormap) XFreeColormap(impl->display, impl->colormap);
    XCloseDisplay(impl->display);
}

bool ExtraGlWindow::MakeCurrent(bool current) {
    if (!impl->display || !impl->context) return false;
    // Releasing returns whether GLX accepted the release.
    if (!current) return glXMakeContextCurrent(impl->display, None, None, nullptr);
    return glXMakeContextCurrent(impl->display, impl->window, impl->window, impl->context);
}

std::string ExtraGlWindow::CurrentDisplayName() {
    ::Display* display = glXGetCurrentDisplay();
    // Empty when no context is current on the calling thread.
    return display ? DisplayString(display) : "";
}

void* ExtraGlWindow::CurrentContext() { return glXGetCurrentContext(); }

}  // namespace ResourceTests
