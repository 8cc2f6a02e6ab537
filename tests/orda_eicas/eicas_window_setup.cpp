// Window state and font of the engine display's screenshots and benchmark.
#include "tests/orda_eicas/eicas_window_setup.h"

#include <GL/gl.h>

#include <optional>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "shared/file/file.h"

namespace EicasTest {

// Sets state on whichever GL context is current, so a context must be made current first; it stays
// set for every later draw in that context.
void SetUpWindowState() {
    // With depth testing off, overlapping shapes drawn in one frame are not hidden by depth, so a
    // later draw always covers an earlier one.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // Alpha blending lets the smoothed edges of points and lines fade into what lies beneath them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

std::shared_ptr<Font> BuildTextFont() {
    Resources::FontFile file;
    std::optional<std::vector<uint8_t>> bytes;
    // If the font is not found, bytes stays unset and the check below returns null.
    if (Resources::FindInstalledFont("DejaVu Sans", &file)) bytes = ReadWholeFile(file.path);
    auto font = std::make_shared<Font>();
    if (!bytes || !Resources::BuildFontFromBytes(*bytes, false, font.get())) return nullptr;
    // The deleter captures the owning pointer, so the Font lives until the last copy is dropped,
    // and Resources::ReleaseFont runs on it before that owner is reset.
    return std::shared_ptr<Font>(font.get(), [font](Font*) mutable {
        Resources::ReleaseFont(font.get());
        font.reset();
    });
}

void ClearWindow(int width, int height) {
    // Scissor is switched off so that the clear covers the whole window and not a box left over
    // from an earlier draw.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace EicasTest
