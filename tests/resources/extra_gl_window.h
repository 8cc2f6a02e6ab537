// A further OpenGL window for tests, on its own X connection: a context that shares display
// lists with another (as every window after the primary one does), or a multisampled one.
#pragma once

#include <memory>
#include <string>

namespace ResourceTests {

class ExtraGlWindow {
public:
    /// `shareContext` is a GLXContext (or null); `samples` > 0 asks for a multisampled visual.
    ExtraGlWindow(const std::string& displayName, int width, int height, void* shareContext, int samples);
    ~ExtraGlWindow();
    ExtraGlWindow(const ExtraGlWindow&) = delete;
    ExtraGlWindow& operator=(const ExtraGlWindow&) = delete;

    bool Ok() const { return ok; }
    /// Makes the context current on the calling thread (false releases it).
    bool MakeCurrent(bool current = true);

    /// The display name and context current on this thread, for building a sharing window.
    static std::string CurrentDisplayName();
    static void* CurrentContext();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    bool ok = false;
};

}  // namespace ResourceTests
