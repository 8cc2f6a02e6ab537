/*
 * Builds a GLX window context for drawing tests. The constructor pins the software driver, starts
 * a private Xvfb when no display name is given, opens the display, picks a framebuffer config,
 * creates and maps a window, creates a context that shares lists with an optional other context,
 * and makes it current. Any failing step returns early and leaves Ok() false, and the destructor
 * frees only the handles that Impl holds as non-null. Impl keeps the X and GLX types out of the
 * header.
 */
#include "tests/support/gl_test_context.h"
#include "tests/support/mesa_leak_guard.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <vector>

namespace TestSupport {

struct GlTestContext::Impl {
    ::Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GLXContext context = nullptr;
    GLXWindow glxWindow = 0;
};

GlTestContext::GlTestContext(int w, int h, const std::string& displayName, void* shareContext, int samples)
    : impl(std::make_unique<Impl>()), width(w), height(h) {
    // Pinned before any context exists, so destroying this one never unloads the driver.
    PinGlDriver();
    std::string name = displayName;
    if (name.empty()) {
        server = std::make_unique<XvfbServer>();
        if (!server->Running()) return;
        name = server->Name();
    }
    // XInitThreads has to come before the first XOpenDisplay to take effect.
    XInitThreads();
    // Tries up to five times; each failed open leaves display null, and the loop tries again.
    for (int attempt = 0; attempt < 5 && !impl->display; ++attempt) impl->display = XOpenDisplay(name.c_str());
    if (!impl->display) return;
    std::vector<int> attributes = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                                   GLX_RGBA_BIT, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                                   GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 1, GLX_DOUBLEBUFFER, True};
    // Multisampling adds two pairs ahead of the None terminator; for example, samples 4 adds
    // GLX_SAMPLE_BUFFERS 1 and GLX_SAMPLES 4.
    if (samples > 0) attributes.insert(attributes.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples});
    attributes.push_back(None);
    int count = 0;
    GLXFBConfig* configs =
        glXChooseFBConfig(impl->display, DefaultScreen(impl->display), attributes.data(), &count);
    // The array is freed whenever it exists. An empty result means that no config matches, so Ok()
    // stays false.
    if (!configs || count == 0) {
        if (configs) XFree(configs);
        return;
    }
    GLXFBConfig config = configs[0];
    XFree(configs);
    if (samples > 0) {
        int sampleBuffers = 0;
        glXGetFBConfigAttrib(impl->display, config, GLX_SAMPLE_BUFFERS, &sampleBuffers);
        // A multisampled request that gets a config without sample buffers counts as a failure,
        // not as a fallback.
        if (sampleBuffers == 0) return;
    }
    XVisualInfo* visual = glXGetVisualFromFBConfig(impl->display, config);
    if (!visual) return;
    Window root = RootWindow(impl->display, visual->screen);
    impl->colormap = XCreateColormap(impl->display, root, visual->visual, AllocNone);
    XSetWindowAttributes windowAttributes = {};
    windowAttributes.colormap = impl->colormap;
    windowAttributes.border_pixel = 0;
    impl->window = XCreateWindow(impl->display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                                 visual->visual, CWColormap | CWBorderPixel, &windowAttributes);
    XFree(visual);
    XMapWindow(impl->display, impl->window);
    // XSync makes the server create and map the window before GLX uses it.
    XSync(impl->display, False);
    impl->context =
        glXCreateNewContext(impl->display, config, GLX_RGBA_TYPE, static_cast<GLXContext>(shareContext), True);
    if (!impl->context) return;
    ok = MakeCurrent(true);
    if (ok) glViewport(0, 0, width, height);
}

GlTestContext::~GlTestContext() {
    if (impl->display) {
        // The context is released before it is destroyed. server is declared before impl, so it is
        // destroyed after this body, and the display closes before Xvfb stops.
        glXMakeContextCurrent(impl->display, None, None, nullptr);
        if (impl->context) glXDestroyContext(impl->display, impl->context);
        if (impl->window) XDestroyWindow(impl->display, impl->window);
        if (impl->colormap) XFreeColormap(impl->display, impl->colormap);
        XCloseDisplay(impl->display);
    }
}

// With false, releases whatever context is current for this display. Returns false when there is
// no display or context.
bool GlTestContext::MakeCurrent(bool current) {
    if (!impl->display || !impl->context) return false;
    if (!current) return glXMakeContextCurrent(impl->display, None, None, nullptr);
    return glXMakeContextCurrent(impl->display, impl->window, impl->window, impl->context);
}

std::vector<unsigned char> GlTestContext::ReadBackBufferRgb() {
    // PACK_ALIGNMENT 1 keeps rows packed at width * 3 bytes; for example, width 256 gives 768-byte
    // rows with no padding.
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 3;
    // GL returns rows bottom-up. Row y of the result is GL row height - 1 - y, so with height 256,
    // y 0 takes row 255.
    for (int y = 0; y < height; ++y)
        std::copy(bottomUp.begin() + (height - 1 - y) * row, bottomUp.begin() + (height - y) * row,
                  topDown.begin() + y * row);
    return topDown;
}

std::string GlTestContext::CurrentDisplayName() {
    ::Display* display = glXGetCurrentDisplay();
    // Empty when no context is current on this thread.
    return display ? DisplayString(display) : "";
}

void* GlTestContext::CurrentContext() {
    return glXGetCurrentContext();
}

void GlTestContext::SwapBuffers() {
    if (impl->display) glXSwapBuffers(impl->display, impl->window);
}

}  // namespace TestSupport
