// An OpenGL 1.x context on a small window of a private Xvfb, current on the creating thread,
// for tests of drawing code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/xvfb_server.h"

namespace TestSupport {

class GlTestContext {
public:
    /// Starts its own Xvfb (or uses displayName) and makes a width x height window's context
    /// current on the calling thread. Ok() tells whether that worked. shareContext (a
    /// GLXContext, or null) shares display lists with another context, as every window after the
    /// primary one does; samples > 0 asks for a multisampled visual.
    explicit GlTestContext(int width = 256, int height = 256, const std::string& displayName = "",
                           void* shareContext = nullptr, int samples = 0);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool Ok() const { return ok; }
    int Width() const { return width; }
    int Height() const { return height; }
    /// Makes the context current on the calling thread (or releases it with false).
    bool MakeCurrent(bool current = true);
    /// RGB bytes of the back buffer, rows top-down.
    std::vector<unsigned char> ReadBackBufferRgb();
    void SwapBuffers();

    /// The display name and context current on this thread, for making a sharing context.
    static std::string CurrentDisplayName();
    static void* CurrentContext();

private:
    std::unique_ptr<XvfbServer> server;
    struct Impl;
    std::unique_ptr<Impl> impl;
    int width;
    int height;
    bool ok = false;
};

}  // namespace TestSupport
