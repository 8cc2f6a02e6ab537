// A private X server for tests that need a display: Xvfb on a display number it picks itself,
// stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

class XvfbServer {
public:
    /// Starts Xvfb with one screen of the given size; Name() is empty if it could not start.
    explicit XvfbServer(int width = 1280, int height = 1024);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// Ends the server at once, as a crash or a logout would; Name() stays what it was.
    void Kill();

    /// The display name, e.g. ":3", or empty.
    const std::string& Name() const { return name; }
    bool Running() const { return !name.empty(); }

private:
    pid_t pid = -1;
    std::string name;
};

}  // namespace TestSupport
