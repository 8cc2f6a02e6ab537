// The four fonts the host hands out by index: 0 and 1 "ORDA_Text" (two instances), 2 "ORDA_LCD",
// 3 "Consolas". The Font objects exist from construction, so GetFont gives the same pointer
// before and after the primary render thread builds them.
#pragma once

#include <cstdint>
#include <memory>

#include "varnel/font.h"

namespace Resources {

class FontSet {
public:
    static constexpr int kFontCount = 4;

    FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// The family name behind an index, or null for an index out of range.
    static const char* FamilyName(int32_t index);

    /// Builds every font in index order on the calling thread, whose OpenGL context must be the
    /// one every window shares lists with. False when any font could not be built (the others
    /// are still built). Call once; later calls do nothing and return the first result.
    bool Build(bool multisampled);
    /// The font of an index, or empty for an index out of range. Any thread.
    std::shared_ptr<Font> Get(int32_t index) const;
    /// Deletes the fonts' lists; needs a current context of the share group.
    void Release();

private:
    std::shared_ptr<Font> fonts[kFontCount];
    bool built = false;
    bool buildResult = false;
};

}  // namespace Resources
