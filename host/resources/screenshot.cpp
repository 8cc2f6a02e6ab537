// Back-buffer read-back (with a multisample resolve when needed), PNG encoding and the
// screenshot file name.
#include "host/resources/screenshot.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "host/resources/png_writer.h"
#include "host/system/version.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"

namespace Resources {

namespace {

constexpr const char* kModule = "Screenshot";

// Entry points fetched through GLX. Complete() is true only when all ten resolved.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    bool Complete() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
               blitFramebuffer;
    }
};

template <typename T>
void Resolve(T* call, const char* name) {
    *call = reinterpret_cast<T>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Matches whole space-separated names only. A hit must start the list or follow a space, and must
// end at a space or at the end, so a longer name that merely contains `name` is skipped. The
// search resumes one character after each rejected hit.
bool HasExtension(const char* name) {
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        bool startsWord = at == list || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Framebuffer objects of OpenGL 3.0 or ARB_framebuffer_object, when the current context has them.
// An entry point the library hands out is no proof of support, so the version or extension
// decides first.
const FramebufferCalls* Framebuffers() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Accepts a version string whose major digit is 3 to 9 followed by a dot, such as "4.6 ...",
    // while "2.1 ..." falls back to the extension check.
    bool supported = (version && version[0] >= '3' && version[0] <= '9' && version[1] == '.') ||
                     HasExtension("GL_ARB_framebuffer_object");
    if (!supported) return nullptr;
    // A static local, so the pointers are resolved once, on the first supported call; later calls
    // repeat only the support check.
    static const FramebufferCalls calls = [] {
        FramebufferCalls c;
        Resolve(&c.genFramebuffers, "glGenFramebuffers");
        Resolve(&c.deleteFramebuffers, "glDeleteFramebuffers");
        Resolve(&c.bindFramebuffer, "glBindFramebuffer");
        Resolve(&c.genRenderbuffers, "glGenRenderbuffers");
        Resolve(&c.deleteRenderbuffers, "glDeleteRenderbuffers");
        Resolve(&c.bindRenderbuffer, "glBindRenderbuffer");
        Resolve(&c.renderbufferStorage, "glRenderbufferStorage");
        Resolve(&c.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        Resolve(&c.checkFramebufferStatus, "glCheckFramebufferStatus");
        Resolve(&c.blitFramebuffer, "glBlitFramebuffer");
        return c;
    }();
    return calls.Complete() ? &calls : nullptr;
}

// Save records the pack settings and the read buffer, then packs tightly, with alignment 1 and no
// row length or skips, so that glReadPixels writes exactly width * 4 bytes a row into the caller's
// buffer. Restore puts the caller's state back and must follow every Save.
struct PackState {
    GLint alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0, readBuffer = GL_BACK;

    void Save() {
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }
    void Restore() const {
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        glReadBuffer(static_cast<GLenum>(readBuffer));
    }
};

// Resolves the multisampled back buffer into a single-sample renderbuffer and reads that.
bool ReadResolved(const FramebufferCalls& gl, int x, int y, int width, int height, uint8_t* bottomUp) {
    // The caller's bindings and scissor state are saved here so they can be restored whatever
    // happens below.
    GLint readBinding = 0, drawBinding = 0, renderbufferBinding = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbufferBinding);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLuint framebuffer = 0, renderbuffer = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.genRenderbuffers(1, &renderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Single-sample storage of the requested size, so the blit below resolves the samples.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    gl.framebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    bool ok = gl.checkFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // The scissor test also clips blits, so it is off during the copy and turned back on only
        // if it was on.
        glDisable(GL_SCISSOR_TEST);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Copies the rectangle (x, y) to (x + width, y + height) of the default back buffer to the
        // origin of the renderbuffer.
        gl.blitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Reads at the origin, where the blit put the region.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
        // Errors were drained by the caller, so this reflects the blit and the read.
        ok = glGetError() == GL_NO_ERROR;
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    // Bindings are restored, and the objects deleted, on success and failure alike.
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readBinding));
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawBinding));
    gl.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbufferBinding));
    gl.deleteFramebuffers(1, &framebuffer);
    gl.deleteRenderbuffers(1, &renderbuffer);
    return ok;
}

// The executable's file name without its directory and last extension, for example
// "/usr/bin/app.x86_64" gives "app". readlink does not terminate the string, so its length is
// used. A leading dot is kept, and kProductName is used when readlink fails or the name comes out
// empty.
std::string ProgramBaseName() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string path = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string(kProductName);
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name.empty() ? std::string(kProductName) : name;
}

}  // namespace

