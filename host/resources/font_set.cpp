// The host's fixed font table.
#include "host/resources/font_set.h"

#include "host/resources/font_builder.h"

namespace Resources {

namespace {

// Indexes 0 and 1 name the same family but get two separate Font objects.
const char* const kFamilies[FontSet::kFontCount] = {"ORDA_Text", "ORDA_Text", "ORDA_LCD", "Consolas"};

}  // namespace

FontSet::FontSet() {
    for (int i = 0; i < kFontCount; ++i) {
        fonts[i] = std::make_shared<Font>();
        fonts[i]->assetPath = FontAssetPath(kFamilies[i]);
    }
}

const char* FontSet::FamilyName(int32_t index) {
    return index >= 0 && index < kFontCount ? kFamilies[index] : nullptr;
}

bool FontSet::Build(bool multisampled) {
    if (built) return buildResult;
    // Marked built before building, so a failed build is not retried. One failed font clears the
    // result, but the remaining fonts are still built.
    built = true;
    buildResult = true;
    for (int i = 0; i < kFontCount; ++i)
        if (!BuildFont(kFamilies[i], multisampled, fonts[i].get())) buildResult = false;
    return buildResult;
}

std::shared_ptr<Font> FontSet::Get(int32_t index) const {
    if (index < 0 || index >= kFontCount) return nullptr;
    return fonts[index];
}

void FontSet::Release() {
    // built stays set, so a Build after Release returns the first result without rebuilding.
    for (const auto& font : fonts) ReleaseFont(font.get());
}

}  // namespace Resources
