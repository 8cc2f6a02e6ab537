// Font set-up: face lookup and installation, then one pass over the 255 codes compiling the
// outline and filled list of each glyph.
#include "host/resources/font_builder.h"

#include <GL/gl.h>

#include <algorithm>

#include "host/resources/font_source.h"
#include "host/resources/glyph_atlas.h"
#include "host/resources/glyph_lists.h"
#include "host/resources/glyph_outline.h"
#include "shared/assets/asset_reader.h"
#include "shared/debug/debug.h"

namespace Resources {

namespace {

constexpr const char* kModule = "Font";

// Generates two blocks of kGlyphCount consecutive list names, one for outlines and one for fills,
// so the list of code c is base + c. If either block cannot be made, the other is deleted and
// nothing is kept.
bool BuildLists(GlyphSource& source, const std::string& label, bool multisampled, Font* font) {
    GLuint outline = glGenLists(Font::kGlyphCount);
    GLuint filled = glGenLists(Font::kGlyphCount);
    if (outline == 0 || filled == 0) {
        if (outline) glDeleteLists(outline, Font::kGlyphCount);
        if (filled) glDeleteLists(filled, Font::kGlyphCount);
        Log(kLogError, kModule, "Can not create display lists for font '%s'.", label.c_str());
        return false;
    }
    GlyphTessellator tessellator;
    GlyphShape glyph;
    int tessellationErrors = 0;
    for (int code = 0; code < Font::kGlyphCount; ++code) {
        // A glyph the source cannot load becomes a default shape, so every code still gets a list.
        if (!source.LoadGlyph(static_cast<uint8_t>(code), &glyph)) glyph = GlyphShape();
        CompileOutlineList(outline + code, glyph);
        // A glyph that fails to tessellate is only counted and warned about; the build goes on.
        if (!tessellator.CompileFilledList(filled + code, glyph)) ++tessellationErrors;
        font->outlineMetrics[code] = glyph.metrics;
        font->filledMetrics[code] = glyph.metrics;
    }
    if (tessellationErrors > 0)
        Log(kLogWarning, kModule, "Font '%s': %d glyphs could not be filled.", label.c_str(), tessellationErrors);
    font->outlineListBase = outline;
    font->filledListBase = filled;
    // The taller black box of 'M' and '8', in em units, becomes the font's nominal height.
    font->nominalHeight =
        std::max(font->filledMetrics[static_cast<int>('M')].blackBoxY, font->filledMetrics[static_cast<int>('8')].blackBoxY);
    // Set before the atlases are built, because BuildGlyphAtlases reads it to decide whether glyph
    // bitmaps are widened for the outline pass.
    font->outlinePass = !multisampled;
    ReleaseGlyphAtlases(font);
    // A missing atlas is only a warning: the lists are already built, so the result stays true.
    if (!BuildGlyphAtlases(source, font))
        Log(kLogWarning, kModule, "Font '%s': no glyph atlas, text is drawn from the lists.", label.c_str());
    return true;
}

// Loads the asset's font file into font->fileBytes and opens it. Logs the install messages.
bool InstallFromAsset(const std::string& name, Font* font, GlyphSource* source) {
    Log(kLogWarning, kModule, "Font not present '%s'. Trying to install it now.", name.c_str());
    Assets::FontAsset asset;
    Assets::AssetStatus status = Assets::LoadFontAsset(font->assetPath, &asset);
    // Only a file that cannot be opened is logged here; other failures return without a message.
    if (status != Assets::AssetStatus::kOk) {
        // Bad data is reported by the reader in these words already.
        if (status == Assets::AssetStatus::kCannotOpen)
            Log(kLogError, kModule, "Unable to install font - %s", font->assetPath.c_str());
        return false;
    }
    Log(kLogInfo, kModule, "Installing font - %s", font->assetPath.c_str());
    // The bytes move into the font before opening, so the face is opened from the font's own
    // storage; on failure they are dropped.
    font->fileBytes = std::move(asset.fontFile);
    if (!source->OpenMemory(font->fileBytes.data(), font->fileBytes.size())) {
        Log(kLogError, kModule, "Unable to install font - %s", font->assetPath.c_str());
        font->fileBytes.clear();
        return false;
    }
    font->installed = true;
    return true;
}

}  // namespace

std::string FontAssetPath(const std::string& name) { return "data/fonts/" + name + ".ttfx"; }

bool BuildFont(const std::string& name, bool multisampled, Font* font) {
    // Reset first, so a rebuild does not keep the bytes or the installed flag of an earlier face.
    font->assetPath = FontAssetPath(name);
    font->installed = false;
    font->fileBytes.clear();
    GlyphSource source;
    FontFile file;
    // Tried in order: the installed family, then the asset, then the system's substitute. An
    // installed family that is found but fails to open falls through to the asset.
    bool open = FindInstalledFont(name, &file) && source.OpenFile(file.path, file.faceIndex);
    if (!open) open = InstallFromAsset(name, font, &source);
    if (!open && FindSubstituteFont(name, &file)) open = source.OpenFile(file.path, file.faceIndex);
    if (!open) {
        Log(kLogError, kModule, "No font face available for '%s'.", name.c_str());
        return false;
    }
    return BuildLists(source, name, multisampled, font);
}

bool BuildFontFromBytes(std::vector<uint8_t> bytes, bool multisampled, Font* font) {
    font->fileBytes = std::move(bytes);
    font->installed = true;
    GlyphSource source;
    if (!source.OpenMemory(font->fileBytes.data(), font->fileBytes.size())) {
        Log(kLogError, kModule, "Unable to install font - %s", font->assetPath.c_str());
        font->fileBytes.clear();
        font->installed = false;
        return false;
    }
    // The asset path labels this font's messages.
    return BuildLists(source, font->assetPath, multisampled, font);
}

void ReleaseFont(Font* font) {
    ReleaseGlyphAtlases(font);
    if (font->outlineListBase) glDeleteLists(font->outlineListBase, Font::kGlyphCount);
    if (font->filledListBase) glDeleteLists(font->filledListBase, Font::kGlyphCount);
    // Zeroed, so a second release deletes nothing.
    font->outlineListBase = 0;
    font->filledListBase = 0;
    font->installed = false;
    font->fileBytes.clear();
    font->fileBytes.shrink_to_fit();
}

}  // namespace Resources