// The caller's buffer must hold width * height * 4 bytes; rows arrive bottom-up, as OpenGL reads
// them.
bool ReadBackBufferRgba(int x, int y, int width, int height, uint8_t* bottomUp) {
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536 || bottomUp == nullptr) return false;
    // Drains earlier errors so that the later glGetError checks report only this read.
    while (glGetError() != GL_NO_ERROR) {
    }
    PackState state;
    state.Save();
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    // Only a multisampled back buffer with framebuffer objects available takes the resolve path;
    // otherwise the back buffer is read directly.
    const FramebufferCalls* framebuffers = sampleBuffers > 0 ? Framebuffers() : nullptr;
    bool ok;
    if (framebuffers) {
        ok = ReadResolved(*framebuffers, x, y, width, height, bottomUp);
    } else {
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
        ok = glGetError() == GL_NO_ERROR;
    }
    state.Restore();
    return ok;
}

// Flips rows while dropping alpha. With height 2, output row 0 comes from RGBA row 1 and row 1
// from row 0, and each pixel's 4 bytes become 3.
bool ReadBackBufferRgb(int x, int y, int width, int height, std::vector<uint8_t>* topDownRgb) {
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return false;
    // Mesa reads RGBA markedly faster than RGB; the alpha byte is dropped while flipping.
    const size_t rgbaStride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rgbaStride * static_cast<size_t>(height));
    if (!ReadBackBufferRgba(x, y, width, height, bottomUp.data())) return false;
    const size_t rgbStride = static_cast<size_t>(width) * 3;
    topDownRgb->resize(rgbStride * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const uint8_t* from = bottomUp.data() + static_cast<size_t>(height - 1 - row) * rgbaStride;
        uint8_t* to = topDownRgb->data() + static_cast<size_t>(row) * rgbStride;
        for (int column = 0; column < width; ++column, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return true;
}

// Creates the parent folders of a file path. A bare name or a file directly under "/" needs none
// and counts as success.
bool CreateFolderFor(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return true;
    return CreateFolders(path.substr(0, slash));
}

// Stops at the first failing step: read-back, folder creation or encoding. It logs an error naming
// the path, and on success logs the elapsed milliseconds.
bool WriteScreenshot(const std::string& path, int x, int y, int width, int height) {
    auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> pixels;
    bool ok = ReadBackBufferRgb(x, y, width, height, &pixels) && CreateFolderFor(path) &&
              WritePngRgb(path, width, height, pixels);
    if (!ok) {
        Log(kLogError, kModule, "Failed to create screenshot '%s'.", path.c_str());
        return false;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Log(kLogInfo, kModule, "Created screenshot '%s' in %dms.", path.c_str(), static_cast<int>(elapsed.count()));
    return true;
}

// Builds "<userFolder>/Screens/<program>-<version>-YYYYMMDD-hhmmss.png", with tm_year offset by
// 1900, tm_mon by 1, and every field zero-padded, so month 0 prints as 01. A first snprintf with a
// null buffer measures the length; the second writes into a string one byte longer to hold the
// terminator, which resize then trims.
std::string FormatScreenshotPath(const std::string& userFolder, const std::string& programName,
                                 const std::string& version, const std::tm& localTime) {
    std::string prefix = userFolder + "/Screens/" + programName;
    const char* format = "%s-%s-%04u%02u%02u-%02u%02u%02u.png";
    unsigned fields[6] = {static_cast<unsigned>(localTime.tm_year + 1900), static_cast<unsigned>(localTime.tm_mon + 1),
                          static_cast<unsigned>(localTime.tm_mday),        static_cast<unsigned>(localTime.tm_hour),
                          static_cast<unsigned>(localTime.tm_min),         static_cast<unsigned>(localTime.tm_sec)};
    int length = std::snprintf(nullptr, 0, format, prefix.c_str(), version.c_str(), fields[0], fields[1], fields[2],
                               fields[3], fields[4], fields[5]);
    // A negative length means an encoding error and yields an empty path.
    if (length <= 0) return "";
    std::string path(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&path[0], path.size(), format, prefix.c_str(), version.c_str(), fields[0], fields[1], fields[2],
                  fields[3], fields[4], fields[5]);
    path.resize(static_cast<size_t>(length));
    return path;
}

// Uses the current local time. Without a user folder it returns an empty path rather than writing
// relative to the working directory.
std::string ScreenshotPathNow() {
    std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    std::string userFolder = GetUserFolder();
    if (userFolder.empty()) return "";
    return FormatScreenshotPath(userFolder, ProgramBaseName(), kProductVersion, local);
}

}  // namespace Resources
