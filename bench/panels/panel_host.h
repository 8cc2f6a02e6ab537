// A stand-in host for drawing the on-screen panels outside the program: the DejaVu Sans font as
// the host builds it, textures from the build's data folder, and blocks from a table, on a
// private Xvfb with the render thread's GL state.
#pragma once

#include <GL/gl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/resources/font_builder.h"
#include "host/resources/font_source.h"
#include "host/resources/texture_store.h"
#include "shared/file/file.h"
#include "tests/support/null_system.h"

namespace PanelBench {

class PanelHost : public TestSupport::NullSystem {
public:
    /// Builds the font; needs a current context. Ok() tells whether it worked.
    PanelHost() {
        Resources::FontFile file;
        std::optional<std::vector<uint8_t>> bytes;
        if (Resources::FindInstalledFont("DejaVu Sans", &file)) bytes = ReadWholeFile(file.path);
        font = std::make_shared<Font>();
        ok = bytes && Resources::BuildFontFromBytes(*bytes, false, font.get());
        // The window's state, as its render thread sets it without multisampling.
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~PanelHost() {
        if (font) Resources::ReleaseFont(font.get());
    }

    bool Ok() const { return ok; }

    std::shared_ptr<Font> GetFont(int32_t index) override { return index >= 0 && index <= 3 ? font : nullptr; }
    int32_t LoadTexture(const std::string& name) override {
        return textures.LoadTexture(std::string(VARNEL_BUILD_DIR) + "/" + name);
    }
    void BindTexture(uint32_t texture) override { Resources::BindTexture(texture); }
    bool GetData(int32_t id, void** out) override {
        auto found = blocks.find(id);
        if (found == blocks.end()) return false;
        if (out) *out = found->second;
        return true;
    }

    std::map<int32_t, void*> blocks;

private:
    std::shared_ptr<Font> font;
    Resources::TextureStore textures;
    bool ok = false;
};

/// Clears the window as the render thread does before its displays.
inline void ClearFrame() {
    glViewport(0, 0, 4096, 4096);
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace PanelBench
